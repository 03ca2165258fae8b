/*
 * Plays three sub-steps at one pot: cracking eggs, spooning cheese cream and shaking herbs.
 * Everything is built at the start, and subStep decides which mechanic is in play. Each mechanic
 * ends in a callback, toCheeseCream, toHerbs or finish, that sends the used props out. The first
 * two bring the next props in and change subStep only after a delay that leaves time for the
 * entry, so their order and timing belong together.
 */
#include "recipes/baked_egg/level1_1.h"

#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/egg_crack.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/spoon_transfer.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/timeline.h"
#include "recipes/mechanics/voice_table.h"

namespace {

// Entries, exits and the queue's parking side share this value, so each prop comes back from the
// side it left by.
constexpr int kFromRight = 2;
// The dish and the bowl share one place; the herbs shaker stands beside it.
constexpr DesignPoint kDishHome = atS(625.602356f, 557.924438f);
constexpr DesignPoint kSpoonHome = atS(712.459412f, 708.676331f);
constexpr DesignPoint kHerbsHome = atS(655.553101f, 601.852112f);
constexpr DesignPoint kPotHome = atS(383.001617f, 413.162659f);
// Pointer hints over what is to be taken next.
constexpr DesignPoint kDishHint = atS(625.602356f, 657.924438f);
// The dish and herbs hints lie 100 units above their homes, but the spoon's does not. Its home is
// the place of an anchor near one corner, so the hint is shifted about 88 to the left and 25 down,
// towards the body of the spoon.
constexpr DesignPoint kSpoonHint = atS(624.604004f, 683.717407f);
constexpr DesignPoint kHerbsHint = atS(655.553101f, 701.852112f);
// Every drop of the step lands in the pot through this rectangle.
constexpr DesignRect kPotDropZone = rectS(387, 438, 50, 50);

// Sub-steps of the step.
constexpr int kEggs = 1;
constexpr int kCheeseCream = 2;
constexpr int kHerbs = 3;

// DelayVocal is called with 1, 2 and 3 as the sub-steps begin, so the clips must keep the order of
// kEggs, kCheeseCream and kHerbs.
constexpr const char* kVoices[] = {"add egg.mp3", "add cheese cream.mp3", "add mix herbs.mp3"};

// A sprite of the screen stretched by the screen scales, at z-order 0.
bw::Sprite* addScreenSprite(bw::Node* parent, const CookingStep& step, const std::string& image,
                            const DesignPoint& at) {
    auto* sprite = bw::Sprite::create(image);
    sprite->setPosition(step.at(at));
    sprite->setScale(step.scaleX, step.scaleY);
    parent->addChild(sprite, 0);
    return sprite;
}

// A child at the centre of its parent's content.
bw::Sprite* addCentred(bw::Node* parent, const std::string& image, int zOrder) {
    auto* child = bw::Sprite::create(image);
    const bw::Size size = parent->getContentSize();
    child->setPosition(size.width / 2, size.height / 2);
    parent->addChild(child, zOrder);
    return child;
}

// Position and scale are in the parent's own units. The parent already carries the screen scale,
// so a position passed through at() would be scaled twice.
bw::Sprite* addLocal(bw::Node* parent, const std::string& image, const bw::Vec2& at, float scale, int zOrder) {
    auto* child = bw::Sprite::create(image);
    child->setPosition(at);
    child->setScale(scale);
    parent->addChild(child, zOrder);
    return child;
}

}  // namespace

StepSetup Level1_1::stepSetup() const {
    StepSetup s = ovenSideSetup();
    s.yOffsetFactor = 400;
    s.banner = BannerCall::kShow;
    s.interstitial = InterstitialCall::kSecond;
    s.touchPointLog = PointLogFormat::kVec2Scaled;
    return s;
}

const char* Level1_1::vocalClip(int number) const {
    return clipOf(kVoices, number);
}

void Level1_1::nextRoute() { ScreenManager::onKiv_level1_2(); }

void Level1_1::addSprites() {
    addPot();
    addEggs();
    addCheeseCream();
    addHerbs();

    // addEggs has already sent the dish out; this brings it in, and the hint and the voice wait
    // 1.4 seconds for it.
    CommonEntryEffect(eggDish, kFromRight);
    after(this, 1.4f, [this] {
        pointAtPoint(at(kDishHint));
        DelayVocal(1);
    });
    // Unlike the later sub-steps, this one is set at once and not after the entry delay.
    subStep = kEggs;
}

