#pragma once
// The egg puff's third step: flour is sprinkled on the table by itself, the
// dough is rolled out with the pin (the shared dough roll), cut twice into
// three pieces (the shared knife cut with a cut guide), each piece gets the
// filling from a spatula and a cover, and a tap below each covered piece
// folds it into a puff; Next leads to Levle5_3.
#include "recipes/mechanics/cooking_step.h"

class Level5_2 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level5_2>(); }
    static Level5_2* create() { return createLayer<Level5_2>(); }

    Level5_2() = default;

    // What the finger holds or held last, in subStep (the pin is the
    // queue's, the knife the knife cut's).
    static constexpr int kSpatula = 3;
    static constexpr int kCover = 4;
    static constexpr int kPieces = 3;
    // doughCovers[1]'s tag once every piece is covered.
    static constexpr int kAllCoveredTag = 500;

    bw::Sprite* flourSpoon = nullptr;
    bw::Sprite* flourContent = nullptr;
    bw::ParticleSystemQuad* flourParticle = nullptr;
    bw::Sprite* tableFlour = nullptr;
    bw::Sprite* doughSprite = nullptr;
    bw::Sprite* rollerSprite = nullptr;  // items[1]
    bw::Sprite* doughLeft = nullptr;
    bw::Sprite* doughCenter = nullptr;
    bw::Sprite* doughRight = nullptr;
    int coverIndex = 0;
    bw::Sprite* coverPlate = nullptr;
    bw::Sprite* plateCovers[kPieces + 1] = {};
    bw::Sprite* dragCover = nullptr;
    bw::Sprite* cutLine = nullptr;
    bw::Sprite* fillings[kPieces + 1] = {};
    bw::Sprite* doughCovers[kPieces + 1] = {};
    bw::Sprite* fillingPlate = nullptr;
    bw::Sprite* fillingContent = nullptr;
    bw::Sprite* spatulaSprite = nullptr;
    bw::Sprite* spatulaContent = nullptr;
    bw::Sprite* foldedPuffs[kPieces + 1] = {};
    // Move events counted by the dough roll (the queue's stir count).
    int& rollCount = stirCount;

    // The first of the pieces whose sprite in the array is hidden (0: none).
    static int firstHidden(bw::Sprite* const (&sprites)[kPieces + 1]);

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    const char* vocalClip(int number) const override;
    void nextRoute() override;

private:
    class Filling;
    void addRoll();
    void addKnife();
    void sprinkleFlour();
    bw::Sprite* pieceSprite(const char* image, const bw::Vec2& at);
};
