#pragma once
// The egg chilli toast's last step: the stove lit, butter melted in the pan,
// the spread bread laid in, the pan covered with the lid while the bread
// toasts, the stove put out (the lid comes off); Next to the eating scene.
#include "recipes/mechanics/bowl_drop.h"
#include "recipes/mechanics/cooking_step.h"

namespace bw {
class Scene;
class Sprite;
}  // namespace bw

class Level4_2 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level4_2>(); }
    Level4_2() = default;

    // Pan layers, bottom to top.
    bw::Sprite* panButterLiquid = nullptr;
    bw::Sprite* panButter = nullptr;
    bw::Sprite* panBread = nullptr;
    bw::Sprite* panToast = nullptr;
    // The butter in its bowl (items[1]) and the bread on its plate
    // (items[2]); the lid is items[3].
    bw::Sprite* butterContent = nullptr;
    bw::Sprite* breadItem = nullptr;

    static constexpr int kButterBowl = 1;
    static constexpr int kBreadPlate = 2;
    static constexpr int kLid = 3;

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    const char* vocalClip(int number) const override;
    void nextRoute() override;

private:
    // The bread glides into the pan and the lid comes in.
    void layBread();

    LidCoverDef lid_;
};
