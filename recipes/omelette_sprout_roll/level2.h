#pragma once
// The omelette sprout roll's first step: the stove lit, oil, garlic, onion,
// capsicum, four seasonings and the sprouts into the pan, a stir with the
// spatula, the stove put out, Next to the egg crack.
#include "recipes/mechanics/cooking_step.h"

namespace bw {
class ParticleSystemQuad;
class Scene;
class Sprite;
}  // namespace bw

class Level2 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level2>(); }
    Level2() = default;

    // Pan layers, oil lowest, sprouts on top (the sprouts also show the
    // stirred mixture).
    bw::Sprite* panOil = nullptr;
    bw::Sprite* panGarlic = nullptr;
    bw::Sprite* panOnion = nullptr;
    bw::Sprite* panCapsicum = nullptr;
    bw::Sprite* panSalt = nullptr;
    bw::Sprite* panPepper = nullptr;
    bw::Sprite* panChilliFlakes = nullptr;
    bw::Sprite* panHerbs = nullptr;
    bw::Sprite* panSprout = nullptr;

    // What the plates hold, and what falls from the plates and shakers.
    bw::Sprite* garlicContent = nullptr;
    bw::Sprite* onionContent = nullptr;
    bw::Sprite* capsicumContent = nullptr;
    bw::Sprite* sproutContent = nullptr;
    bw::ParticleSystemQuad* garlicParticle = nullptr;
    bw::ParticleSystemQuad* onionParticle = nullptr;
    bw::ParticleSystemQuad* capsicumParticle = nullptr;
    bw::ParticleSystemQuad* saltParticle = nullptr;
    bw::ParticleSystemQuad* pepperParticle = nullptr;
    bw::ParticleSystemQuad* chilliFlakesParticle = nullptr;
    bw::ParticleSystemQuad* herbsParticle = nullptr;
    bw::ParticleSystemQuad* sproutParticle = nullptr;

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    const char* vocalClip(int number) const override;
    void nextRoute() override;
};
