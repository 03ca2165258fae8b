/*
 * Creates the three listener kinds through one helper that hands each to the autorelease pool, so
 * a caller must register or retain it to keep it beyond the pool's next drain.
 */
#include "engine/input/event_listener.h"

namespace bw {
namespace {

template <class T>
T* createListener() {
    T* listener = new T();
    listener->autorelease();
    return listener;
}

}  // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createListener<EventListenerTouchOneByOne>();
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createListener<EventListenerTouchAllAtOnce>();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createListener<EventListenerKeyboard>(); }

}  // namespace bw
