/*
 * Sets up the pan's layers, a queue of five items, a spoon transfer, the stove and the roll, and
 * chains them with callbacks. The queue's first four items go into the pan; the egg's pour then
 * calls cookOmelette, which runs the cooking pictures on timers and opens the spoon's sub-step.
 * The spoonful calls afterSprouts, which frees the stove's knob, and the knob's tag in turn opens
 * the roll. Sprites are created before the definitions that copy their pointers, so the order
 * inside addSprites matters.
 */
#include "recipes/omelette_sprout_roll/level2_2.h"

#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sprite_helpers.h"
#include "engine/actions/fade.h"
#include "engine/actions/jump.h"
#include "engine/actions/repeat.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/pan_items.h"
#include "recipes/mechanics/spoon_transfer.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/stove.h"
#include "recipes/mechanics/timeline.h"
#include "recipes/mechanics/voice_table.h"
#include "recipes/omelette_sprout_roll/omelette_roll.h"

namespace {

// Follows from the order of the addItem calls, counted from 1: oil, onion, green chilli, egg,
// sprouts. Adding or moving an item before the sprouts bowl changes this number.
constexpr int kSproutsBowl = 5;
constexpr int kSpoonSubStep = 2;
const DesignPoint kPanPoint = atT(243.231674f, 409.16922f);
const DesignPoint kTapHand = atS(281, 419);
const TipRow kOnion{"SP2_bowl_onion.png", "onion1Partical.png", 80, "SP2_small_bowl.png"};
const TipRow kGreenChilli{"SP2_bowl_green-chilli.png", "capcicum1particla.png", 80, "SP2_small_bowl.png"};

// From the end of the egg pour: the bowl leaves, the omelette cooks
// through four pictures, then the sprouts bowl and the spoon come in.
constexpr QueueTimes kAfterEgg{0.7f, 5.7f, 7.2f};
// Also the time of the first cooking picture: cookOmelette starts its frames here, one second
// apart, so they change at 1.7, 2.7, 3.7 and 4.7 s.
constexpr float kOilFadesAt = 1.7f;
const char* const kOmeletteFrames[] = {"SP2_pan_ani2.png", "SP2_pan_ani3.png", "SP2_pan_ani4.png",
                                       "SP2_pan_ani5.png"};

const char* const kVoices[] = {"add oil in pan.mp3", "add onion.mp3", "add capsicum.mp3",
                               "add egg liquid in pan and make omelette.mp3", "add sprout beans.mp3"};

// A jump with no displacement: the layer rises 3 units and is back where it began after each
// second, so repeating it causes no drift. Each call makes a new action, as one action can't be
// shared between layers.
bw::RepeatForever* simmerBob() { return bw::RepeatForever::create(bw::JumpBy::create(1.0f, bw::Vec2(0, 0), 3, 1)); }

}  // namespace

StepSetup Level2_2::stepSetup() const {
    StepSetup s = stoveSideSetup();
    s.banner = BannerCall::kShow;
    s.interstitial = InterstitialCall::kFirst;
    s.touchPointLog = PointLogFormat::kVec2TwoDecimals;
    s.tempPointLog = PointLogFormat::kTempPointTwoDecimals;
    return s;
}

const char* Level2_2::vocalClip(int number) const {
    return clipOf(kVoices, number);
}

void Level2_2::nextRoute() { ScreenManager::onLastScreen(); }

