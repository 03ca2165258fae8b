#include "popups/popup_layer.h"

#include "app/globals.h"
#include "common/design_space.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"

PopupLayer::PopupLayer(int& selector) : selector_(selector) {
    auto* director = bw::Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
}

void PopupLayer::computeScales() {
    const DesignScales scales = designScalesFor(visibleSize);
    scaleX = scales.x;
    scaleY = scales.y;
    scaleMin = scales.min;
}

void PopupLayer::addTouchListener(TouchHandler began, TouchHandler moved, TouchHandler ended) {
    if (touchListener) return;
    touchListener = bw::EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = std::move(began);
    touchListener->onTouchesMoved = std::move(moved);
    touchListener->onTouchesEnded = std::move(ended);
    // A cancelled touch ends as a release.
    touchListener->onTouchesCancelled = touchListener->onTouchesEnded;
    // The loading scene switches the whole dispatcher off while a pop-up is
    // open; the pop-up still answers.
    touchListener->setWorksWhenDispatcherDisabled(true);
    bw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

void PopupLayer::TouchStatus(bool on) {
    if (touchListener) touchListener->setEnabled(on);
}

void PopupLayer::finishClose() {
    // A pop-up of a scene on its way out gives no input back: the signal
    // would reach the scene coming in.
    if (!leaving_) RingIndex = kClosedSignal;
    closed_ = true;
    unscheduleAllCallbacks();
    selector_ = 0;
    if (getParent()) {
        removeFromParent();
    } else {
        // A set-up that gives up: the opener adds the layer next.
        removeOnceAdded_ = true;
    }
}

void PopupLayer::signalClosed() {
    RingIndex = kClosedSignal;
    closed_ = true;
}

void PopupLayer::onEnter() {
    bw::Layer::onEnter();
    leaving_ = false;
    if (removeOnceAdded_) {
        // Not from inside the parent's addChild: on the next frame.
        scheduleOnce([this](float) { removeFromParent(); }, 0.0f, "removeOnceAdded");
    }
}

void PopupLayer::onExitTransitionDidStart() {
    bw::Layer::onExitTransitionDidStart();
    leaving_ = true;
    onLeaving();
}

void PopupLayer::onExit() {
    leaving_ = true;
    onLeaving();
    bw::Layer::onExit();
}
