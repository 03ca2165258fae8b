/*
 * Spoons the mixture onto the bread in two goes, each enlarging a coat that starts at scale zero.
 * addSprites builds the props, gives the spoon transfer one callback per spoonful and then brings
 * bowl and spoon in. afterFirst grows the coat and returns the pointer and input for the second
 * go; afterSecond grows it again, sends both props out and ends the step. Both callbacks build on
 * the coat's current scale, so their order and number matter.
 */
#include "recipes/egg_chilli_toast/level4_1.h"

#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "engine/actions/scale.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "recipes/egg_chilli_toast/toast_setup.h"
#include "recipes/mechanics/spoon_transfer.h"
#include "recipes/mechanics/timeline.h"

namespace {

constexpr float kTableK = 400;
constexpr int kSide = 2;
const DesignPoint kSpoonHint = atS(591, 897);
const DesignPoint kPraise = atS(193, 377);
constexpr float kFirstHintDelay = 1.5f;
constexpr float kSpreadSeconds = 0.3f;
// From the spread: the pointer back at the spoon, input back.
constexpr float kFirstHintAfter = 0.6f;
constexpr float kFirstInputAfter = 0.9f;
// From the spread: the spoon's return ends, then everything leaves.
constexpr float kLeaveAfter = 0.7f;
constexpr float kLastInputAfter = 1.5f;

// The position is in the parent's own space: S() points for children of the layer, plain offsets
// for the contents of bowl and spoon.
bw::Sprite* sprite(bw::Node* parent, const char* image, const bw::Vec2& at, float scale) {
    auto* s = bw::Sprite::create(image);
    s->setPosition(at);
    s->setScale(scale);
    parent->addChild(s, 0);
    return s;
}

}  // namespace

StepSetup Level4_1::stepSetup() const {
    return toastStepSetup(kTableK, BannerCall::kShow, InterstitialCall::kSecond);
}

void Level4_1::nextRoute() { ScreenManager::onKiv_level4_2(); }

void Level4_1::addSprites() {
    breadSprite = sprite(this, "CT_screen2_bread.png", S(214, 374), scaleMin);
    breadMixture = sprite(this, "CT_screen2_bread_image.png", S(214, 374), 0);
    bowlSprite = sprite(this, "CT_screen1_bowl.png", S(571, 696), 0.8f * scaleMin);
    bowlContent = sprite(bowlSprite, "CT_screen1_ani3.png", bw::Vec2(231, 211), 1);
    // Sent out first, so that the entry effect at the end of this method can bring it in.
    CommonExitEffect(bowlSprite, kSide);
    spoonSprite = sprite(this, "CT_screen2_spoon.png", S(681, 903), scaleMin);
    spoonSprite->setAnchorPoint(bw::Vec2(0.8f, 0.8f));
    CommonExitEffect(spoonSprite, kSide);
    spoonContent = sprite(spoonSprite, "CT_screen2_spoon_image.png", bw::Vec2(67, 86.6f), 1);
    spoonContent->setVisible(false);

    SpoonTransferDef spoon = tiltOnApproachSpoonDef();
    spoon.subStep = 0;
    spoon.spoon = spoonSprite;
    spoon.spoonContent = spoonContent;
    spoon.bowlContent = bowlContent;
    spoon.vessel = breadSprite;
    SpoonfulDef first;
    first.dropPoint = atS(378, 707);
    first.after = [this] { afterFirst(); };
    SpoonfulDef second = first;
    second.after = [this] { afterSecond(); };
    spoon.spoonfuls = {first, second};
    spoon.dropZone = rectS(159.999985f, 352, 150, 150);
    spoon.vesselHint = atS(211, 529);
    spoon.spoonHint = kSpoonHint;
    spoon.contentHome = {67, 86.6f};
    spoon.contentSlideTo = {-10, -5};
    spoon.loadSink = 5;
    spoon.home = atS(681, 903);
    spoon.tilt = -5;
    spoon.releaseHidesHint = true;
    addSpoonTransfer(spoon);

    CommonEntryEffect(bowlSprite, kSide);
    CommonEntryEffect(spoonSprite, kSide);
    after(this, kFirstHintDelay, [this] {
        playVocla("apply egg stuff on bread.mp3");
        pointAtPoint(at(kSpoonHint));
    });
}

void Level4_1::spread() {
    // The target is read from the scale at the call, so a second call during the 0.3 s growth
    // would leave the coat too small. After the first spoonful input returns at 0.9 s, when the
    // growth is over.
    breadMixture->runAction(bw::ScaleTo::create(kSpreadSeconds, breadMixture->getScale() + 0.5f * scaleMin));
}

void Level4_1::afterFirst() {
    spread();
    after(this, kFirstHintAfter, [this] { pointAtPoint(at(kSpoonHint)); });
    after(this, kFirstInputAfter, [this] { TouchStatus(true); });
}

void Level4_1::afterSecond() {
    spread();
    after(this, kLeaveAfter, [this] {
        CommonExitWithEffect(spoonSprite, kSide);
        CommonExitWithEffect(bowlSprite, kSide);
        StepEnd(this, at(kPraise));
        // Nested in the leaving callback, so the times add up: input is back 0.7 + 1.5 = 2.2 s
        // after the spread.
        after(this, kLastInputAfter, [this] { TouchStatus(true); });
    });
}
