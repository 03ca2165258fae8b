/*
 * Builds a bowl, a dish of three eggs and a whisk, and hands them to two mechanics that take turns
 * through `subStep`: 1 for the egg crack, 2 for the whisk. addSprites creates the egg sprites
 * before it fills the definitions, because these copy the pointers. The third egg's callback runs
 * bringWhisk, which opens sub-step 2, and the whisk's continuation then ends the step.
 */
#include "recipes/omelette_sprout_roll/level2_1.h"

#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "common/sprite_helpers.h"
#include "engine/audio/audio_engine.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/egg_crack.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/timeline.h"

namespace {

constexpr int kEggSubStep = 1;
constexpr int kWhiskSubStep = 2;
constexpr int kWhiskVoice = 2;
const DesignPoint kDishHint = atT(618, 770);
const DesignPoint kKnockPoint = atT(266.276047f, 393.195526f);
// The recipe's own name, spoken as the eggs arrive.
const char* const kOpeningVoice = "omelette sprout roll.mp3";

struct DishEggRow {
    bw::Vec2 local;  // in the dish, unscaled
};
const DishEggRow kDishEggs[] = {{{138.5f, 88.5f}}, {{117.5f, 152.5f}}, {{68.5f, 92.5f}}};

}  // namespace

StepSetup Level2_1::stepSetup() const {
    StepSetup s = stoveSideSetup();
    s.banner = BannerCall::kShow;
    s.interstitial = InterstitialCall::kSecond;
    s.tempPointLog = PointLogFormat::kTempPoint;
    return s;
}

const char* Level2_1::vocalClip(int number) const { return number == kWhiskVoice ? "mix it well.mp3" : nullptr; }

void Level2_1::nextRoute() { ScreenManager::onKiv_level2_2(); }

