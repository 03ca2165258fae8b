/*
 * Builds the sauce step as one queue of thirteen items and wires what happens between them. The
 * add functions run in item order, since the position in the queue is also the index into items
 * and kVoices and the value behind the item constants. Most items are driven by the queue; the
 * four sauce bowls only mark whose turn it is, while SauceSpoons handles the spoons. Opacity
 * serves as the turn marker: 254 means waiting or used up, 255 means due. Callbacks passed to the
 * queue items hand over from one kind of item to the next, and the last one frees the stove knob.
 */
#include "recipes/honey_chilli_egg/level3_2.h"

#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sprite_helpers.h"
#include "engine/actions/move.h"
#include "engine/actions/rotate.h"
#include "engine/actions/spawn.h"
#include "engine/scene/sprite.h"
#include "recipes/honey_chilli_egg/sauce_spoons.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/pan_items.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/stove.h"
#include "recipes/mechanics/timeline.h"

namespace {

constexpr int kTop = 4;
constexpr DesignPoint kPanCentre = atT(243.231674f, 409.16922f);
constexpr DesignPoint kDock = atS(586.666504f, 716.663208f);

// Indexed by item number, so slot 0 is a filler and the order must follow the queue: slot 6 is the
// chilli sauce, slot 11 the fried eggs. Items 10 and 13 are both stirs and share a clip.
const char* const kVoices[] = {
    nullptr,
    "add oil in pan.mp3",     "add dry chilli.mp3", "add garlic.mp3",      "add ginger.mp3",  "add onion.mp3",
    "add chilli sauce.mp3",   "add honey.mp3",      "add lemon juice.mp3", "add soya sauce.mp3",
    "mix it well.mp3",        "add fry eggs.mp3",   "add spring onion.mp3", "mix it well.mp3",
};
constexpr int kVoiceCount = sizeof(kVoices) / sizeof(kVoices[0]);

// The bowls and the plate tipped over the pan, items 2 to 5 and 12.
const TipRow kTipRows[] = {
    {"HC2_bowl_dry_chilli.png", "ImgChilliParticla.png", 0, "HC2_small_bowl.png"},
    {"BE1_plate_garlic.png", "GarlicParticalimg.png", 0, "HC2_small_bowl.png"},
    {"HC2_bowl_ginger.png", "ImgGingerPartical.png", 0, "HC2_small_bowl.png"},
    {"BE1_plate_onion.png", "OnionParticl.png", 80},
};
const TipRow kSpringOnionRow = {"HC2_bowl_spring_onion.png", "ImgcapcicumPaericale.png", 80};

// The sauces, items 6 to 9.
struct SauceRow {
    const char* content;
    const char* load;
    const char* stream;     // the stream's image at set-up
    const char* frames[2];  // then its frames, in this order
    DesignPoint bowlAt;
    DesignPoint spoonAt;
    DesignPoint streamAt;
    DesignPoint tipPoint;
    DesignPoint dropPointer;
};
// Row n - 1 belongs to sauce n and to item n + 5, so the order here must agree with sauceLayers
// and with the item numbers: the honey row is sauce 2, item 7.
const SauceRow kSauceRows[] = {
    {"HC2_bowl_chilli_sauce.png", "HC2_spoon_chilli_sauce.png", "chili_1.png", {"chili_2.png", "chili_1.png"},
     atT(586.666504f, 716.663208f), atT(711, 869), atT(202, 522), atT(376, 774), atS(175, 538)},
    {"HC2_bowl_honey.png", "HC2_spoon_honey.png", "honey_1.png", {"honey_2.png", "honey_1.png"}, kDock, atS(711, 869),
     atT(301, 547), atT(473, 804), atS(285, 568)},
    {"HC2_bowl_lemon_juice.png", "HC2_spoon_lemon_juice.png", "lemon_1.png", {"lemon_1.png", "lemon_2.png"}, kDock, atS(711, 869),
     atT(257, 410), atT(427, 662), atS(285, 568)},
    {"HC2_bowl_soya_sauce.png", "HC2_spoon_soya_sauce.png", "soya_1.png", {"soya_1.png", "soya_2.png"}, kDock, atS(711, 869),
     atT(250, 503), atT(426, 761), atS(239, 497)},
};

const bw::Vec2 kPlateEggAt[] = {{177.5f, 225}, {187.5f, 150}, {166.5f, 81}, {79.5f, 159}};
// These points are in the plate's own space, as the eggs are its children. With the plate turned
// by -190 degrees, a move up within the plate, such as egg 1 going from y 225 to y 358, runs
// roughly the opposite way on the screen.
const bw::Vec2 kPlateEggTipTo[] = {{211, 358}, {300, 495}, {269, 401}, {183, 487}};

// The tipped items stay where they are at the grab and follow from the
// first move.
ItemDef tipFromFirstMove(const TipRow& row, bw::Node* praiseSpot, bw::Sprite* panLayer) {
    ItemDef def = tipItem(row, panLayer, praiseSpot);
    def.toFingerAtGrab = false;
    return def;
}

}  // namespace

