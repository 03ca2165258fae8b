#pragma once
// The baked egg's second step: the baking pot is filled in three sub-steps,
// two eggs cracked from a dish, two spoonfuls of cheese cream from a bowl
// and mixed herbs shaken over it; each sub-step's things slide in from the
// right and out again. Next leads to Level1_2.
#include "recipes/mechanics/cooking_step.h"

class Level1_1 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level1_1>(); }
    static Level1_1* create() { return createLayer<Level1_1>(); }

    Level1_1() = default;

    // The pot and its layers.
    bw::Sprite* potSprite = nullptr;
    bw::Sprite* potFront = nullptr;
    bw::Sprite* potMiddle = nullptr;
    bw::Sprite* potEggWhite1 = nullptr;
    bw::Sprite* potEggWhite2 = nullptr;
    bw::Sprite* potCheese1 = nullptr;
    bw::Sprite* potCheese2 = nullptr;
    bw::Sprite* potPepper = nullptr;

    // Sub-step 1: the eggs.
    bw::Sprite* eggDish = nullptr;
    bw::Sprite* dishEgg1 = nullptr;
    bw::Sprite* dishEgg2 = nullptr;
    bw::Sprite* freeEgg = nullptr;

    // Sub-step 2: the cheese cream.
    bw::Sprite* bowlSprite = nullptr;
    bw::Sprite* bowlFront = nullptr;
    bw::Sprite* bowlContent = nullptr;
    bw::Sprite* spoonSprite = nullptr;
    bw::Sprite* spoonContent = nullptr;

    // Sub-step 3: the mixed herbs.
    bw::Sprite* herbsSprite = nullptr;
    bw::ParticleSystemQuad* herbsParticle = nullptr;

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    const char* vocalClip(int number) const override;
    void nextRoute() override;

private:
    void addPot();
    void addEggs();
    void addCheeseCream();
    void addHerbs();
    void toCheeseCream();
    void toHerbs();
    void finish();
};
