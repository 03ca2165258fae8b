#pragma once
// What the pop-up layers share: their scales of the 768 x 1024 design space,
// their own touch listener (which keeps working while the opener has
// switched its input off, even the whole dispatcher), their selector global,
// and the last steps of every close: the closed signal, the selector cleared,
// the layer gone (also when it gives up before its opener has added it).
#include <functional>
#include <vector>

#include "engine/input/event_listener.h"
#include "engine/input/touch.h"
#include "engine/math/geometry.h"
#include "engine/scene/layer.h"

class PopupLayer : public bw::Layer {
public:
    // The signal every closing pop-up raises: 20 in RingIndex.
    static constexpr int kClosedSignal = 20;

    // Switches the pop-up's own touch listener.
    void TouchStatus(bool on);
    bw::EventListenerTouchAllAtOnce* getTouchListener() const { return touchListener; }

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // Open from the time it is built until it raises its closed signal (or
    // is taken away): while it is, it holds its opener's input off, unless
    // it was opened over input left on (the title's poster and its hidden
    // more-games list).
    bool isOpen() const { return !closed_; }
    bool holdsOpenerInput() const { return holdsOpenerInput_ && !closed_; }
    void setHoldsOpenerInput(bool holds) { holdsOpenerInput_ = holds; }

    // True once the pop-up's scene has started to go away (or the pop-up was
    // taken out of it): late web answers must then leave everything alone.
    bool isLeaving() const { return leaving_; }

    float scaleX = 0;
    float scaleY = 0;
    float scaleMin = 0;
    bw::Size visibleSize;
    bw::Vec2 visibleOrigin;

protected:
    // `selector` is the pop-up's selector global (AlertIndex, AlertIndexEx
    // or AlertIndex_MoreGame).
    explicit PopupLayer(int& selector);

    int& selector() const { return selector_; }
    // 20 in RingIndex (unless the scene is leaving), scheduled callbacks
    // stopped, 0 in the selector, and the layer removed from its parent
    // (once added, when it has none yet).
    void finishClose();
    // The closed signal alone: 20 in RingIndex, the pop-up no longer open
    // (a pop-up that gives up and stays in its scene, empty).
    void signalClosed();

    void computeScales();
    bw::Vec2 S(float x, float y) const { return {x * scaleX, y * scaleY}; }

    using TouchHandler = std::function<void(const std::vector<bw::Touch*>&, bw::Event*)>;
    // The all-at-once listener, at the layer's scene-graph priority.
    void addTouchListener(TouchHandler began, TouchHandler moved, TouchHandler ended);

    // Work to stop when the pop-up leaves its scene (cancel requests).
    virtual void onLeaving() {}

    bw::EventListenerTouchAllAtOnce* touchListener = nullptr;

private:
    int& selector_;
    bool removeOnceAdded_ = false;
    bool closed_ = false;
    bool holdsOpenerInput_ = true;
    bool leaving_ = false;
};
