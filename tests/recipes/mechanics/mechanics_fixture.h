#pragma once
// Fixture of the mechanics' tests: a MechanicsTestStep built by the test's
// builder, put on stage as the router does; helpers for the sounds playing
// and for looking at the step's sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/input/event_listener.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/sprite.h"
#include "engine/scene/scene.h"
#include "support/game_test.h"
#include "support/scripted_cook.h"
#include "recipes/mechanics/mechanics_test_step.h"

class MechanicsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MechanicsTestStep::nextSetup() = MechanicsTestStep::bakedEggSetup();
        MechanicsTestStep::builder() = nullptr;
    }
    void TearDown() override {
        MechanicsTestStep::builder() = nullptr;
        MechanicsTestStep::nextSetup() = StepSetup();
        GameTest::TearDown();
    }

    MechanicsTestStep* open(MechanicsTestStep::Builder build) {
        cook::useScreenScales();
        MechanicsTestStep::builder() = std::move(build);
        step = openScene<MechanicsTestStep>();
        return step;
    }
    // Opens and waits out the first second of input pause.
    MechanicsTestStep* openReady(MechanicsTestStep::Builder build) {
        open(std::move(build));
        tick(1.05f);
        clearSounds();
        return step;
    }

    // A recipe step, built by its createScene and put on stage as the
    // router does, on the screen set for the test.
    CookingStep* openRecipeStep(bw::Scene* (*createScene)()) {
        cook::useScreenScales();
        ensureRunningScene();
        bw::Scene* scene = createScene();
        stage(scene);
        return firstChildOf<CookingStep>(scene);
    }

    int played(const std::string& file) const { return static_cast<int>(timesPlayed(soundsPlayed(), file)); }
    static bool sounding(const std::string& file) {
        for (const auto& effect : bw::AudioEngine::getInstance()->playingEffects()) {
            if (effect.file == file) return true;
        }
        return false;
    }
    bool inputOn() const { return step->touchListener && step->touchListener->isEnabled(); }
    static std::string image(const bw::Sprite* sprite) { return textureFileOf(sprite); }
    // Praise bursts started so far (each plays "particle.mp3").
    int bursts() const { return played("particle.mp3"); }
    // Where the praise bursts on the step stand now (drawn above the rest).
    std::vector<bw::Vec2> burstPositions() const {
        std::vector<bw::Vec2> at;
        for (bw::Node* child : step->getChildren()) {
            if (dynamic_cast<bw::ParticleSystemQuad*>(child) && child->getGlobalZOrder() == 1) {
                at.push_back(child->getPosition());
            }
        }
        return at;
    }

    // Slides the knob on and waits until item 1 stands at its home with its
    // voice spoken.
    void lightStove() {
        const bw::Vec2 knob = step->knobSprite->getPosition();
        touchDown(knob);
        touchMove(knob + bw::Vec2(10, 0));
        touchUp(knob + bw::Vec2(10, 0));
        tick(1.5f);
    }
    // Takes the item and moves the finger in small steps towards the middle
    // of the rectangle until the item is dropped (the finger stays down).
    // False when no move dropped it.
    bool dragInto(bw::Node* item, const bw::Rect& zone, int steps = 40) {
        const bw::Vec2 from = item->getPosition();
        const bw::Vec2 to(zone.getMidX(), zone.getMidY());
        touchDown(from);
        for (int i = 1; i <= steps; ++i) {
            touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            if (!step->isDragging) return true;
        }
        return false;
    }
    // The same for items[index] and its own drop zone.
    bool dropItem(int index) {
        return dragInto(step->items[static_cast<std::size_t>(index)], step->at(step->queue()->item(index).dropZone));
    }

    MechanicsTestStep* step = nullptr;
};
