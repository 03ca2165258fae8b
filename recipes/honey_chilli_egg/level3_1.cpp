/*
 * Builds the scene in which egg pieces are battered and fried. All sprites are created up front,
 * and those needed later start hidden, transparent or parked at a side. Control begins at the
 * stove, passes to the oil item of the queue, and the pour's end calls afterOil, which brings in
 * the plate and the batter bowl on a timer. From then on BatterDip and SpatulaLift work on this
 * step's public sprites and flags. The build order matters, because it fixes the item numbers as
 * well as who sees a touch first.
 */
#include "recipes/honey_chilli_egg/level3_1.h"

#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "common/sprite_helpers.h"
#include "engine/actions/jump.h"
#include "engine/actions/repeat.h"
#include "engine/scene/sprite.h"
#include "recipes/honey_chilli_egg/batter_dip.h"
#include "recipes/honey_chilli_egg/spatula_lift.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/pan_items.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/stove.h"
#include "recipes/mechanics/timeline.h"

namespace {
constexpr int kRight = 2;
constexpr int kTop = 4;
const bw::Vec2 kPlatePieceAt[] = {{177.5f, 225}, {187.5f, 150}, {166.5f, 81}, {79.5f, 159}};
const float kPanPieceAt[][2] = {{238, 489}, {200, 427}, {203, 351}, {305, 400}};
const float kLiftAt[][2] = {{394, 962}, {412, 895}, {382, 825}, {306, 888}};

// Child sprites are placed in their parent's own coordinates, so half the unscaled size is the
// parent's middle whatever its scale.
bw::Vec2 centreOf(const bw::Node* node) {
    const bw::Size size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}
}  // namespace

StepSetup Level3_1::stepSetup() const {
    StepSetup s = stoveSideSetup();
    s.banner = BannerCall::kShow;
    s.interstitial = InterstitialCall::kSecond;
    s.touchPointLog = PointLogFormat::kVec2Whole;
    return s;
}

void Level3_1::addSprites() {
    StoveDef stove = defaultStoveDef();
    stove.knobOffSwipeDelay = 0.5f;
    addStove(stove);
    // The scene's own mechanics take their touches before the queue's oil.
    addMechanic<BatterDip>(*this);
    addMechanic<SpatulaLift>(*this);
    // addPan must run before addOil, which hands panOil to the pour. addOil must run before
    // addPieceAndSpatula, whose two push_back calls have to land on items[2] and items[3].
    addPan();
    addFryParticle();
    addOil();
    addPlateAndBowl();
    addPieceAndSpatula();
    for (int n = 1; n <= kPieces; ++n) liftPoints[n] = S(kLiftAt[n - 1][0], kLiftAt[n - 1][1]);
}

void Level3_1::addPan() {
    panOil = addPanLayer("BE1_pan_oil.png", PanLayerStart::kScaleZero, false);
    for (int n = 1; n <= kPieces; ++n) {
        bw::Sprite* piece = bw::Sprite::create("HC1_egg_flour2.png");
        piece->setPosition(T(kPanPieceAt[n - 1][0], kPanPieceAt[n - 1][1]));
        piece->setScale(scaleMin);
        addChild(piece, 1);
        piece->setVisible(false);
        // A jump with no travel, 3 high and one second long, repeated for ever, makes the piece
        // bob on the spot. It already runs while the piece is hidden, so showing the piece is
        // enough.
        piece->runAction(bw::RepeatForever::create(bw::JumpBy::create(1.0f, bw::Vec2(0, 0), 3, 1)));
        // The tag of piece 1 counts for the whole pan and starts at 1, so a tag of 3 means two
        // pieces are in.
        if (n == 1) piece->setTag(1);
        if (n == 4) piece->setRotation(90);
        panPieces[n] = piece;
        // The rows point at the member arrays, so overlays[1][4] is panPieceFry2[4]. The overlays
        // are children of the piece and therefore bob and hide with it.
        bw::Sprite** overlays[] = {panPieceFry1, panPieceFry2, panPieceFry3};
        const char* const images[] = {"HC1_egg_flour3.png", "HC1_egg_flour4.png", "HC1_egg_flour5.png"};
        for (int stage = 0; stage < 3; ++stage) {
            overlays[stage][n] = CreatSprite(piece, images[stage], centreOf(piece), 1);
            overlays[stage][n]->setOpacity(0);
        }
    }
}