StepSetup Level3_2::stepSetup() const {
    StepSetup s = stoveSideSetup();
    // Higher than the z-order 25 of the spoons, so the pointer hand is drawn over them.
    s.handZOrder = 30;
    s.banner = BannerCall::kShow;
    s.interstitial = InterstitialCall::kFirst;
    s.touchPointLog = PointLogFormat::kVec2Whole;
    return s;
}

const char* Level3_2::vocalClip(int number) const {
    // Numbers outside 1 to 13 give nullptr: 12 returns the spring onion clip, while 14 equals
    // kVoiceCount and is refused.
    return number >= 1 && number < kVoiceCount ? kVoices[number] : nullptr;
}

void Level3_2::addSprites() {
    StoveDef stove = defaultStoveDef();
    // The oil comes in with its voice at once; the pointer follows at 1.2 s.
    stove.onSwitchOn = [this] {
        CommonEntryEffect(items[kOil], kTop);
        DelayVocal(kOil);
        after(this, 1.2f, [this] { pointAt(items[kOil]); });
    };
    // A grab of the knob stays armed across its release.
    stove.releaseDisarmsKnob = false;
    addStove(stove);
    // The spoons take their touches before the queue, which holds their bowls.
    sauceSpoons_ = &addMechanic<SauceSpoons>(SauceSpoonsDef());
    // An empty node that serves only as a position. It must exist before addFirstAdditions and
    // addSauces, which pass the pointer on.
    praiseSpot_ = bw::Node::create();
    praiseSpot_->setPosition(S(251, 401));
    addChild(praiseSpot_);
    // The remaining order is fixed as well: addPan creates the layers that the items take by
    // pointer, and addFirstAdditions creates the queue that the two later functions fetch with
    // queue().
    addPan();
    addFirstAdditions();
    addSauces();
    addStirsAndEggs();
}

// Each layer's start state has to match the way it is revealed later. The sauce layers start at
// scale zero because SauceSpoons grows them to scaleMin, and the eggs start hidden because
// tipFriedEggs switches them on with setVisible.
void Level3_2::addPan() {
    panOil = addPanLayer("BE1_pan_oil.png", PanLayerStart::kScaleZero, false);
    panDryChilli = addPanLayer("HC2_pan_dry_chilli.png", PanLayerStart::kTransparent, false);
    panGarlic = addPanLayer("BE1_pan_garlic.png", PanLayerStart::kTransparent, false);
    panGinger = addPanLayer("HC2_pan_ginger.png", PanLayerStart::kTransparent, false);
    panOnion = addPanLayer("BE1_pan_onion.png", PanLayerStart::kTransparent, false);
    panChilliSauce = addPanLayer("HC2_pan_chilli_sauce.png", PanLayerStart::kScaleZero, false, atT(196, 426));
    panHoney = addPanLayer("HC2_pan_honey.png", PanLayerStart::kScaleZero, false, atT(276, 467));
    panLemonJuice = addPanLayer("HC2_pan_lemon_juice.png", PanLayerStart::kScaleZero, false, atT(250, 343));
    panSoyaSauce = addPanLayer("HC2_bowl_soya_sauce.png", PanLayerStart::kScaleZero, false);
    panMix = addPanLayer("HC2_pan_ani4.png", PanLayerStart::kTransparent, false);
    for (int n = 1; n <= 4; ++n) {
        panEggs[n] = addPanLayer("HC2_egg_" + std::to_string(n) + ".png", PanLayerStart::kHidden, false);
    }
    panSpringOnion = addPanLayer("HC2_pan_sping_onion.png", PanLayerStart::kTransparent, false);
    panMixFinal = addPanLayer("HC2_pan_ani5.png", PanLayerStart::kTransparent, false);
    addFryParticle();
    // The same four sprites under a second numbering, so that addSauces can pick them by sauce
    // number.
    sauceLayers[1] = panChilliSauce;
    sauceLayers[2] = panHoney;
    sauceLayers[3] = panLemonJuice;
    sauceLayers[4] = panSoyaSauce;
}

