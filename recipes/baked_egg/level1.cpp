/*
 * Builds the frying scene once and leaves the play to the stove and the ingredient queue.
 * addSprites creates the pan layers first, because the item definitions take their pointers, and
 * then queues the items in the order of cooking. As the stirring count rises, callbacks merge the
 * many pan layers into fewer: the first stir leaves the tomato layer to show the mixture, the
 * second passes that part to the water layer. The last stir hands control back to the stove.
 */
#include "recipes/baked_egg/level1.h"

#include <algorithm>

#include "common/screen_manager.h"
#include "engine/actions/fade.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/pan_items.h"
#include "recipes/mechanics/stove.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/voice_table.h"

namespace {

// The clips follow the order in which addSprites queues the items; the ninth and the twelfth
// belong to the two stirs. An item added or moved there needs its clip moved here too.
constexpr const char* kVoices[] = {
    "add oil in pan.mp3", "add garlic.mp3", "add onion.mp3",     "add capsicum.mp3",
    "add tomatoes.mp3",   "add salt.mp3",   "add mix herbs.mp3", "add chilli powder.mp3",
    "mix it well.mp3",    "add tomato pure.mp3", "add water.mp3", "mix it well.mp3",
};

// Garlic takes the default values of TipRow, as salt below takes those of ShakerRow; the other
// rows give their own images.
const TipRow kGarlic;
const TipRow kOnion{"BE1_plate_onion.png", "OnionParticl.png", 80};
const TipRow kCapsicum{"BE1_plate_capsicum.png", "Capcicumparticl.png", 80};
const TipRow kTomato{"BE1_plate_tomato.png", "TomatoPartical.png", 80};

const ShakerRow kSalt;
const ShakerRow kHerbs{"mix_herbs_1.png", "mix_herbs_2.png", "mix_herbs_3.png", "Imgcuminn_1Particla.png",
                       atS(160.368057f, 484.046021f), atT(309.990143f, 644.83075f), atT(350.881683f, 710.728943f)};
const ShakerRow kChilli{"chilli_powder_1.png", "chilli_powder_2.png", "chilli_powder_3.png", "particle_peprika.png",
                        atS(280.170898f, 432.13147f), atT(389.990143f, 614.83075f), atT(455.881683f, 676.728943f), 1};

// The oil layer darkens by this much at each threshold of the first stir.
constexpr int kOilDarkening = 30;

}  // namespace

StepSetup Level1::stepSetup() const {
    StepSetup s = stoveSideSetup();
    s.choiseLevel = 1;
    s.banner = BannerCall::kShow;
    s.touchPointLog = PointLogFormat::kVec2Scaled;
    return s;
}

const char* Level1::vocalClip(int number) const {
    return clipOf(kVoices, number);
}

void Level1::nextRoute() { ScreenManager::onKiv_level1_1(); }

void Level1::addPanLayers() {
    // Oil, puree and water start at zero scale, while the solid ingredients start at full size but
    // transparent.
    panOil = addPanLayer("BE1_pan_oil.png", PanLayerStart::kScaleZero);
    panOnion = addPanLayer("BE1_pan_onion.png", PanLayerStart::kTransparent);
    panGarlic = addPanLayer("BE1_pan_garlic.png", PanLayerStart::kTransparent);
    panCapsicum = addPanLayer("BE1_pan_capsicum.png", PanLayerStart::kTransparent);
    panTomato = addPanLayer("BE1_pan_tomato.png", PanLayerStart::kTransparent);
    panSalt = addPanLayer("BE1_pan_salt.png", PanLayerStart::kTransparent);
    panPepper = addPanLayer("BE1_pan_pepper.png", PanLayerStart::kTransparent);
    panChilli = addPanLayer("BE1_pan_chilli_powder.png", PanLayerStart::kTransparent);
    panPuree = addPanLayer("BE1_pan_tomato_puree.png", PanLayerStart::kScaleZero);
    panWater = addPanLayer("BE1_pan_water.png", PanLayerStart::kScaleZero);
}

void Level1::addSprites() {
    Stove& stove = addStove(defaultStoveDef());
    addPanLayers();
    addFryParticle();
    IngredientQueue& queue = addQueue(defaultQueueDef());

    OilPourDef pour = defaultOilPourDef();
    // The layer has to be set before oilBottleItem builds the item from this definition.
    pour.panLayer = panOil;
    queue.addItem(oilBottleItem(pour));
    addOilPourAnim();

    addPanItem(queue, tipItem(kGarlic, panGarlic), garlicContent, garlicParticle);
    addPanItem(queue, tipItem(kOnion, panOnion), onionContent, onionParticle);
    addPanItem(queue, tipItem(kCapsicum, panCapsicum), capsicumContent, capsicumParticle);
    addPanItem(queue, tipItem(kTomato, panTomato), tomatoContent, tomatoParticle);
    addPanItem(queue, shakerItem(kSalt, panSalt), saltParticle);
    addPanItem(queue, shakerItem(kHerbs, panPepper), herbsParticle);
    addPanItem(queue, shakerItem(kChilli, panChilli), chilliParticle);

    addFirstStir(queue);
    addPureeBowl(queue);
    addPanItem(queue, waterJugItem(panWater), waterParticle);
    addSecondStir(queue, stove);
}

