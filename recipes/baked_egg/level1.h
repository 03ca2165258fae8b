#pragma once
// The baked egg's first step: a tomato and onion base fried in a pan. The
// stove is lit with the knob, twelve items come in one by one (oil, garlic,
// onion, capsicum, tomato, salt, mixed herbs, chilli powder, a first stir,
// tomato puree, water, a second stir), and the stove is put out; Next leads
// to Level1_1.
#include "recipes/mechanics/cooking_step.h"

class IngredientQueue;
class Stove;

class Level1 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level1>(); }
    static Level1* create() { return createLayer<Level1>(); }

    Level1() = default;

    // The pan layers, in the order they are added.
    bw::Sprite* panOil = nullptr;
    bw::Sprite* panOnion = nullptr;
    bw::Sprite* panGarlic = nullptr;
    bw::Sprite* panCapsicum = nullptr;
    bw::Sprite* panTomato = nullptr;
    bw::Sprite* panSalt = nullptr;
    bw::Sprite* panPepper = nullptr;  // the mixed herbs' layer
    bw::Sprite* panChilli = nullptr;
    bw::Sprite* panPuree = nullptr;
    bw::Sprite* panWater = nullptr;

    bw::Sprite* pureePourAnim = nullptr;

    // What the plates and the puree bowl hold.
    bw::Sprite* garlicContent = nullptr;
    bw::Sprite* onionContent = nullptr;
    bw::Sprite* capsicumContent = nullptr;
    bw::Sprite* tomatoContent = nullptr;
    bw::Sprite* pureeContent = nullptr;

    // What falls or runs from the items.
    bw::ParticleSystemQuad* garlicParticle = nullptr;
    bw::ParticleSystemQuad* onionParticle = nullptr;
    bw::ParticleSystemQuad* capsicumParticle = nullptr;
    bw::ParticleSystemQuad* saltParticle = nullptr;
    bw::ParticleSystemQuad* herbsParticle = nullptr;
    bw::ParticleSystemQuad* tomatoParticle = nullptr;
    bw::ParticleSystemQuad* waterParticle = nullptr;
    bw::ParticleSystemQuad* chilliParticle = nullptr;

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    const char* vocalClip(int number) const override;
    void nextRoute() override;

private:
    void addPanLayers();
    void addPureeBowl(IngredientQueue& queue);
    void addFirstStir(IngredientQueue& queue);
    void addSecondStir(IngredientQueue& queue, Stove& stove);
};
