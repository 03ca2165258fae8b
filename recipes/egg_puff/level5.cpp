/*
 * Describes a pan-cooking step as data: a stove, a stack of pan layers and a queue of items that
 * name the layers they bring up. addSprites builds the layers and the praise node first, because
 * the items take pointers to them. The order of the addItem and addPanItem calls is the order of
 * play. Two callbacks carry control on later: the stir's continuation brings in the coriander
 * leaves, and the leaves' own callback sends the bowl away and frees the knob. They hold
 * references to the queue and the stove, so both objects must outlive them.
 */
#include "recipes/egg_puff/level5.h"

#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/bowl_drop.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/pan_items.h"
#include "recipes/mechanics/stove.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/timeline.h"
#include "recipes/mechanics/voice_table.h"

namespace {

// Clips stand in the order in which addSprites queues the items: oil first, the stir eleventh, the
// coriander leaves twelfth. Moving an item in the queue means moving its clip here too.
constexpr const char* kVoices[] = {
    "add oil in pan.mp3",      "add butter.mp3",       "add cumin seed.mp3", "add chopped onion.mp3",
    "add tomato.mp3",          "add chilli powder.mp3", "add coriander powder.mp3", "add salt.mp3",
    "add ginger-garlic paste.mp3", "add water.mp3",    "mix it well.mp3",    "add coriander leaves.mp3",
};

constexpr const char* kSmallBowl = "SP2_small_bowl.png";
constexpr const char* kTipBowl = "CT_bowl2.png";

const ShakerRow kCumin{"cumin_seed_1.png", "cumin_seed_2.png", "cumin_seed_3.png", "Imgcuminn_1Particla.png",
                       atS(240.236633f, 572.89978f), atT(349.990143f, 654.83075f), atT(415.881683f, 700.728943f)};
const TipRow kOnion{"CT_bowl2_onion.png", "Levle2_2cf_onion_p.png", 20, kTipBowl};
const TipRow kTomato{"CT_bowl2_tomato.png", "TomatoPartical.png", 20, kTipBowl};
// Chilli and coriander powder share their positions. Against the cumin row, the first atT point is
// 40 further in x and 40 less in y (349.99, 654.83 becomes 389.99, 614.83), and the second is 40
// further in x and 24 less in y.
const ShakerRow kChilliPowder{"chilli_powder_1.png", "chilli_powder_2.png", "chilli_powder_3.png",
                              "particle_peprika.png", atS(240.236633f, 572.89978f), atT(389.990143f, 614.83075f),
                              atT(455.881683f, 676.728943f)};
const ShakerRow kCorianderPowder{"coriander_powder_1.png", "coriander_powder_2.png", "coriander_powder_3.png",
                                 "Imgcoriander_1Partical.png", atS(240.236633f, 572.89978f),
                                 atT(389.990143f, 614.83075f), atT(455.881683f, 676.728943f)};
// Left wholly to ShakerRow's own default values. A const object with no initializer compiles only
// while that type gives its members defaults.
const ShakerRow kSalt;
const TipRow kCorianderLeaves{"CT_bowl2_coriander.png", "ImgPatiPartical.png", 80, kSmallBowl,
                              {112.423294f, 1.53418f}};

}  // namespace

StepSetup Level5::stepSetup() const {
    StepSetup s = stoveSideSetup();
    s.choiseLevel = 5;
    s.banner = BannerCall::kShow;
    return s;
}

const char* Level5::vocalClip(int number) const {
    return clipOf(kVoices, number);
}

void Level5::nextRoute() { ScreenManager::onKiv_level5_1(); }

// The start state has to suit the item that brings the layer up: the butter lump and the paste,
// which are handed to bowl drops, start hidden; oil, liquid butter and water start at scale zero;
// the others start transparent.
void Level5::addPanLayers() {
    // The layers stand still in this pan (no simmer bob).
    auto layer = [this](const char* image, PanLayerStart start) { return addPanLayer(image, start, false); };
    panOil = layer("BE1_pan_oil.png", PanLayerStart::kScaleZero);
    panButterLiquid = layer("CT_screen3_butter_liquid.png", PanLayerStart::kScaleZero);
    panButter = layer("CT_screen3_butter.png", PanLayerStart::kHidden);
    panCumin = layer("EP_screen1_cumin_seed.png", PanLayerStart::kTransparent);
    panOnion = layer("EP_screen1_onion.png", PanLayerStart::kTransparent);
    panTomato = layer("EP_screen1_tomato.png", PanLayerStart::kTransparent);
    panChilliPowder = layer("EP_screen1_chilli.png", PanLayerStart::kTransparent);
    panCorianderPowder = layer("EP_screen1_coriander_powder.png", PanLayerStart::kTransparent);
    panSalt = layer("EP_screen1_salt.png", PanLayerStart::kTransparent);
    panPaste = layer("EP_screen1_paste.png", PanLayerStart::kHidden);
    panWater = layer("EP_screen1_water.png", PanLayerStart::kScaleZero);
    panReady = layer("EP_screen1_ready_image.png", PanLayerStart::kTransparent);
    panReadyLeaves = layer("EP_screen1_ready_image1.png", PanLayerStart::kTransparent);
}

