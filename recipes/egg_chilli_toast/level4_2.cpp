/*
 * Fries the bread through a queue of three items: butter, the bread on its plate, and the lid.
 * addSprites prepares the stove and the pan's layers, then the items, whose callbacks drive the
 * rest. The butter's drop brings the bread in and frees its plate, layBread swaps the moving bread
 * for the pan's layer and advances to the lid, and switching the stove off ends the step and lifts
 * the lid.
 */
#include "recipes/egg_chilli_toast/level4_2.h"

#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "engine/actions/move.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/sprite.h"
#include "recipes/egg_chilli_toast/toast_setup.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/stove.h"
#include "recipes/mechanics/timeline.h"

namespace {

constexpr float kTableK = 444.111725f;
const DesignPoint kDock = atS(571, 710);
constexpr int kParkSide = 2;
constexpr std::uint8_t kFree = 255;
// One step of opacity is not noticeable, so the value can serve as a mark: the plate is 254 when
// built, 255 once the butter is done and 254 again when the bread is dropped.
constexpr std::uint8_t kUsed = 254;
// From the bread's arrival in the pan: the plate leaves at once, the lid
// comes in 1.2 s later and is pointed at 1.5 s after that.
constexpr QueueTimes kAfterBread{0, 1.2f, 2.7f};
constexpr float kBreadGlideSeconds = 0.5f;

// The lid step has no spoken instruction of its own: 3 plays nothing.
const char* const kVoices[] = {"add butter.mp3", "baked bread in pan.mp3"};

// A pan layer that is simply shown when its ingredient lands.
bw::Sprite* hiddenLayer(bw::Sprite* layer) {
    // The layer was added transparent; making it opaque but invisible lets a plain
    // setVisible(true) show it at once, without a fade.
    layer->setOpacity(kFree);
    layer->setVisible(false);
    return layer;
}

}  // namespace

StepSetup Level4_2::stepSetup() const {
    StepSetup s = toastStepSetup(kTableK, BannerCall::kShow, InterstitialCall::kFirst);
    s.tempPointLog = PointLogFormat::kTempPoint;
    return s;
}

const char* Level4_2::vocalClip(int number) const { return clipOf(kVoices, number); }

void Level4_2::nextRoute() { ScreenManager::onLastScreen(); }

void Level4_2::addSprites() {
    StoveDef stoveDef = defaultStoveDef();
    // Putting the stove out also takes the lid off the toast.
    stoveDef.onSwitchOff = [this] {
        if (Stove* s = stove()) s->stepEndAtPan();
        // Both the lid item and lid_ are filled in later in addSprites; they are read through this
        // only when the stove is switched off.
        liftLid(*this, items[kLid], lid_);
    };
    addStove(stoveDef);

    panButterLiquid = addPanLayer("CT_screen3_butter_liquid.png", PanLayerStart::kScaleZero, false);
    panButter = hiddenLayer(addPanLayer("CT_screen3_butter.png", PanLayerStart::kTransparent, false));
    panBread = hiddenLayer(addPanLayer("CT_screen3_bread.png", PanLayerStart::kTransparent, false));
    panToast = addPanLayer("CT_screen3_bread1.png", PanLayerStart::kTransparent, false);
    addFryParticle();

    QueueDef queueDef = defaultQueueDef();
    queueDef.parkSide = kParkSide;
    queueDef.releaseStopsSounds = false;
    IngredientQueue& queue = addQueue(queueDef);

    auto docked = [](const char* image) {
        ItemDef def = defaultItemDef();
        def.image = image;
        def.home = kDock;
        def.toFingerAtGrab = false;
        return def;
    };

    ItemDef butter = docked("SP2_small_bowl.png");
    butter.content = ContentChild("CT_screen3_butter.png");
    butter.dropZone = rectS(243.231674f, 400.184021f, 100, 100);
    BowlDropDef melt = defaultBowlDropDef();
    melt.meltingLayer = panButter;
    melt.spreadingLayer = panButterLiquid;
    melt.withExit = [this] { fryParticle->resetSystem(); };
    // The bread is no child of the plate, so it needs an entry of its own. breadItem is still
    // unset here and is read when the callback runs.
    melt.withEntry = [this] { CommonEntryEffect(breadItem, kParkSide); };
    melt.beforeVoice = [this] { items[kBreadPlate]->setOpacity(kFree); };
    butter.use = bowlDrop(*this, melt);
    butterContent = queue.contentOf(queue.addItem(butter));
    // At half its own size: its lower-left corner on the bowl's.
    const bw::Size butterSize = butterContent->getContentSize();
    // A 60 by 40 picture, for example, is centred at (30, 20) and so starts at the bowl's (0, 0).
    butterContent->setPosition(butterSize.width / 2, butterSize.height / 2);

    // The bread is taken from its plate, which itself is never held.
    ItemDef plate = docked("HC1_bowl.png");
    plate.exitSide = kParkSide;
    plate.raiseWhileHeld = false;
    plate.dropZone = rectS(243.231674f, 400.184021f, 50, 50);
    plate.build = [this](bw::Sprite* sprite) {
        sprite->setOpacity(kUsed);
        breadItem = bw::Sprite::create("CT_screen3_bread.png");
        breadItem->setPosition(at(kDock));
        breadItem->setScale(scaleMin);
        // Added to the layer rather than to the plate, so that it can glide to the pan while the
        // plate stays behind.
        addChild(breadItem, 15);
        CommonExitEffect(breadItem, kParkSide);
    };
    plate.use = CustomDrop{[this](int) { layBread(); }};
    queue.item(queue.addItem(plate)).carried = breadItem;

    ItemDef lid = docked("CT_screen3_non_stick_lid.png");
    lid_ = defaultLidCoverDef();
    // Set before lidCover gets the definition; the toast layer starts transparent and is brought
    // to full opacity here.
    lid_.fades = {LayerFade{panToast, 255, 1.2f, 0.5f}};
    lid.use = lidCover(*this, lid_);
    queue.addItem(lid);
}

void Level4_2::layBread() {
    // Marked at the drop itself, before the glide, not when the bread arrives.
    items[kBreadPlate]->setOpacity(kUsed);
    breadItem->runAction(bw::Sequence::create(
        bw::MoveTo::create(kBreadGlideSeconds, panBread->getPosition()), call([this] {
            breadItem->setVisible(false);
            DelayParticle(1, this, panSprite->getPosition());
            panBread->setVisible(true);
            // Called at the end of the 0.5 s glide, so counted from the drop the lid comes in at
            // 1.7 s and is pointed at at 3.2 s.
            queue()->advance(kAfterBread);
        }),
        nullptr));
}
