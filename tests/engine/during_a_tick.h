#pragma once
// Work that runs inside a tick, from each of the places game code runs in:
// a touch handler, work posted to the engine thread, a scheduled call-back.
#include <functional>
#include <string>

#include "engine/base/engine_thread.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/node.h"
#include "support/engine_test.h"

namespace bw::test {

enum class TickSource { kTouchHandler, kPostedWork, kCallBack };

inline const char* nameOf(TickSource source) {
    switch (source) {
        case TickSource::kTouchHandler: return "touch handler";
        case TickSource::kPostedWork: return "posted work";
        case TickSource::kCallBack: return "call-back";
    }
    return "";
}

constexpr TickSource kTickSources[] = {TickSource::kTouchHandler, TickSource::kPostedWork, TickSource::kCallBack};

// Makes `work` run once during the next tick, from `source`; `node` is on
// stage and covers (10, 10) (a scene does).
inline void runDuringNextTick(TickSource source, Node* node, std::function<void()> work) {
    switch (source) {
        case TickSource::kTouchHandler: {
            auto* listener = EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [work](Touch*, Event*) {
                work();
                return true;
            };
            Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
            touchBegan(0, {10, 10});
            touchEnded(0, {10, 10});
            break;
        }
        case TickSource::kPostedWork:
            runOnEngineThread(work);
            break;
        case TickSource::kCallBack:
            node->scheduleOnce([work](float) { work(); }, 0, "during a tick");
            break;
    }
}

}  // namespace bw::test