void Level1::addFirstStir(IngredientQueue& queue) {
    // The oil darkens a little at each threshold.
    auto darkenOil = [this] {
        // The clamp matters because the result is cast to an unsigned byte: from 20, a plain
        // subtraction gives -10, which would wrap to 246 and make the oil nearly opaque. Starting
        // at 255, three finished fades give 225, 195 and 165.
        const int opacity = std::max(0, int(panOil->getOpacity()) - kOilDarkening);
        panOil->runAction(bw::FadeTo::create(0.2f, static_cast<std::uint8_t>(opacity)));
    };
    StirDef stir = defaultStirDef();
    // The oil layer is left out, so it darkens under the stir without being turned.
    stir.turningLayers = {panOnion, panGarlic, panCapsicum, panSalt, panPepper, panTomato, panChilli};
    // The callback below needs the spatula's index before the item exists, so it is worked out in
    // advance. Oil, four plates and three shakers make 8 items, and the spatula becomes number 9.
    // Anything queued between this line and the addItem call at the end would make the index
    // wrong.
    const int spatula = queue.count() + 1;
    stir.thresholds = {
        {100,
         [this, darkenOil, spatula] {
             darkenOil();
             // Six layers vanish in the same call that gives the tomato layer its mixed picture,
             // so the separate ingredients and the mixture never show together.
             for (bw::Sprite* layer : {panOnion, panGarlic, panCapsicum, panSalt, panPepper, panChilli})
                 layer->setOpacity(0);
             panTomato->setTexture("BE1_pan_ani1.png");
             items[static_cast<std::size_t>(spatula)]->setPositionX(364.032867f * scaleX + 10);
         }},
        {150,
         [this, darkenOil] {
             darkenOil();
             panTomato->setTexture("BE1_pan_ani2.png");
         }},
        {200,
         [this, darkenOil] {
             darkenOil();
             panTomato->setTexture("BE1_pan_ani3.png");
         }},
    };
    queue.addItem(stirToolItem(stir));
}

void Level1::addPureeBowl(IngredientQueue& queue) {
    ItemDef item = defaultItemDef();
    item.image = "HC2_small_bowl.png";
    // The bowl is queued before its use is known: the puree must hang on the bowl's sprite, which
    // exists only after addItem. The finished pour is stored in the queued item at the end.
    const int index = queue.addItem(item);
    pureeContent = bw::Sprite::create("BE1_tomato_puree.png");
    // The anchor at the bottom centre keeps the puree's base in place if its height is scaled.
    pureeContent->setAnchorPoint(bw::Vec2(0.5f, 0));
    pureeContent->setPosition(106.50159f, 24.636353f);
    items[static_cast<std::size_t>(index)]->addChild(pureeContent, 1);
    pureePourAnim = addPourAnim({"tomato_ani1.png", "tomato_ani2.png"}, atS(242.233337f, 497.024658f), 20);

    LiquidPourDef pour = defaultLiquidPourDef();
    pour.panLayer = panPuree;
    pour.streamAnim = pureePourAnim;
    pour.content = pureeContent;
    queue.item(index).use = pour;
}

void Level1::addSecondStir(IngredientQueue& queue, Stove& stove) {
    StirDef stir = defaultStirDef();
    // Of the ingredients, only the tomato layer is still visible after the first stir; the two
    // liquids poured since then join it.
    stir.turningLayers = {panTomato, panPuree, panWater};
    stir.turnOnStrokesOnly = true;
    // These thresholds lie below the 200 that ends the first stir, so they depend on the count
    // having started again.
    stir.thresholds = {
        {50,
         [this] {
             panPuree->setOpacity(0);
             panTomato->setOpacity(0);
             panWater->setTexture("BE1_pan_ani4.png");
         }},
        {100, [this] { panWater->setTexture("BE1_pan_ani5.png"); }},
        {150, [this] { panWater->setTexture("BE1_pan_ani6.png"); }},
    };
    // No stir follows: the count stays, and the knob is offered for the
    // switch-off.
    stir.resetCount = false;
    // The capture refers to the Stove itself, not to the parameter, so it stays valid after this
    // method returns for as long as the stove exists.
    stir.continuation = [&stove] { stove.freeKnob(); };
    queue.addItem(stirToolItem(stir));
}