void Level3_2::addFirstAdditions() {
    QueueDef queueDef = defaultQueueDef();
    queueDef.releaseStopsSounds = false;  // a release stops only the stir loop
    queueDef.returnRestoresImage = false;
    IngredientQueue& queue = addQueue(queueDef);

    OilPourDef pour = defaultOilPourDef();
    pour.panLayer = panOil;
    pour.praise = PraiseAt::kStove;
    ItemDef oil = oilBottleItem(pour);
    oil.toFingerAtGrab = false;
    queue.addItem(oil);
    addOilPourAnim();

    // Matched to kTipRows by index, with item number i + 2: i = 0 is the dry chilli, item 2, and i
    // = 3 is the onion, item 5.
    bw::Sprite* layers[] = {panDryChilli, panGarlic, panGinger, panOnion};
    for (int i = 0; i < 4; ++i) {
        ItemDef item = tipFromFirstMove(kTipRows[i], praiseSpot_, layers[i]);
        if (i == 3) {
            item.dragTarget = atS(240, 572);
            // After the onion the chilli sauce comes with its spoon and is due.
            auto& tip = std::get<BowlTipDef>(item.use);
            // Capturing the local reference binds to the queue object itself, not to the variable,
            // so the callback stays valid after this function returns as long as the queue lives.
            tip.then = [this, &queue] {
                queue.advance(kTipQueueTimes);
                after(this, kTipQueueTimes.entry, [this] { CommonEntryEffect(spoons[1], kTop); });
                // This is what makes sauceDue return true. Until then the chilli sauce bowl stands
                // at 254 and touches on its spoon are ignored.
                after(this, kTipQueueTimes.voice, [this] { items[kFirstSauce]->setOpacity(255); });
            };
        }
        queue.addItem(item);
    }
}

void Level3_2::addSauces() {
    IngredientQueue& queue = *this->queue();
    sauceSpoons_->setPraiseSpot(praiseSpot_);
    for (int n = 1; n <= kSauces; ++n) {
        const SauceRow& row = kSauceRows[n - 1];
        ItemDef bowl = defaultItemDef();
        bowl.image = "HC2_small_bowl.png";
        bowl.home = row.bowlAt;
        // The queue must not let the bowl be dragged; the player moves the spoon instead, and the
        // bowl only says which sauce is due.
        bowl.takeable = false;
        bowl.content = ContentChild(row.content);
        bowl.build = [](bw::Sprite* sprite) { sprite->setOpacity(254); };
        // The returned index is the bowl's item number, 6 for the first sauce. It goes into the
        // spoon's row and ties the two together.
        const int index = queue.addItem(bowl);
        sauceContents[n] = queue.contentOf(index);

        bw::Sprite* spoon = bw::Sprite::create("HC2_spoon_1.png");
        spoon->setAnchorPoint(bw::Vec2(0.8f, 0.8f));
        spoon->setPosition(at(row.spoonAt));
        spoon->setScale(scaleMin);
        addChild(spoon, 25);
        spoonContents[n] = CreatSprite(spoon, row.load, bw::Vec2(9, 11), 1);
        spoonContents[n]->setAnchorPoint(bw::Vec2(0.1f, 0.1f));
        spoonContents[n]->setVisible(false);
        // The spoon is parked away at once. The first returns through the onion's callback, the
        // others when SauceSpoons::pour finishes the sauce before.
        CommonExitEffect(spoon, kTop);
        spoons[n] = spoon;
        saucePourAnims[n] = addPourAnim({row.frames[0], row.frames[1]}, row.streamAt, 1);
        // The still image is set separately because it need not be the first frame: chilli sauce
        // shows chili_1.png here, while its frames begin with chili_2.png.
        saucePourAnims[n]->setTexture(row.stream);

        SauceSpoonRow spoonRow;
        spoonRow.item = index;
        spoonRow.spoon = spoon;
        spoonRow.load = spoonContents[n];
        spoonRow.bowlContent = sauceContents[n];
        spoonRow.stream = saucePourAnims[n];
        spoonRow.panLayer = sauceLayers[n];
        spoonRow.tipPoint = row.tipPoint;
        spoonRow.dropPointer = row.dropPointer;
        // Rows must be added in rising item order, because SauceSpoons::pour takes the last row's
        // item as the last sauce.
        sauceSpoons_->addSauce(spoonRow);
    }
}

