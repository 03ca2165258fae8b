#pragma once
// The masala egg curry, a single step: the stove lit, oil, onion, ginger-
// garlic paste, turmeric, chilli powder, chopped chilli, tomato, salt and
// coriander into the pan, a stir, five boiled eggs, the lid, a spoon tap
// that stirs the eggs by itself, a second stir, the stove put out, Next to
// the eating scene.
#include "recipes/mechanics/cooking_step.h"

namespace bw {
class Node;
class ParticleSystemQuad;
class Scene;
class Sprite;
}  // namespace bw

class Level6 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level6>(); }
    Level6() = default;

    static constexpr int kEggs = 5;

    // Pan layers, in drawing order (the eggs on top of the curry).
    bw::Sprite* panOil = nullptr;
    bw::Sprite* panOnion = nullptr;
    bw::Sprite* panCurry = nullptr;
    bw::Sprite* panPaste = nullptr;
    bw::Sprite* panTurmeric = nullptr;
    bw::Sprite* panChoppedChilli = nullptr;
    bw::Sprite* panChilliPowder = nullptr;
    bw::Sprite* panTomato = nullptr;
    bw::Sprite* panSalt = nullptr;
    bw::Sprite* panCoriander = nullptr;
    bw::Sprite* panEggs[kEggs] = {};
    bw::Sprite* panEggMix = nullptr;

    // What the bowls hold, and what falls from the bowls and shakers.
    bw::Sprite* bowlEggs[kEggs] = {};
    bw::Sprite* onionContent = nullptr;
    bw::Sprite* pasteContent = nullptr;
    bw::Sprite* choppedChilliContent = nullptr;
    bw::Sprite* tomatoContent = nullptr;
    bw::Sprite* corianderContent = nullptr;
    bw::ParticleSystemQuad* onionParticle = nullptr;
    bw::ParticleSystemQuad* turmericParticle = nullptr;
    bw::ParticleSystemQuad* chilliPowderParticle = nullptr;
    bw::ParticleSystemQuad* choppedChilliParticle = nullptr;
    bw::ParticleSystemQuad* tomatoParticle = nullptr;
    bw::ParticleSystemQuad* saltParticle = nullptr;
    bw::ParticleSystemQuad* corianderParticle = nullptr;

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    const char* vocalClip(int number) const override;
    void nextRoute() override;

private:
    void addPanLayers();
    void addBase();
    void addEggsAndLid();
    void addSpoonAndStir();

    // Where the bowls' praise burst shows.
    bw::Node* bowlPraiseSpot_ = nullptr;
};
