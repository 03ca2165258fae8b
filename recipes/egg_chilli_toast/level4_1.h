#pragma once
// The egg chilli toast's second step: the egg mixture spooned from the bowl
// onto the bread, two spoonfuls, the coat growing with each; Next to the
// toasting step.
#include "recipes/mechanics/cooking_step.h"

namespace bw {
class Scene;
class Sprite;
}  // namespace bw

class Level4_1 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level4_1>(); }
    Level4_1() = default;

    bw::Sprite* breadSprite = nullptr;
    // The coat on the bread: scale 0, then half of scaleMin, then scaleMin.
    bw::Sprite* breadMixture = nullptr;
    bw::Sprite* bowlSprite = nullptr;
    bw::Sprite* bowlContent = nullptr;
    // Its tag counts the spoonfuls (0, then 10).
    bw::Sprite* spoonSprite = nullptr;
    bw::Sprite* spoonContent = nullptr;

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    void nextRoute() override;

private:
    // The coat grows by half of scaleMin.
    void spread();
    void afterFirst();
    void afterSecond();
};