void Level1_1::addPot() {
    potSprite = addScreenSprite(this, *this, "BE2_pot_back.png", kPotHome);
    // All the layers share one z-order, so the order of adding stacks them: the contents go
    // between the back of the pot and its front.
    potMiddle = addCentred(potSprite, "BE2_pot_middle.png", 0);
    potEggWhite1 = addCentred(potSprite, "BE2_egg_white_1.png", 0);
    potEggWhite2 = addCentred(potSprite, "BE2_egg_white_2.png", 0);
    potCheese1 = addCentred(potSprite, "BE2_pot_paneer1.png", 0);
    potCheese2 = addCentred(potSprite, "BE2_pot_paneer2.png", 0);
    potPepper = addCentred(potSprite, "BE2_pot_pepper.png", 0);
    potFront = addCentred(potSprite, "BE2_pot_front.png", 0);
    for (bw::Sprite* hidden : {potEggWhite1, potEggWhite2, potCheese1, potCheese2}) hidden->setVisible(false);
    // The herbs layer is made transparent instead of invisible because the shake works on it as
    // its pan layer; a change of opacity would show nothing on an invisible sprite.
    potPepper->setOpacity(0);
}

void Level1_1::addEggs() {
    eggDish = addScreenSprite(this, *this, "BE2_dish.png", kDishHome);
    // The home position is set before the dish is sent out, and the same order is kept for the
    // bowl and the spoon.
    CommonExitEffect(eggDish, kFromRight);
    dishEgg1 = addLocal(eggDish, "Level_1MoveEgg.png", {178.919495f, 78.47699f}, 0.7f, 1);
    dishEgg2 = addLocal(eggDish, "Level_1MoveEgg.png", {68.101868f, 72.486816f}, 0.7f, 1);
    // One loose egg serves both eggs of the dish, so it starts hidden and is not a child of the
    // dish.
    freeEgg = addScreenSprite(this, *this, "Level_1MoveEgg.png", kDishHome);
    freeEgg->setVisible(false);
    freeEgg->setTag(0);

    EggCrackDef eggs;
    eggs.subStep = kEggs;
    eggs.eggDish = eggDish;
    eggs.dishEggs = {dishEgg1, dishEgg2};
    eggs.freeEgg = freeEgg;
    eggs.vessel = potSprite;
    eggs.dropZone = kPotDropZone;
    // The first egg has no callback because the sub-step goes on; the second one carries the
    // hand-over to the cheese cream.
    eggs.eggs = {
        {atS(216.276047f, 393.195526f), atS(305.129822f, 488.039429f), potEggWhite1, nullptr},
        {atS(591.658203f, 355.257965f), atS(496.814362f, 471.067383f), potEggWhite2, [this] { toCheeseCream(); }},
    };
    addEggCrack(eggs);
}

void Level1_1::addCheeseCream() {
    bowlSprite = addScreenSprite(this, *this, "BE2_bowl_back.png", kDishHome);
    CommonExitEffect(bowlSprite, kFromRight);
    bowlContent = addCentred(bowlSprite, "BE2_bowl_middle.png", 1);
    bowlFront = addCentred(bowlSprite, "BE2_bowl_front.png", 1);
    spoonSprite = bw::Sprite::create("BE2_spoon_1.png");
    spoonSprite->setAnchorPoint(bw::Vec2(0.9f, 0.9f));
    spoonSprite->setPosition(at(kSpoonHome));
    spoonSprite->setScale(scaleX, scaleY);
    addChild(spoonSprite, 0);
    CommonExitEffect(spoonSprite, kFromRight);
    spoonSprite->setTag(0);
    spoonContent = addLocal(spoonSprite, "BE2_spoon_2.png", {41.060791f, 28.573914f}, 1, 1);
    // The spoon starts empty; its load is a separate child so that it can be shown and hidden
    // without changing the spoon.
    spoonContent->setVisible(false);

    SpoonTransferDef spoon;
    spoon.subStep = kCheeseCream;
    spoon.spoon = spoonSprite;
    spoon.spoonContent = spoonContent;
    spoon.bowlContent = bowlContent;
    spoon.vessel = potSprite;
    spoon.dropZone = kPotDropZone;
    spoon.spoonHint = kSpoonHint;
    spoon.spoonfuls = {
        {atS(505.799561f, 657.760132f), potCheese1, nullptr},
        {atS(495.815948f, 690.771667f), potCheese2, nullptr},
    };
    // The hand-over has a field of its own here, so neither spoonful needs a callback.
    spoon.handOver = [this] { toHerbs(); };
    addSpoonTransfer(spoon);
}

