#pragma once
// The omelette sprout roll's last step: the stove lit, oil, onion and
// capsicum into the pan, the beaten egg poured and cooked into an omelette,
// the sprouts spooned onto it, the stove put out and the omelette rolled by
// two taps; Next to the eating scene.
#include "recipes/mechanics/cooking_step.h"

namespace bw {
class ParticleSystemQuad;
class Scene;
class Sprite;
}  // namespace bw

class OmeletteRoll;

class Level2_2 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level2_2>(); }
    Level2_2() = default;

    OmeletteRoll* roll() const { return roll_; }

    // Pan layers, oil lowest.
    bw::Sprite* panOil = nullptr;
    bw::Sprite* panOmelette = nullptr;
    bw::Sprite* panRoll = nullptr;
    bw::Sprite* panSprout = nullptr;
    bw::Sprite* panOnion = nullptr;
    bw::Sprite* panCapsicum = nullptr;

    // The spoon of the sprouts (item 5), and what the bowls and spoon hold.
    bw::Sprite* spoonSprite = nullptr;
    bw::Sprite* sproutSpoonContent = nullptr;
    bw::Sprite* onionContent = nullptr;
    bw::Sprite* capsicumContent = nullptr;
    bw::Sprite* eggLiquidContent = nullptr;
    bw::Sprite* sproutContent = nullptr;
    bw::ParticleSystemQuad* onionParticle = nullptr;
    bw::ParticleSystemQuad* capsicumParticle = nullptr;

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    const char* vocalClip(int number) const override;
    void nextRoute() override;

private:
    // After the egg liquid: the omelette cooks, then the sprouts' turn.
    void cookOmelette();
    // After the spoonful: bowl and spoon leave, the stove may be put out.
    void afterSprouts();

    OmeletteRoll* roll_ = nullptr;
};