void Level5::addSprites() {
    Stove& stove = addStove(defaultStoveDef());
    addPanLayers();
    addFryParticle();
    // An empty node that serves as a position. It is made before the onion, tomato and coriander
    // leaves, because their tip items take this pointer as they are built.
    tipPraiseSpot_ = bw::Node::create();
    tipPraiseSpot_->setPosition(S(370.02301f, 406.174164f));
    addChild(tipPraiseSpot_);

    QueueDef queueDef = defaultQueueDef();
    queueDef.oneTakePerTouch = true;
    // A miss sends the item back to where it stood, stops no sound, and a
    // grab hides the pointer.
    queueDef.homeBeforeGrabJump = true;
    queueDef.releaseStopsSounds = false;
    queueDef.grabHidesPointer = true;
    IngredientQueue& queue = addQueue(queueDef);

    OilPourDef pour = defaultOilPourDef();
    pour.panLayer = panOil;
    pour.praise = PraiseAt::kStove;
    queue.addItem(oilBottleItem(pour));
    addOilPourAnim();

    // One item drives two pan layers here: the lump is given as the layer that melts and the
    // liquid as the one that spreads, so both must come from addPanLayers before this point.
    BowlDropDef butter = defaultBowlDropDef();
    butter.meltingLayer = panButter;
    butter.spreadingLayer = panButterLiquid;
    butterContent = queue.contentOf(queue.addItem(dropBowlItem(*this, "CT_screen3_butter.png", butter)));

    addPanItem(queue, shakerItem(kCumin, panCumin), cuminParticle);
    addPanItem(queue, tipItem(kOnion, panOnion, tipPraiseSpot_), onionContent, onionParticle);
    addPanItem(queue, tipItem(kTomato, panTomato, tipPraiseSpot_), tomatoContent, tomatoParticle);
    addPanItem(queue, shakerItem(kChilliPowder, panChilliPowder), chilliPowderParticle);
    addPanItem(queue, shakerItem(kCorianderPowder, panCorianderPowder), corianderPowderParticle);
    addPanItem(queue, shakerItem(kSalt, panSalt), saltParticle);

    BowlDropDef paste = defaultBowlDropDef();
    paste.shownLayers = {panPaste};
    paste.queueDelay = 0.5f;
    pasteContent = queue.contentOf(queue.addItem(dropBowlItem(*this, "CT_bowl2_garlic_paste.png", paste)));

    // No pointer while the jug is held.
    ItemDef jug = waterJugItem(panWater);
    jug.pointWhileHeld = false;
    addPanItem(queue, jug, waterParticle);
    // Queued between the water and the leaves, which makes the stir item 11: it needs the earlier
    // ingredients in the pan, and the leaves then go onto the cooked filling.
    addStir(queue);

    // The coriander leaves: input stays on through their pour; then the
    // bowl leaves and the knob is offered for the switch-off.
    addPanItem(queue, tipItem(kCorianderLeaves, panReadyLeaves, tipPraiseSpot_), corianderContent,
               corianderParticle);
    // Items count from 1, so with twelve queued count() gives the leaves. The reference is taken
    // after the final add, so no later insertion can move the item under it. An item queued after
    // the leaves would become the one changed here, and std::get throws if that item is not a bowl
    // tip.
    ItemDef& last = queue.item(queue.count());
    last.inputOffAtDrop = false;
    last.pointWhileHeld = false;
    std::get<BowlTipDef>(last.use).then = [this, &stove, &queue] {
        // The index, the bowl and the exit side are read now and copied into the timer, because
        // itemIndex is shared by the step and could differ by the time the timer fires. Both
        // delays count from this moment: the bowl starts to leave at 0.7 s and the knob is freed
        // at 1.2 s, half a second later.
        const int used = itemIndex;
        bw::Sprite* bowl = items[static_cast<std::size_t>(used)];
        const int side = queue.item(used).exitSide;
        after(this, 0.7f, [bowl, side] { CommonExitWithEffect(bowl, side); });
        after(this, 1.2f, [&stove] { stove.freeKnob(); });
    };
}

void Level5::addStir(IngredientQueue& queue) {
    // Every layer but the butter lump turns with each move; the separate
    // layers fade into the cooked filling, all of them cleared at the end.
    StirDef stir = defaultStirDef();
    stir.kind = StirDef::Kind::kCrossFade;
    stir.resultLayer = panReady;
    // Ten ingredient layers fade here, and the same ten plus panReady turn below. A new ingredient
    // layer has to go into both lists, or it would stand still during the stir and stay unfaded.
    // panReadyLeaves is in neither, since its item comes after the stir.
    stir.fadingLayers = {panOil,          panButterLiquid,    panCumin, panOnion, panTomato,
                         panChilliPowder, panCorianderPowder, panSalt,  panPaste, panWater};
    stir.fadeFloor = 10;
    stir.turningLayers = {panReady,        panOil,          panButterLiquid,    panCumin, panOnion, panTomato,
                          panChilliPowder, panCorianderPowder, panSalt,         panPaste, panWater};
    stir.resetCount = false;
    stir.continuation = [&queue] { queue.bringNext(0, 1.4f); };

    queue.addItem(stirToolItem(stir));
}
