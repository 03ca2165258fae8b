#pragma once
// The honey chilli egg's first step: a boiled egg on the chopping board is
// cut three times with the knife, then dragged onto the plate that slides
// in, where it turns into four pieces. Next opens the batter step.
#include "recipes/mechanics/cooking_step.h"

class Level3 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level3>(); }
    static Level3* create() { return createLayer<Level3>(); }

    Level3() = default;

    // subStep: 1 cutting, 2 plating.
    static constexpr int kCutting = 1;
    static constexpr int kPlating = 2;

    bw::Sprite* boardSprite = nullptr;
    bw::Sprite* eggSprite = nullptr;
    bw::Sprite* plateSprite = nullptr;
    bw::Sprite* eggPieces[4] = {};

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    void nextRoute() override;

private:
    void addKnife();
    // After the third cut: the knife leaves, the plate comes, plating starts.
    void handOver();
    // The pointer over the knife 0.5 s after it starts home, while free.
    void rehintKnife();
};