void Level3_1::addOil() {
    QueueDef queueDef = defaultQueueDef();
    queueDef.releaseStopsSounds = false;  // a release leaves the voices and the sizzle
    IngredientQueue& queue = addQueue(queueDef);
    OilPourDef pour = defaultOilPourDef();
    pour.panLayer = panOil;
    pour.praise = PraiseAt::kStove;
    pour.then = [this] { afterOil(); };
    ItemDef oil = oilBottleItem(pour);
    oil.toFingerAtGrab = false;
    oil.dragTarget = atS(240, 572);
    queue.addItem(oil);
    addOilPourAnim();
}

void Level3_1::addPlateAndBowl() {
    plateSprite = bw::Sprite::create("Level3plate.png");
    plateSprite->setPosition(S(586, 702));
    plateSprite->setScale(scaleMin);
    addChild(plateSprite, 0);
    CommonExitEffect(plateSprite, kRight);
    for (int n = 1; n <= kPieces; ++n) {
        eggPieces[n] = CreatSprite(plateSprite, "HC1_egg_flour1.png", kPlatePieceAt[n - 1], 1);
        if (n == 4) eggPieces[n]->setRotation(90);
    }

    batterBowl = bw::Sprite::create("HC1_bowl.png");
    batterBowl->setPosition(S(611, 396));
    batterBowl->setScale(scaleMin);
    addChild(batterBowl, 0);
    CreatSprite(batterBowl, "HC1_bowl_corn_flour.png", centreOf(batterBowl), 1);
    CommonExitEffect(batterBowl, kRight);

    // This sprite shares the bowl's position but has z-order 8, so it covers what is drawn between
    // the two. It does not slide in with the bowl and stays hidden until afterOil shows it, or it
    // would hang there alone.
    batterBowlFront = bw::Sprite::create("HC1_bowl_corn_flour1.png");
    batterBowlFront->setPosition(S(611, 396));
    batterBowlFront->setScale(scaleMin);
    addChild(batterBowlFront, 8);
    batterBowlFront->setVisible(false);
}

void Level3_1::addPieceAndSpatula() {
    auto* piece = bw::Sprite::create("HC1_egg_flour1.png");
    piece->setPosition(S(586.666504f, 716.663208f));
    piece->setScale(scaleMin);
    addChild(piece, 10);
    piece->setVisible(false);
    // 254 looks like 255 but fails the test in takeItem, so the piece cannot be taken until
    // afterOil raises it.
    piece->setOpacity(254);
    batterCoat = CreatSprite(piece, "HC1_egg_flour2.png", centreOf(piece), 1);
    batterCoat->setOpacity(0);
    items.push_back(piece);

    auto* spatula = bw::Sprite::create("Level_1cf_spatula_12.png");
    spatula->setPosition(S(89, 827));
    spatula->setScale(scaleMin);
    spatula->setAnchorPoint(bw::Vec2(0.1f, 0.8f));
    addChild(spatula, 1);
    CommonExitEffect(spatula, kTop);
    spatulaContent = CreatSprite(spatula, "HC1_egg_flour5.png", bw::Vec2(189, 59), 1);
    spatulaContent->setScale(0);
    items.push_back(spatula);
}

// The delays add up: the bottle leaves at 0.7 s, the plate and bowl enter at 1.7 s, the voice and
// pointer come at 3.7 s, and input opens at 3.8 s, once the piece is at 255.
void Level3_1::afterOil() {
    runAction(bw::Sequence::create(
        bw::DelayTime::create(0.7f), call([this] { CommonExitWithEffect(items[kOil], kTop); }),
        bw::DelayTime::create(1.0f), call([this] {
            CommonEntryEffect(plateSprite, kRight);
            CommonEntryEffect(batterBowl, kRight);
        }),
        bw::DelayTime::create(2.0f), call([this] {
            playVocla("deep egg into corn liquid and fry it.mp3");
            batterBowlFront->setVisible(true);
            items[kPiece]->setOpacity(255);
            pointAt(plateSprite);
        }),
        bw::DelayTime::create(0.1f), call([this] { TouchStatus(true); }), nullptr));
}

bool Level3_1::takeItem(int index) {
    bw::Sprite* item = items[static_cast<std::size_t>(index)];
    // An item still moving is refused, because its position is stored as itemHome below and a
    // point in mid-flight would become its home.
    if (item->getOpacity() != 255 || item->getNumberOfRunningActions() > 0 ||
        !item->getBoundingBox().containsPoint(touchPoint)) {
        return false;
    }
    itemIndex = index;
    TapSound();
    itemHome = item->getPosition();
    item->setLocalZOrder(15);
    isDragging = true;
    return true;
}

void Level3_1::letGo() {
    isDragging = false;
    TouchOff(0);
    hintHands[1]->setVisible(false);
}

void Level3_1::nextRoute() { ScreenManager::onKiv_level3_2(); }
