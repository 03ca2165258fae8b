/*
 * Builds one cooking step by filling a queue with items, each tied to the pan layers it changes.
 * addSprites() sets the order: the stove, the pan layers and the praise node come first because
 * later definitions copy their pointers, and the queue must exist before items are added to it.
 * The items then run from the oil bottle to the last stir, and callbacks stored in them change the
 * pan and bring on what follows. The sprite members are shared by these callbacks, so they must
 * stay valid as long as the step runs.
 */
#include "recipes/masala_egg_curry/level6.h"

#include <cstdio>

#include "common/screen_manager.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/sprite.h"
#include "recipes/masala_egg_curry/spoon_tap.h"
#include "recipes/mechanics/bowl_drop.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/pan_items.h"
#include "recipes/mechanics/stove.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/voice_table.h"

namespace {

const TipRow kOnion{"CT_bowl2_onion.png", "Levle2_2cf_onion_p.png", 20, "CT_bowl2.png"};
const TipRow kChoppedChilli{"CT_bowl_chopped_chilli.png", "capcicum1particla.png", 20, "CT_bowl2.png"};
const TipRow kTomato{"CT_bowl2_tomato.png", "TomatoPartical.png", 20, "CT_bowl2.png"};
const TipRow kCoriander{"CT_bowl2_coriander.png", "ImgPatiPartical.png", 80, "SP2_small_bowl.png",
                        {112.423294f, 1.53418f}};

const ShakerRow kTurmeric{"turmeric_powder_1.png", "turmeric_powder_2.png", "turmeric_powder_3.png",
                          "turmeric_dot.png", atS(240.236633f, 572.89978f), atT(389.990143f, 614.83075f),
                          atT(455.881683f, 676.728943f)};
const ShakerRow kChilliPowder{"chilli_powder_1.png", "chilli_powder_2.png", "chilli_powder_3.png",
                              "particle_peprika.png", atS(240.236633f, 572.89978f), atT(389.990143f, 614.83075f),
                              atT(455.881683f, 676.728943f)};
// The salt gives no values of its own and relies on the defaults of ShakerRow, unlike the two
// shakers above.
const ShakerRow kSalt;

// Where the eggs sit in their bowl (local, unscaled).
const bw::Vec2 kBowlEggAt[Level6::kEggs] = {{106.333496f, 107.336792f}, {105.333496f, 159.336792f},
                                            {159.333496f, 114.336792f}, {40.333496f, 113.336792f},
                                            {96.333496f, 56.336792f}};

// The clips stand in the order in which the items are added below. The null keeps the lid's place,
// the twelfth, so that the last clip lines up with the spoon, the thirteenth item. The second
// stirring tool has no entry, so adding or moving an item means changing this table too.
const char* const kVoices[] = {
    "add oil in pan.mp3",        "add chopped onion.mp3",  "add ginger-garlic paste.mp3",
    "add turmeric powder.mp3",   "add chilli powder.mp3",  "add chopped chilli.mp3",
    "add chopped tomato.mp3",    "add salt.mp3",           "add coriander leaves.mp3",
    "mix it well.mp3",           "add boiled egg and cooked it.mp3",
    nullptr,  // the lid comes in unannounced
    "mix it well.mp3",
};

// Starts from the shared defaults, so a caller sets just the fields in which its item differs.
ItemDef itemOf(const std::string& image) {
    ItemDef def = defaultItemDef();
    def.image = image;
    return def;
}

}  // namespace

StepSetup Level6::stepSetup() const {
    StepSetup s = stoveSideSetup();
    s.banner = BannerCall::kShow;
    s.choiseLevel = 6;
    s.tempPointLog = PointLogFormat::kTempPoint;
    return s;
}

const char* Level6::vocalClip(int number) const {
    return clipOf(kVoices, number);
}

void Level6::nextRoute() { ScreenManager::onLastScreen(); }

void Level6::addSprites() {
    addStove(defaultStoveDef());
    addPanLayers();
    addFryParticle();
    // A bare node that draws nothing and only marks a position. The tipped bowls receive its
    // pointer in addBase(), so it has to be made before that call.
    bowlPraiseSpot_ = bw::Node::create();
    bowlPraiseSpot_->setPosition(S(370.02301f, 406.174164f));
    addChild(bowlPraiseSpot_);
    QueueDef queueDef = defaultQueueDef();
    queueDef.oneTakePerTouch = true;
    queueDef.homeBeforeGrabJump = true;
    queueDef.grabHidesPointer = true;
    // A spatula let go keeps its stirring image, a shaker its held one.
    queueDef.returnRestoresImage = false;
    addQueue(queueDef);
    addBase();
    addEggsAndLid();
    addSpoonAndStir();
    addTapHintHandAt(atS(356, 716));
}