void Level1_1::addHerbs() {
    // The shaker is the step's only queued item. It is taken without a
    // click and keeps its z-order; a release sends it back to where it
    // stood with its held image, the sounds playing on and the pointer left
    // at the pot until it comes back over the shaker.
    QueueDef queueDef = defaultQueueDef();
    queueDef.parkSide = kFromRight;
    queueDef.releaseHintDelay = 0.6f;
    queueDef.releaseTouchOff = false;
    queueDef.returnStopsSounds = false;
    queueDef.returnWait = 0;
    queueDef.homeBeforeGrabJump = true;
    queueDef.releaseHidesHint = false;
    IngredientQueue& queue = addQueue(queueDef);
    // The queue exists from the start of the scene; tying it to this sub-step keeps the shaker out
    // of play during the eggs and the cheese cream.
    queue.activeSubStep = kHerbs;

    ShakeDef shake = defaultShakeDef();
    shake.restImage = "mix_herbs_1.png";
    shake.heldImage = "mix_herbs_2.png";
    shake.shakingImage = "mix_herbs_3.png";
    shake.tiltPoint = atS(509.990143f, 644.83075f);
    shake.shakePoint = atS(550.881683f, 710.728943f);
    shake.panLayer = potPepper;
    shake.praiseNode = potSprite;
    // The pause leaves the seasoned pot in view for 0.7 seconds before the step is closed.
    shake.then = [this] { after(this, 0.7f, [this] { finish(); }); };

    ItemDef herbs = defaultItemDef();
    herbs.image = "mix_herbs_1.png";
    herbs.home = kHerbsHome;
    herbs.clickAtGrab = false;
    herbs.raiseWhileHeld = false;
    herbs.dragTarget = atS(393.983582f, 487.041107f);
    herbs.restImage = "mix_herbs_2.png";
    herbs.dropZone = kPotDropZone;
    herbs.use = shake;
    const int index = queue.addItem(herbs);
    herbsSprite = items[static_cast<std::size_t>(index)];
    herbsParticle =
        addParticleChild(herbsSprite, "pour_sugar.plist", {54.85544f, 179.27896f}, 130, "Imgcuminn_1Particla.png");
    // The particle needs the shaker's sprite as its parent, and that exists only after addItem. By
    // then the shake has been copied into the item, so the queued copy is changed, not the local
    // one. std::get throws if the item's use is of another type, so herbs.use must stay a
    // ShakeDef.
    std::get<ShakeDef>(queue.item(index).use).particle = herbsParticle;
}

void Level1_1::toCheeseCream() {
    CommonExitWithEffect(eggDish, kFromRight);
    // Input comes back while nothing can be taken yet: both eggs are used.
    after(this, 0.1f, [this] { TouchStatus(true); });
    // The bowl takes the dish's place, so it waits 1.5 seconds for the dish to leave.
    after(this, 1.5f, [this] {
        CommonEntryEffect(bowlSprite, kFromRight);
        CommonEntryEffect(spoonSprite, kFromRight);
    });
    after(this, 3.0f, [this] {
        // The sub-step changes 1.5 seconds after the entry begins, so the spoon is not in play
        // while it slides in.
        subStep = kCheeseCream;
        DelayVocal(2);
        playVocla("mix it well.mp3");
        pointAtPoint(at(kSpoonHint));
    });
}

void Level1_1::toHerbs() {
    CommonExitWithEffect(bowlSprite, kFromRight);
    CommonExitWithEffect(spoonSprite, kFromRight);
    after(this, 1.4f, [this] { CommonEntryEffect(herbsSprite, kFromRight); });
    after(this, 2.8f, [this] {
        subStep = kHerbs;
        DelayVocal(3);
        pointAtPoint(at(kHerbsHint));
        // This delay starts inside the 2.8 second one, so touch returns about 2.9 seconds after
        // the hand-over, when the sub-step is already set.
        after(this, 0.1f, [this] { TouchStatus(true); });
    });
}

void Level1_1::finish() {
    CommonExitWithEffect(herbsSprite, kFromRight);
    StepEnd(this, nextButton->getPosition());
    // Touch has to come back here as well, or the Next button could not be pressed.
    after(this, 0.1f, [this] { TouchStatus(true); });
}