void Level2_1::addSprites() {
    auto onTable = [this](const char* image, const DesignPoint& p, int z) {
        auto* sprite = bw::Sprite::create(image);
        sprite->setPosition(at(p));
        sprite->setScale(scaleMin);
        addChild(sprite, z);
        return sprite;
    };
    bowlSprite = onTable("SP2_bowl.png", atT(384, 512), 0);
    bowlEgg1 = onTable("SP2_egg_1.png", atT(384, 512), 0);
    bowlEgg2 = onTable("SP2_egg_2.png", atT(384, 512), 0);
    bowlEgg3 = onTable("SP2_egg_3.png", atT(384, 512), 0);
    // All three start transparent. Once the whisk's count reaches 50 the first two are made
    // transparent again, and the third carries on alone as the beaten egg.
    for (bw::Sprite* egg : {bowlEgg1, bowlEgg2, bowlEgg3}) egg->setOpacity(0);

    eggDish = onTable("SP2_small_bowl.png", atT(641, 742), 0);
    CommonExitEffect(eggDish, 2);
    // The table holds the addresses of the members, so the loop fills dishEgg1 to dishEgg3
    // themselves. The eggs are children of the dish and move with it.
    bw::Sprite** dishEggs[] = {&dishEgg1, &dishEgg2, &dishEgg3};
    for (int i = 0; i < 3; ++i) {
        *dishEggs[i] = CreatSprite(eggDish, "Level_1MoveEgg.png", kDishEggs[i].local, 1);
        (*dishEggs[i])->setScale(0.6f);
    }
    // Shows the same picture as the dish eggs, but as a child of the step, so its place doesn't
    // depend on the dish.
    freeEgg = onTable("Level_1MoveEgg.png", atT(625.602356f, 557.924438f), 0);
    freeEgg->setVisible(false);

    EggCrackDef crack;
    crack.subStep = kEggSubStep;
    crack.eggDish = eggDish;
    crack.dishEggs = {dishEgg1, dishEgg2, dishEgg3};
    crack.freeEgg = freeEgg;
    crack.vessel = bowlSprite;
    crack.vesselHintNode = bowlSprite;
    crack.dishHint = kDishHint;
    crack.tags = {10, 20, 30, 50};
    EggDef first{kKnockPoint, atT(411, 488), bowlEgg1, nullptr};
    // The second egg's callback gives input back after 0.1 s and at 0.5 s points at the dish
    // again, for the egg that is left.
    EggDef second{kKnockPoint, atT(293, 563), bowlEgg2, [this] {
                      after(this, 0.1f, [this] { TouchStatus(true); });
                      after(this, 0.5f, [this] { pointAtPoint(at(kDishHint)); });
                  }};
    EggDef third{kKnockPoint, atT(408, 609), bowlEgg3, [this] { bringWhisk(); }};
    crack.eggs = {first, second, third};
    addEggCrack(crack);

    // The whisk: rubbed over the bowl, held inside its area.
    QueueDef queueDef = defaultQueueDef();
    queueDef.releaseTouchOff = false;
    queueDef.releaseStopsSounds = false;
    IngredientQueue& queue = addQueue(queueDef);
    queue.activeSubStep = kWhiskSubStep;
    StirDef whisk = defaultStirDef();
    whisk.restImage = "stir.png";
    whisk.stirringImage = "stir1.png";
    whisk.follow = StirDef::Follow::kClamped;
    whisk.box = {atS(433, 638), atS(623, 816)};
    whisk.countingArea = rectS(513.968781f, 638.165955f, 150, 150);
    whisk.turningLayers = {bowlEgg1, bowlEgg2, bowlEgg3};
    whisk.turnOnStrokesOnly = true;
    // The callbacks capture `this`, not the sprites, so the last one can use whiskSprite although
    // that member is only assigned further down, after the item has been added.
    whisk.thresholds = {
        {50,
         [this] {
             bowlEgg1->setOpacity(0);
             bowlEgg2->setOpacity(0);
             bowlEgg3->setTexture("SP2_bowl_egg_ani1.png");
         }},
        {100, [this] { bowlEgg3->setTexture("SP2_bowl_egg_ani2.png"); }},
        {150,
         [this] {
             bowlEgg3->setTexture("SP2_bowl_egg_ani3.png");
             whiskSprite->setTag(kBeatenTag);
         }},
    };
    whisk.praiseNode = bowlSprite;
    whisk.resetCount = false;
    // The loop goes on until the whisk leaves.
    whisk.loopStopsAtEnd = false;
    whisk.continuationDelay = 0;
    // The id is set to 0 after the stop, because 0 stands for "no loop playing" in the check above
    // it.
    whisk.continuation = [this] {
        if (stirSoundId != 0) bw::AudioEngine::getInstance()->stopEffect(stirSoundId);
        stirSoundId = 0;
        StepEnd(this, bowlEgg3->getPosition());
    };
    ItemDef whiskItem = defaultItemDef();
    whiskItem.image = whisk.restImage;
    whiskItem.home = atT(504, 738);
    whiskItem.clickAtGrab = false;
    whiskItem.build = [](bw::Sprite* sprite) { sprite->setAnchorPoint(bw::Vec2(0.8f, 0.8f)); };
    whiskItem.use = whisk;
    queue.addItem(whiskItem);
    // Item numbers start at 1, so the first item added is items[1].
    whiskSprite = items[1];

    // The dish comes in; the recipe's name and the hand over the dish.
    CommonEntryEffect(eggDish, 2);
    after(this, 1.2f, [this] {
        playVocla(kOpeningVoice);
        pointAtPoint(at(kDishHint));
    });
    // The crack's sub-step is open from the start; the voice and the hand follow 1.2 s later.
    subStep = kEggSubStep;
}

// Input is back at 0.1 s, but sub-step 2 opens only at 3.0 s, 1.5 s after the whisk starts to come
// in, so its queue isn't active while it is still arriving. The number passed to DelayVocal has to
// be one that vocalClip answers.
void Level2_1::bringWhisk() {
    CommonExitWithEffect(eggDish, 2);
    after(this, 0.1f, [this] { TouchStatus(true); });
    after(this, 1.5f, [this] { CommonEntryEffect(whiskSprite, 4); });
    after(this, 3.0f, [this] {
        subStep = kWhiskSubStep;
        DelayVocal(kWhiskVoice);
    });
}