void Level6::addPanLayers() {
    // The pan layers stand still (no simmer bob).
    auto layer = [this](const std::string& image) { return addPanLayer(image, PanLayerStart::kTransparent, false); };
    // The start state must fit the way a layer is revealed later. The paste and the eggs are
    // switched on with setVisible, so they start hidden; the curry is faded in under the lid, so
    // it starts transparent. Making a transparent layer visible would still show nothing.
    auto hidden = [this](const std::string& image) { return addPanLayer(image, PanLayerStart::kHidden, false); };
    panOil = addPanLayer("BE1_pan_oil.png", PanLayerStart::kScaleZero, false);
    panOnion = layer("EP_screen1_onion.png");
    panCurry = layer("ME_screen1_ani3.png");
    panPaste = hidden("EP_screen1_paste.png");
    panTurmeric = layer("ME_screen1_tumeric.png");
    panChoppedChilli = layer("ME_screen1_chopped_chilli.png");
    panChilliPowder = layer("ME_screen1_chilli.png");
    panTomato = layer("EP_screen1_tomato.png");
    panSalt = layer("ME_screen1_salt.png");
    panCoriander = layer("ME_screen1_coriander.png");
    for (int i = 0; i < kEggs; ++i) {
        char image[32];
        // The array counts from 0 and the images from 1, so panEggs[0] gets "ME_screen1_egg1.png".
        // That name takes 20 bytes with its terminator, well within the buffer.
        std::snprintf(image, sizeof image, "ME_screen1_egg%d.png", i + 1);
        panEggs[i] = hidden(image);
    }
    panEggMix = hidden("ME_screen1_egg_ani1.png");
}

void Level6::addBase() {
    IngredientQueue& queue = *this->queue();

    OilPourDef pour = defaultOilPourDef();
    pour.panLayer = panOil;
    pour.praise = PraiseAt::kStove;
    queue.addItem(oilBottleItem(pour));
    addOilPourAnim();

    addPanItem(queue, tipItem(kOnion, panOnion, bowlPraiseSpot_), onionContent, onionParticle);

    // The paste slides out of its bowl and shows in the pan at once.
    BowlDropDef pasteDrop = defaultBowlDropDef();
    pasteDrop.shownLayers = {panPaste};
    // The default slide also lasts 0.5 s, so the bowl starts for home at about the moment the
    // paste vanishes from it, roughly 1 s after the drop with the default glide.
    pasteDrop.queueDelay = 0.5f;
    pasteContent = queue.contentOf(queue.addItem(dropBowlItem(*this, "CT_bowl2_garlic_paste.png", pasteDrop)));

    addPanItem(queue, shakerItem(kTurmeric, panTurmeric), turmericParticle);
    addPanItem(queue, shakerItem(kChilliPowder, panChilliPowder), chilliPowderParticle);
    addPanItem(queue, tipItem(kChoppedChilli, panChoppedChilli, bowlPraiseSpot_), choppedChilliContent,
               choppedChilliParticle);
    addPanItem(queue, tipItem(kTomato, panTomato, bowlPraiseSpot_), tomatoContent, tomatoParticle);
    addPanItem(queue, shakerItem(kSalt, panSalt), saltParticle);
    addPanItem(queue, tipItem(kCoriander, panCoriander, bowlPraiseSpot_), corianderContent, corianderParticle);

    // The first stir: the layers turn, at 50 strokes they merge into the
    // masala, at 150 the stir ends and the egg bowl comes.
    StirDef stir = defaultStirDef();
    stir.turningLayers = {panOil,           panOnion, panPaste, panTurmeric, panChoppedChilli,
                          panChilliPowder, panTomato, panSalt,  panCoriander};
    stir.turnOnStrokesOnly = true;
    stir.thresholds = {
        {50,
         [this] {
             // panOnion is left out because it carries the merged picture from here on: it takes
             // the new texture while the eight others turn transparent. Clearing it as well would
             // leave the pan empty until the curry fades in.
             for (bw::Sprite* layer : {panOil, panPaste, panTurmeric, panChoppedChilli, panChilliPowder, panTomato,
                                       panSalt, panCoriander}) {
                 layer->setOpacity(0);
             }
             panOnion->setTexture("ME_screen1_ani2.png");
         }},
        {150, [] {}},
    };
    // queue refers to the step's own queue and not to a local object, so the captured reference
    // still holds when the stir ends long after this method has returned.
    stir.continuation = [&queue] { queue.bringNext(0, 1.5f); };
    queue.addItem(stirToolItem(stir));
}

