/*
 * Lets tests follow a scene's life as lines in a log that the caller owns. Each overridden event
 * runs the base class first and then adds its line, so the line appears once the base has done its
 * work.
 */
#pragma once
// A scene that logs its lifecycle events and its death as "<name>.<event>",
// with "@<frame>" (the director's frame count) appended when asked.
#include <string>
#include <utility>
#include <vector>

#include "engine/director/director.h"
#include "engine/scene/scene.h"

namespace bw_test {

class LoggingScene : public bw::Scene {
public:
    static LoggingScene* create(std::string name, std::vector<std::string>* log, bool withFrame = false) {
        auto* s = new LoggingScene();
        // The log is set only after init, so nothing in init may trigger an event that writes to
        // it.
        s->init();
        s->name_ = std::move(name);
        s->log_ = log;
        s->withFrame_ = withFrame;
        s->autorelease();
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("finish");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        note("exitStart");
    }
    void onExit() override {
        Scene::onExit();
        note("exit");
    }
    ~LoggingScene() override { note("dead"); }

private:
    void note(const char* what) {
        std::string line = name_ + "." + what;
        if (withFrame_) line += "@" + std::to_string(bw::Director::getInstance()->getFrameCount());
        log_->push_back(line);
    }
    std::string name_;
    // Borrowed from the caller. It must outlive the scene, because the destructor still writes its
    // last line.
    std::vector<std::string>* log_ = nullptr;
    bool withFrame_ = false;
};

}  // namespace bw_test