void Level3_2::addStirsAndEggs() {
    IngredientQueue& queue = *this->queue();

    // First stir: the nine layers cross-fade into the mixed sauce.
    StirDef first = defaultStirDef();
    first.kind = StirDef::Kind::kCrossFade;
    first.resultLayer = panMix;
    first.fadingLayers = {panOil,         panDryChilli, panGarlic,     panGinger,   panOnion,
                          panChilliSauce, panHoney,     panLemonJuice, panSoyaSauce};
    first.fadeFloor = 5;
    // The oil fades but does not turn. panMix is in the list although it is the result, so it
    // turns together with the layers it replaces.
    first.turningLayers = {panDryChilli, panGarlic,    panGinger,     panOnion, panChilliSauce,
                           panHoney,     panLemonJuice, panSoyaSauce, panMix};
    first.turnOnStrokesOnly = true;
    first.resetCount = false;
    first.continuation = [&queue] { queue.bringNext(0, 1.4f); };
    queue.addItem(stirToolItem(first));

    // The plate of fried eggs, tipped into the pan.
    ItemDef plate = defaultItemDef();
    plate.image = "Level3plate.png";
    plate.home = atS(586, 702);
    plate.zOrder = 15;
    plate.toFingerAtGrab = false;
    plate.dragTarget = atS(239, 497);
    // The drop is handled by this step's own sequence, so tipFriedEggs also has to bring in the
    // next item and reopen input.
    plate.use = CustomDrop{[this](int) { tipFriedEggs(); }};
    // The eggs are made as children of the plate, so they follow the drag and the tipping without
    // any code of their own.
    plate.build = [this](bw::Sprite* sprite) {
        for (int n = 1; n <= 4; ++n) {
            plateEggs[n] = CreatSprite(sprite, "HC1_egg_flour5.png", kPlateEggAt[n - 1], 1);
            if (n == 4) plateEggs[n]->setRotation(90);
        }
    };
    queue.addItem(plate);

    ItemDef springOnion = tipFromFirstMove(kSpringOnionRow, praiseSpot_, panSpringOnion);
    springOnion.dragTarget = atS(239, 497);
    // The usual move to the next item, with the second stir marked as due when its voice plays.
    std::get<BowlTipDef>(springOnion.use).then = [this, &queue] {
        queue.advance(kTipQueueTimes);
        after(this, kTipQueueTimes.voice, [this] { items[kSecondStir]->setOpacity(255); });
    };
    queue.addItem(springOnion);

    // Second stir: the eggs turn with the spring onion and the dish fades in.
    StirDef second = defaultStirDef();
    second.kind = StirDef::Kind::kCrossFade;
    second.resultLayer = panMixFinal;
    // The spring onion's angle leads, and both mix layers are set to it: from 18 degrees, one
    // stroke puts all three at 27. The eggs each add 9 to their own angle instead, so any
    // difference between them is kept.
    second.onStroke = [this](int) {
        const float angle = panSpringOnion->getRotation() + 9;
        panMix->setRotation(angle);
        for (int n = 1; n <= 4; ++n) panEggs[n]->setRotation(panEggs[n]->getRotation() + 9);
        panMixFinal->setRotation(angle);
        panSpringOnion->setRotation(angle);
    };
    second.resetCount = false;
    // Nothing is left to add, so the knob is released for switching the stove off.
    second.continuation = [this] { stove()->freeKnob(); };
    queue.addItem(stirToolItem(second));
}

// Two clocks run side by side. In the sequence the plate tips until 0.5 s and the eggs slide until
// 1.0 s, when they are swapped for the pan's eggs. The timers then send the plate off at 2.0 s,
// bring the spring onion in at 3.0 s, play its voice at 4.4 s and open input at 5.8 s. Lengthening
// the tipping past 2.0 s would make it overlap the plate's exit.
void Level3_2::tipFriedEggs() {
    bw::Sprite* plate = items[kFriedEggs];
    plate->setOpacity(254);
    plate->runAction(bw::Sequence::create(
        bw::Spawn::create(bw::MoveTo::create(0.5f, T(277, 711)), bw::RotateTo::create(0.5f, -190), nullptr),
        call([this] {
            for (int n = 1; n <= 4; ++n) {
                bw::Sprite* egg = plateEggs[n];
                egg->runAction(bw::Sequence::create(
                    bw::Spawn::create(bw::RotateTo::create(0.5f, -360), bw::MoveTo::create(0.5f, kPlateEggTipTo[n - 1]),
                                      nullptr),
                    call([this, n] {
                        plateEggs[n]->setVisible(false);
                        panEggs[n]->setVisible(true);
                        // All four eggs land together, so only the last one fires the particles;
                        // otherwise there would be four bursts on one spot.
                        if (n == 4) DelayParticle(1, this, panSprite->getPosition());
                    }),
                    nullptr));
            }
        }),
        nullptr));
    after(this, 2.0f, [this] { CommonExitWithEffect(items[kFriedEggs], kTop); });
    after(this, 3.0f, [this] { CommonEntryEffect(items[kSpringOnion], kTop); });
    after(this, 4.4f, [this] {
        DelayVocal(kSpringOnion);
        pointAt(items[kSpringOnion]);
    });
    after(this, 5.8f, [this] { TouchStatus(true); });
}

void Level3_2::nextRoute() { ScreenManager::onLastScreen(); }
