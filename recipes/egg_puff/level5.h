#pragma once
// The egg puff's first step: the filling cooked in a pan. The stove is lit
// with the knob, twelve items come in one by one (oil, butter, cumin seeds,
// onion, tomato, chilli powder, coriander powder, salt, ginger-garlic paste,
// water, a stir that cross-fades the layers into the cooked filling,
// coriander leaves), and the stove is put out; Next leads to Level5_1.
#include "recipes/mechanics/cooking_step.h"

class IngredientQueue;

class Level5 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level5>(); }
    static Level5* create() { return createLayer<Level5>(); }

    Level5() = default;

    // The pan layers, in the order they are added (later ones draw on top).
    bw::Sprite* panOil = nullptr;
    bw::Sprite* panButterLiquid = nullptr;
    bw::Sprite* panButter = nullptr;
    bw::Sprite* panCumin = nullptr;
    bw::Sprite* panOnion = nullptr;
    bw::Sprite* panTomato = nullptr;
    bw::Sprite* panChilliPowder = nullptr;
    bw::Sprite* panCorianderPowder = nullptr;
    bw::Sprite* panSalt = nullptr;
    bw::Sprite* panPaste = nullptr;
    bw::Sprite* panWater = nullptr;
    bw::Sprite* panReady = nullptr;        // the cooked filling
    bw::Sprite* panReadyLeaves = nullptr;  // the filling with coriander leaves

    // What the bowls hold.
    bw::Sprite* butterContent = nullptr;
    bw::Sprite* onionContent = nullptr;
    bw::Sprite* tomatoContent = nullptr;
    bw::Sprite* pasteContent = nullptr;
    bw::Sprite* corianderContent = nullptr;

    // What falls or runs from the items.
    bw::ParticleSystemQuad* cuminParticle = nullptr;
    bw::ParticleSystemQuad* onionParticle = nullptr;
    bw::ParticleSystemQuad* tomatoParticle = nullptr;
    bw::ParticleSystemQuad* chilliPowderParticle = nullptr;
    bw::ParticleSystemQuad* corianderPowderParticle = nullptr;
    bw::ParticleSystemQuad* saltParticle = nullptr;
    bw::ParticleSystemQuad* waterParticle = nullptr;
    bw::ParticleSystemQuad* corianderParticle = nullptr;

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    const char* vocalClip(int number) const override;
    void nextRoute() override;

private:
    void addPanLayers();
    void addStir(IngredientQueue& queue);

    // Where the bowl tip pours' praise burst plays.
    bw::Node* tipPraiseSpot_ = nullptr;
};
