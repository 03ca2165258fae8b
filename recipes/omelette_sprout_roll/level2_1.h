#pragma once
// The omelette sprout roll's second step: three eggs taken from a dish and
// cracked into the bowl, then whisked; Next to the omelette.
#include "recipes/mechanics/cooking_step.h"

namespace bw {
class Scene;
class Sprite;
}  // namespace bw

class Level2_1 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level2_1>(); }
    Level2_1() = default;

    bw::Sprite* bowlSprite = nullptr;
    // The cracked eggs in the bowl; the third also shows the beaten egg.
    bw::Sprite* bowlEgg1 = nullptr;
    bw::Sprite* bowlEgg2 = nullptr;
    bw::Sprite* bowlEgg3 = nullptr;
    bw::Sprite* eggDish = nullptr;
    bw::Sprite* dishEgg1 = nullptr;
    bw::Sprite* dishEgg2 = nullptr;
    bw::Sprite* dishEgg3 = nullptr;
    bw::Sprite* freeEgg = nullptr;
    bw::Sprite* whiskSprite = nullptr;

    // The whisk's tag once the eggs are beaten.
    static constexpr int kBeatenTag = 888;

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    const char* vocalClip(int number) const override;
    void nextRoute() override;

private:
    // After the third egg: the dish leaves, the whisk comes.
    void bringWhisk();
};