void Level2_2::addSprites() {
    StoveDef stoveDef = defaultStoveDef();
    // Taken from the roll's own default, so that the tag the knob gets and the tag OmeletteRoll
    // waits for can't drift apart. The roll definition below keeps that default.
    stoveDef.switchedOffTag = OmeletteRollDef().knobTag;
    stoveDef.onSwitchOff = [this] {
        // The pan stops simmering; the hand asks for the roll.
        for (bw::Sprite* layer : {panRoll, panOmelette, panSprout}) layer->stopAllActions();
        DelayParticle(1, this, panSprite->getPosition());
        TapHintWork(true, at(kTapHand));
    };
    addStove(stoveDef);

    // The starting state fits how a layer later appears: the oil and the omelette grow from scale
    // zero, the others marked transparent are brought in by opacity, and the roll stays hidden
    // until the first tap.
    panOil = addPanLayer("BE1_pan_oil.png", PanLayerStart::kScaleZero);
    panOnion = addPanLayer("SP2_pan_onion.png", PanLayerStart::kTransparent);
    panCapsicum = addPanLayer("SP2_pan_chilli.png", PanLayerStart::kTransparent);
    panOmelette = addPanLayer("SP2_pan_ani0.png", PanLayerStart::kScaleZero);
    panSprout = addPanLayer("SP2_pan_ani6.png", PanLayerStart::kTransparent);
    addFryParticle();
    panRoll = addPanLayer("SP2_pan_ani6_2.png", PanLayerStart::kHidden, true, atT(248, 414));

    QueueDef queueDef = defaultQueueDef();
    queueDef.releaseStopsSounds = false;
    queueDef.homeBeforeGrabJump = true;
    IngredientQueue& queue = addQueue(queueDef);

    OilPourDef pour = defaultOilPourDef();
    pour.panLayer = panOil;
    queue.addItem(oilBottleItem(pour));
    // Has to come before the egg's definition, which reuses oilPourAnim as its own stream.
    addOilPourAnim(atT(242.233337f, 497.024658f), 20);

    addPanItem(queue, tipItem(kOnion, panOnion), onionContent, onionParticle);
    addPanItem(queue, tipItem(kGreenChilli, panCapsicum), capsicumContent, capsicumParticle);

    // The two big bowls stretch with the screen, their rim over what they hold.
    auto bigBowl = [this](ContentChild content) {
        ItemDef def = defaultItemDef();
        def.image = "SP2_bowl1.png";
        def.content = std::move(content);
        def.build = [this](bw::Sprite* bowl) {
            bowl->setScale(scaleX, scaleY);
            const bw::Size size = bowl->getContentSize();
            CreatSprite(bowl, "SP2_bowl4.png", bw::Vec2(size.width / 2, size.height / 2), 1);
        };
        return def;
    };
    // The egg liquid shrinks towards the bowl's left side.
    ItemDef egg = bigBowl(ContentChild("SP2_bowl3.png", bw::Vec2(12.833496f, 115.33679f), bw::Vec2(0, 0.5f)));
    // The content shrinks in the bowl over the same one second in which the omelette grows in the
    // pan. No praise is given here, since cooking goes on in cookOmelette.
    LiquidPourDef liquid = defaultLiquidPourDef();
    liquid.panLayer = panOmelette;
    liquid.streamAnim = oilPourAnim;
    liquid.tilt = -70;
    liquid.target = atT(323, 708);
    liquid.streamDelay = 0.3f;
    liquid.contentShrinkSeconds = 1;
    liquid.growSeconds = 1;
    liquid.praise = PraiseAt::kNone;
    liquid.then = [this] { cookOmelette(); };
    egg.use = liquid;
    eggLiquidContent = queue.contentOf(queue.addItem(egg));

    // The sprouts bowl only holds what the spoon takes.
    ItemDef sprouts = bigBowl(ContentChild("SP2_bowl2.png"));
    // The bowl is in the queue for its place and its entry, but can't be dragged; sproutContent is
    // what the spoon is loaded from.
    sprouts.takeable = false;
    const int sproutsIndex = queue.addItem(sprouts);
    sproutContent = queue.contentOf(sproutsIndex);
    // 254 can't be told from 255 by eye, so it serves as a mark: the bowl keeps it until
    // cookOmelette sets 255 as the spoon's turn begins.
    items[sproutsIndex]->setOpacity(254);

    spoonSprite = bw::Sprite::create("SP2_spoon1.png");
    spoonSprite->setAnchorPoint(bw::Vec2(1, 1));
    spoonSprite->setPosition(S(712, 886));
    spoonSprite->setScale(scaleX, scaleY);
    addChild(spoonSprite, 1);
    // Placed at the same point as `contentHome` below; change the two together. From there the
    // content slides to (28.5, 12.5), which is 20 left and 30 down inside the spoon.
    sproutSpoonContent = CreatSprite(spoonSprite, "SP2_spoon2.png", bw::Vec2(48.5f, 42.5f), 1);
    sproutSpoonContent->setVisible(false);
    CommonExitEffect(spoonSprite, 4);

    SpoonTransferDef spoon = tiltOnApproachSpoonDef();
    spoon.subStep = kSpoonSubStep;
    spoon.spoon = spoonSprite;
    spoon.spoonContent = sproutSpoonContent;
    spoon.bowlContent = sproutContent;
    spoon.vessel = panSprite;
    // Borrowed from the item defaults, so the spoon is emptied over the same zone, and hinted at
    // the same place, as the dragged items.
    spoon.dropZone = defaultItemDef().dropZone;
    spoon.vesselHint = defaultItemDef().dragTarget;
    spoon.vesselHintRotation = defaultItemDef().dragTargetRotation;
    // Back over the sprouts bowl on the dock.
    spoon.spoonHint = atS(586.666504f, 816.663208f);
    spoon.heldZOrder = 15;
    spoon.loadSink = 20;
    spoon.contentHome = {48.5f, 42.5f};
    spoon.contentSlideTo = {28.5f, 12.5f};
    spoon.tilt = -30;
    spoon.releaseTouchOff = true;
    spoon.releaseStopsSounds = false;
    spoon.hintDelay = 0.8f;
    SpoonfulDef spoonful;
    spoonful.dropPoint = atT(404, 689);
    // The sprouts layer starts transparent: it waits 0.4 s, then fades in over 0.5 s, so it is
    // fully visible 0.9 s after arrival. The bob runs until the stove's callback stops the layer's
    // actions.
    spoon.onArrival = [this](int) {
        // A second bob beside the first, and the sprouts come in.
        panSprout->runAction(simmerBob());
        panSprout->runAction(bw::Sequence::create(bw::DelayTime::create(0.4f), bw::FadeTo::create(0.5f, 255), nullptr));
    };
    spoonful.after = [this] { afterSprouts(); };
    spoon.spoonfuls = {spoonful};
    addSpoonTransfer(spoon);

    addTapHintHandAt(kTapHand);
    tapHintHand->setScale(scaleX, scaleY);

    // The omelette is left out of `cleared` because it stays on screen and only changes its
    // picture.
    OmeletteRollDef rollDef;
    rollDef.roll = panRoll;
    rollDef.omelette = panOmelette;
    rollDef.cleared = {panOil, panOnion, panCapsicum, panSprout};
    roll_ = &addMechanic<OmeletteRoll>(rollDef);
}

