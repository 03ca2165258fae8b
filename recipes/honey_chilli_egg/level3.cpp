/*
 * Runs the egg cutting step in two phases chosen by subStep. addSprites lays out the board, egg,
 * knife and plate and registers both mechanics, starting in kCutting. Three knife cuts change the
 * egg's image in turn; the last calls handOver, which swaps the knife for the plate and then sets
 * kPlating, where EggPlating takes the drag and ends the step.
 */
#include "recipes/honey_chilli_egg/level3.h"

#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "common/sprite_helpers.h"
#include "engine/scene/sprite.h"
#include "recipes/honey_chilli_egg/egg_plating.h"
#include "recipes/mechanics/knife_cut.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/timeline.h"

namespace {
constexpr int kRight = 2;
// Places in the plate's own coordinates; the fourth piece is also turned by 90 degrees.
const bw::Vec2 kPieceAt[] = {{177.5f, 225}, {187.5f, 150}, {166.5f, 81}, {79.5f, 159}};
}  // namespace

StepSetup Level3::stepSetup() const {
    StepSetup s = stoveSideSetup();
    s.choiseLevel = 3;
    s.banner = BannerCall::kHide;
    s.touchPointLog = PointLogFormat::kVec2TwoDecimals;
    return s;
}

void Level3::addSprites() {
    boardSprite = bw::Sprite::create("HC1_chopping_board.png");
    boardSprite->setPosition(S(367, 338));
    boardSprite->setScale(scaleMin);
    addChild(boardSprite, 0);

    eggSprite = bw::Sprite::create("HC1_egg_1.png");
    eggSprite->setPosition(S(367, 338));
    eggSprite->setScale(scaleMin);
    addChild(eggSprite, 0);

    addKnife();

    plateSprite = bw::Sprite::create("Level3plate.png");
    plateSprite->setPosition(S(637, 721));
    plateSprite->setScale(scaleMin);
    addChild(plateSprite, 0);
    // Positioned where it will finally stand, then sent off to the right until handOver brings it
    // back from that side.
    CommonExitEffect(plateSprite, kRight);
    for (int i = 0; i < 4; ++i) {
        eggPieces[i] = CreatSprite(plateSprite, "HC1_egg_flour1.png", kPieceAt[i], 1);
        if (i == 3) eggPieces[i]->setRotation(90);
        // Invisible until EggPlating::onPlate sets them to 255 in place of the whole egg.
        eggPieces[i]->setOpacity(0);
    }

    EggPlatingDef plating;
    plating.egg = eggSprite;
    plating.plate = plateSprite;
    // Copies the pointers, so the pieces must have been created by this point.
    plating.pieces.assign(eggPieces, eggPieces + 4);
    addMechanic<EggPlating>(plating);

    subStep = kCutting;
    setup_.firstHint = [this] {
        playVocla("use knife to cut egg.mp3");
        pointAt(knifeSprite);
    };
}

void Level3::addKnife() {
    KnifeCutDef def = defaultKnifeCutDef();
    def.phase = kCutting;
    const float above[][2] = {{496, 200}, {368, 211}, {596, 203}};
    const float pointer[][2] = {{368, 537}, {246, 514}, {474, 516}};
    const char* const cutImages[] = {"HC1_egg_2.png", "HC1_egg_4.png", "HC1_egg_5.png"};
    // Row i pairs a tag with the image shown for that cut: i = 2 gives tag 30 and HC1_egg_5.png,
    // which is also EggPlating's default rest image, so an egg that jumps back still looks fully
    // cut.
    for (int i = 0; i < 3; ++i) {
        KnifeCutRow row;
        row.tag = 10 * (i + 1);
        row.pointer = atS(pointer[i][0], pointer[i][1]);
        row.above = atS(above[i][0], above[i][1]);
        row.item = eggSprite;
        row.image = cutImages[i];
        // The first two cuts hand touches back after 0.1 s; the last leaves that to handOver, once
        // the plate is in.
        if (i < 2) {
            row.done = [this] { after(this, 0.1f, [this] { TouchStatus(true); }); };
        } else {
            row.done = [this] { handOver(); };
        }
        def.cuts.push_back(row);
    }
    def.afterReturn = [this] { rehintKnife(); };
    addKnifeCut(def).bringIn();
}

void Level3::rehintKnife() {
    after(hintHands[2], 0.5f, [this] {
        // handOver lowers the opacity to 254, so no hint points at the knife after the last cut.
        if (knifeSprite->getOpacity() == 255) pointAt(knifeSprite);
    });
}

// Timed from the last cut, the knife leaves at 0.6 s, the plate enters at 1.5 s and plating opens
// at 3.0 s.
void Level3::handOver() {
    knifeSprite->setOpacity(254);
    DelayParticle(1, this, S(369, 338));
    runAction(bw::Sequence::create(
        bw::DelayTime::create(0.6f), call([this] { CommonExitWithEffect(knifeSprite, kRight); }),
        bw::DelayTime::create(0.9f), call([this] {
            CommonEntryEffect(plateSprite, kRight);
            after(this, 1.5f, [this] {
                // Changed before touches return, so the first one already belongs to plating.
                subStep = kPlating;
                isDragging = false;
                after(this, 0, [this] { TouchStatus(true); });
                EggPlating::swipeHint(*this);
            });
        }),
        nullptr));
}

void Level3::nextRoute() { ScreenManager::onKiv_level3_1(); }
