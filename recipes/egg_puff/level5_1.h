#pragma once
// The egg puff's second step: two boiled eggs, each carried from their plate
// to the chopping board, cut once with the knife and carried to the serving
// plate; Next leads to Level5_2. The carrying is this step's board transfer;
// the cut is the shared knife cut.
#include "recipes/mechanics/cooking_step.h"

class Level5_1 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level5_1>(); }
    static Level5_1* create() { return createLayer<Level5_1>(); }

    Level5_1() = default;

    // What the finger holds, in subStep.
    static constexpr int kWholeEgg = 1;
    static constexpr int kKnife = 2;
    static constexpr int kCutEgg = 3;

    bw::Sprite* boardSprite = nullptr;
    bw::Sprite* eggPlate = nullptr;  // items[1] and items[2] are its children
    bw::Sprite* servingPlate = nullptr;
    bw::Sprite* servedEgg1 = nullptr;
    bw::Sprite* servedEgg2 = nullptr;
    // An egg on the board (shown), and the egg the finger carries.
    bw::Sprite* boardEgg = nullptr;
    bw::Sprite* dragEgg = nullptr;

    // Where the pointer shows the next boiled egg to take.
    bw::Vec2 nextEggPointer() const;

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    const char* vocalClip(int number) const override;
    void nextRoute() override;

private:
    class BoardTransfer;
    void addKnife();
};
