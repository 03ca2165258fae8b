#pragma once
// A cooking step for the mechanics' tests: the template with the baked
// egg's parameters, whose addSprites runs the builder the test gave, a
// voice per item number and a route that counts its calls.
#include <functional>
#include <string>

#include "recipes/mechanics/cooking_step.h"
#include "recipes/mechanics/egg_crack.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/knife_cut.h"
#include "recipes/mechanics/oven.h"
#include "recipes/mechanics/spoon_transfer.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/stove.h"

class MechanicsTestStep : public CookingStep {
public:
    using Builder = std::function<void(MechanicsTestStep&)>;
    static Builder& builder() {
        static Builder build;
        return build;
    }
    static StepSetup& nextSetup() {
        static StepSetup setup;
        return setup;
    }
    static StepSetup bakedEggSetup() { return stoveSideSetup(); }
    static bw::Scene* createScene() { return createSceneWith<MechanicsTestStep>(); }

    MechanicsTestStep() = default;

    // The voice of item n.
    static std::string voiceOf(int number) { return "voice " + std::to_string(number) + ".mp3"; }

    int routes = 0;
    // Sprites of the test's own (pan layers, contents, particles).
    std::vector<bw::Sprite*> layers;

    // The building blocks, for the builders.
    using CookingStep::addEggCrack;
    using CookingStep::addFryParticle;
    using CookingStep::addKnifeCut;
    using CookingStep::addOilPourAnim;
    using CookingStep::addOven;
    using CookingStep::addPanLayer;
    using CookingStep::addParticleChild;
    using CookingStep::addPourAnim;
    using CookingStep::addQueue;
    using CookingStep::addSpoonTransfer;
    using CookingStep::addStove;
    using CookingStep::addTapHintHand;

protected:
    StepSetup stepSetup() const override { return nextSetup(); }
    void addSprites() override {
        if (builder()) builder()(*this);
    }
    const char* vocalClip(int number) const override {
        voice_ = voiceOf(number);
        return voice_.c_str();
    }
    void nextRoute() override { ++routes; }

private:
    mutable std::string voice_;
};
