/*
 * Sets up a step in which oil, vegetables, seasonings and sprouts go into a pan one after another
 * and are then stirred. addSprites() builds the stove, the pan layers and a queue of ten items;
 * the items are handed pointers to the layers, so the layers must exist first. Lighting the stove
 * starts the queue, the last item is the stir, and its end frees the knob so that the stove can be
 * put out. The order in which items are added also has to match the voice table.
 */
#include "recipes/omelette_sprout_roll/level2.h"

#include "common/screen_manager.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/pan_items.h"
#include "recipes/mechanics/step_setups.h"
#include "recipes/mechanics/stove.h"
#include "recipes/mechanics/voice_table.h"

namespace {

// No values given: garlic uses the row's defaults, as salt does below.
const TipRow kGarlic;
const TipRow kOnion{"BE1_plate_onion.png", "OnionParticl.png", 80};
const TipRow kCapsicum{"BE1_plate_capsicum.png", "Capcicumparticl.png", 80};
const TipRow kSprouts{"SP1_plate_sprout.png", "sprout_1.png", 50, "BE1_plate.png", {148.253769f, 7.97998f},
                      atS(242.233337f, 385.208679f)};

const ShakerRow kSalt;
// The pepper has no shaking image of its own and shakes with the herbs'
// one; on its way home it shows its own held image.
const ShakerRow kPepper{"pepper_1.png", "pepper_2.png", "mix_herbs_3.png", "particle_peeper.png",
                        atS(160.368057f, 484.046021f), atT(309.990143f, 644.83075f), atT(350.881683f, 710.728943f)};
const ShakerRow kHerbs{"mix_herbs_1.png", "mix_herbs_2.png", "mix_herbs_3.png", "Imgcuminn_1Particla.png",
                       atS(280.170898f, 432.13147f), atT(389.990143f, 614.83075f), atT(455.881683f, 676.728943f), 1};
const ShakerRow kChilliFlakes{"chilli_flakes1.png", "chilli_flakes2.png", "chilli_flakes3.png",
                              "particle_peprika.png", atS(280.170898f, 432.13147f), atT(389.990143f, 614.83075f),
                              atT(455.881683f, 676.728943f), 1};

// Same order as the items in addSprites(): oil is number 1, garlic 2, the sprouts 9 and the stir
// 10. Inserting or moving an item means changing this list too.
const char* const kVoices[] = {"add oil in pan.mp3",    "add garlic.mp3",      "add onion.mp3",
                               "add capsicum.mp3",      "add salt.mp3",        "add pepper.mp3",
                               "add mix herbs.mp3",     "add chilli flakes.mp3", "add sprout beans.mp3",
                               "mix it well.mp3"};

}  // namespace

StepSetup Level2::stepSetup() const {
    StepSetup s = stoveSideSetup();
    s.choiseLevel = 2;
    s.banner = BannerCall::kShow;
    return s;
}

const char* Level2::vocalClip(int number) const {
    return clipOf(kVoices, number);
}

void Level2::nextRoute() { ScreenManager::onKiv_level2_1(); }

void Level2::addSprites() {
    StoveDef stoveDef = defaultStoveDef();
    // A grab of the knob stays armed across its release.
    stoveDef.releaseDisarmsKnob = false;
    Stove& stove = addStove(stoveDef);
    panOil = addPanLayer("BE1_pan_oil.png", PanLayerStart::kScaleZero);
    panOnion = addPanLayer("BE1_pan_onion.png", PanLayerStart::kTransparent);
    panGarlic = addPanLayer("BE1_pan_garlic.png", PanLayerStart::kTransparent);
    panCapsicum = addPanLayer("BE1_pan_capsicum.png", PanLayerStart::kTransparent);
    panSalt = addPanLayer("BE1_pan_salt.png", PanLayerStart::kTransparent);
    panPepper = addPanLayer("BE1_pan_pepper.png", PanLayerStart::kTransparent);
    panHerbs = addPanLayer("SP1_pan_herbs.png", PanLayerStart::kTransparent);
    panChilliFlakes = addPanLayer("SP1_pan_chilli_flakes.png", PanLayerStart::kTransparent);
    panSprout = addPanLayer("SP1_pan_sprout.png", PanLayerStart::kTransparent);
    addFryParticle();

    QueueDef queueDef = defaultQueueDef();
    queueDef.releaseStopsSounds = false;
    IngredientQueue& queue = addQueue(queueDef);

    // The items stay where they are at the grab and follow from the first move.
    auto fromFirstMove = [](ItemDef def) {
        def.toFingerAtGrab = false;
        return def;
    };

    OilPourDef pour = defaultOilPourDef();
    pour.panLayer = panOil;
    queue.addItem(fromFirstMove(oilBottleItem(pour)));
    addOilPourAnim();

    addPanItem(queue, fromFirstMove(tipItem(kGarlic, panGarlic)), garlicContent, garlicParticle);
    addPanItem(queue, fromFirstMove(tipItem(kOnion, panOnion)), onionContent, onionParticle);
    addPanItem(queue, fromFirstMove(tipItem(kCapsicum, panCapsicum)), capsicumContent, capsicumParticle);
    addPanItem(queue, fromFirstMove(shakerItem(kSalt, panSalt)), saltParticle);
    addPanItem(queue, fromFirstMove(shakerItem(kPepper, panPepper)), pepperParticle);
    addPanItem(queue, fromFirstMove(shakerItem(kHerbs, panHerbs)), herbsParticle);
    addPanItem(queue, fromFirstMove(shakerItem(kChilliFlakes, panChilliFlakes)), chilliFlakesParticle);
    addPanItem(queue, fromFirstMove(tipItem(kSprouts, panSprout)), sproutContent, sproutParticle);

    // The stir: three looks of the mixture, then the stove may be put out.
    StirDef stir = defaultStirDef();
    // The list takes the pointers as they are now, so all nine layers have to be created above.
    stir.turningLayers = {panOil, panOnion, panGarlic, panCapsicum, panSalt,
                          panPepper, panHerbs, panChilliFlakes, panSprout};
    // With the default 9 degrees the mixture makes a full turn in 40 strokes, and stands still
    // while the spatula is off the counting area.
    stir.turnOnStrokesOnly = true;
    stir.onStroke = [this](int) {
        // The oil thins out a little with every stroke.
        if (panOil->getOpacity() > 1) panOil->setOpacity(static_cast<std::uint8_t>(panOil->getOpacity() - 0.02));
    };
    stir.thresholds = {
        {50,
         [this] {
             // From here the sprout layer's picture stands for the whole mixture, so the separate
             // ingredients go; the oil stays until stroke 100.
             for (bw::Sprite* layer : {panOnion, panGarlic, panCapsicum, panSalt, panPepper, panHerbs, panChilliFlakes}) {
                 layer->setOpacity(0);
             }
             panSprout->setTexture("SP1_pan_ani2.png");
         }},
        {100,
         [this] {
             panOil->setOpacity(0);
             panSprout->setTexture("SP1_pan_ani3.png");
         }},
        {150, [this] { panSprout->setTexture("SP1_pan_ani4.png"); }},
    };
    stir.resetCount = false;
    // Takes the place of bringing in a next item, as the stir is the last one. With the default
    // delays it comes 2 s after stroke 150, and the swipe hint 1.5 s later, at 3.5 s, when the 3 s
    // without input are over.
    stir.continuation = [&stove] { stove.freeKnob(); };
    queue.addItem(fromFirstMove(stirToolItem(stir)));
}
