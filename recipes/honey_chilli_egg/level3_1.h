#pragma once
// The honey chilli egg's batter step: knob on, oil into the pan, then the
// four egg pieces are taken from the plate one by one, dipped in the
// corn-flour batter and put in the pan, where each fries in three stages;
// the spatula lifts the fried pieces back onto the plate; knob off. Next
// opens the sauce step.
#include "engine/math/geometry.h"
#include "recipes/mechanics/cooking_step.h"

class Level3_1 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level3_1>(); }
    static Level3_1* create() { return createLayer<Level3_1>(); }

    Level3_1() = default;

    static constexpr int kPieces = 4;

    // The step's own sprites and state; arrays are numbered from 1.
    bw::Sprite* panOil = nullptr;
    bw::Sprite* panPieces[kPieces + 1] = {};  // tag of [1]: 1 + pieces put in the pan
    bw::Sprite* panPieceFry1[kPieces + 1] = {};
    bw::Sprite* panPieceFry2[kPieces + 1] = {};
    bw::Sprite* panPieceFry3[kPieces + 1] = {};
    bw::Sprite* plateSprite = nullptr;
    bw::Sprite* batterBowl = nullptr;
    bw::Sprite* batterBowlFront = nullptr;
    bw::Sprite* eggPieces[kPieces + 1] = {};
    bw::Sprite* batterCoat = nullptr;  // on items[2]
    int pickedPiece = 0;
    bool isDipped = false;
    bw::Sprite* spatulaContent = nullptr;
    bool isSpatulaLoaded = false;
    bw::Vec2 liftPoints[kPieces + 1];
    int liftCount = 0;

    // items[1] oil bottle, items[2] the carried egg piece, items[3] spatula.
    static constexpr int kOil = 1;
    static constexpr int kPiece = 2;
    static constexpr int kSpatula = 3;

    // The item grab of the dipped piece and the spatula: items[index] taken
    // when free (opacity 255), at rest and under the finger: click, home,
    // z-order 15, held. False when it is not taken.
    bool takeItem(int index);
    // The start of a release: not held, input off until the next frame, the
    // pointer hidden.
    void letGo();

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    // 1: "add oil in pan.mp3"; the batter voice is played by the step itself.
    const char* vocalClip(int number) const override { return number == kOil ? "add oil in pan.mp3" : nullptr; }
    void nextRoute() override;

private:
    void addPan();
    void addOil();
    void addPlateAndBowl();
    void addPieceAndSpatula();
    // After the oil pour: the bottle leaves, the plate and the bowl come.
    void afterOil();
};