void Level6::addEggsAndLid() {
    IngredientQueue& queue = *this->queue();

    ItemDef eggBowl = itemOf("CT_bowl2.png");
    eggBowl.dropZone = rectS(243.231674f, 400.184021f, 100, 100);
    // Fills bowlEggs, which the slides below copy. The code relies on addItem() having run this
    // callback by the time it returns; otherwise the slides would hold null content.
    eggBowl.build = [this](bw::Sprite* bowl) {
        for (int i = 0; i < kEggs; ++i) {
            bowlEggs[i] = bw::Sprite::create("ME_screen1_egg.png");
            bowlEggs[i]->setPosition(kBowlEggAt[i]);
            bowl->addChild(bowlEggs[i], 1);
        }
        // The first egg is drawn over the other four, which share order 1.
        bowlEggs[0]->setLocalZOrder(5);
    };
    // The eggs land one after another; the hand-over comes with the last,
    // before its sound, so that every egg is heard.
    BowlDropDef eggDrop = defaultBowlDropDef();
    eggDrop.queueDelay = 0.4f;
    eggDrop.handOverWithLastSlide = true;
    // An empty use for now: the real one needs the egg sprites, which exist only after the item
    // has been added.
    eggBowl.use = CustomDrop{};
    const int eggIndex = queue.addItem(eggBowl);
    for (int i = 0; i < kEggs; ++i) {
        ContentSlide slide;
        slide.content = bowlEggs[i];
        // The eggs start together but fall for 0.2, 0.25, 0.3, 0.35 and 0.4 s, so they land one by
        // one. The last entry must stay the slowest, because the hand-over is tied to the last
        // slide in the list and not to the last one to land.
        slide.seconds = 0.2f + 0.05f * static_cast<float>(i);
        slide.sound = "whoo_came.mp3";
        slide.panLayer = panEggs[i];
        eggDrop.slides.push_back(slide);
    }
    // The definition is copied here, so slides added to eggDrop after this line would have no
    // effect.
    queue.item(eggIndex).use = bowlDrop(*this, eggDrop);

    // The lid: the curry colours in under it, then it leaves to the right
    // and the spoon comes with the tap hand.
    ItemDef lid = itemOf("CT_screen3_non_stick_lid.png");
    lid.home = atS(571, 710);
    lid.pointWhileHeld = false;
    LidCoverDef cover = defaultLidCoverDef();
    // Both fades start when the lid arrives and are over after 2.5 s, before the lid leaves at 4.2
    // s. A longer fade needs a longer thenDelay, or the change would be seen in the open pan.
    cover.fades = {LayerFade{panCurry, 255, 2, 0}, LayerFade{panOnion, 0, 2.5f, 0}};
    cover.then = LidCoverDef::Then::kSlideOut;
    cover.thenDelay = 4.2f;
    cover.exitSide = 2;
    cover.voiceAfterEntry = 1.5f;
    // Reads tapHintHand when it runs, not now, because addSprites() sets up the hand after this
    // method.
    cover.withVoice = [this] { tapHintHand->setVisible(true); };
    lid.use = lidCover(*this, cover);
    queue.addItem(lid);
}

void Level6::addSpoonAndStir() {
    IngredientQueue& queue = *this->queue();

    ItemDef spoon = itemOf("ME_screen1_spoon.png");
    spoon.home = atS(299, 720.88501f);
    spoon.pointWhileHeld = false;
    spoon.pointOnEntry = false;
    // The spoon's position now means a point 80% across and up its image, so the path in
    // runSpoonTap() steers that point. Another anchor would shift the whole path on the screen.
    spoon.build = [](bw::Sprite* sprite) { sprite->setAnchorPoint(bw::Vec2(0.8f, 0.8f)); };
    // Dropping the spoon does nothing; its work starts at the grab, through the onGrab hook set
    // below.
    spoon.use = CustomDrop{[](int) {}};
    const int spoonIndex = queue.addItem(spoon);

    // The second stir: the curry and the coated eggs turn, the eggs fade a
    // little with every stroke; at 150 the curry is done.
    StirDef stir = defaultStirDef();
    stir.turningLayers = {panCurry, panEggMix};
    stir.turnOnStrokesOnly = true;
    stir.onStroke = [this](int) {
        const int opacity = panEggMix->getOpacity();
        // One step down per stroke, so from 255 the eggs are at 105 after 150 strokes, and the
        // threshold then clears them. The check stops the fade at 1, which keeps the value from
        // passing below zero and wrapping round in the unsigned byte.
        if (opacity >= 2) panEggMix->setOpacity(static_cast<std::uint8_t>(opacity - 1));
    };
    stir.thresholds = {{150, [this] {
                            panEggMix->setOpacity(0);
                            panCurry->setTexture("ME_screen1_ready_food.png");
                        }}};
    stir.resetCount = false;
    // Read once and used without a null check later, so addStove() must have run before this
    // method.
    Stove* stove = this->stove();
    stir.continuation = [stove] { stove->freeKnob(); };
    const int spatulaIndex = queue.addItem(stirToolItem(stir));

    SpoonTapDef tapDef;
    tapDef.eggs.assign(panEggs, panEggs + kEggs);
    tapDef.coated = panEggMix;
    tapDef.nextTool = items[static_cast<std::size_t>(spatulaIndex)];
    // Attached only now because tapDef needs the sprite of the stirring tool, which is added after
    // the spoon. The hook keeps its own copy of tapDef, since the local one ends with this method.
    queue.item(spoonIndex).onGrab = [this, tapDef](int index) {
        runSpoonTap(*this, items[static_cast<std::size_t>(index)], tapDef);
    };
}