// All the delays here count from the same moment, the end of the egg pour, and none waits for
// another. Changing the pictures' pace therefore means checking it against `kAfterEgg.entry`, when
// the spoon comes in.
void Level2_2::cookOmelette() {
    queue()->advance(kAfterEgg);
    after(this, kOilFadesAt, [this] { panOil->runAction(bw::FadeTo::create(1.0f, 0)); });
    float at = kOilFadesAt;
    for (const char* frame : kOmeletteFrames) {
        // `frame` is captured by value, because the loop variable has moved on long before the
        // timer fires.
        after(this, at, [this, frame] { panOmelette->setTexture(frame); });
        at += 1.0f;
    }
    after(this, kAfterEgg.entry, [this] {
        CommonEntryEffect(spoonSprite, 4);
        items[kSproutsBowl]->setOpacity(255);
        subStep = kSpoonSubStep;
    });
}

// The knob is freed last, at 1.7 s, after the bowl and spoon have begun to leave and input is
// back, so the stove can't be put out, and the roll can't start, before then.
void Level2_2::afterSprouts() {
    after(this, 1.5f, [this] {
        CommonExitWithEffect(items[kSproutsBowl], 4);
        CommonExitWithEffect(spoonSprite, 4);
    });
    after(this, 1.6f, [this] { TouchStatus(true); });
    after(this, 1.7f, [this] { stove()->freeKnob(); });
}
