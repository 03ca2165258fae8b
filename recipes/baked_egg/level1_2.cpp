#include "recipes/baked_egg/level1_2.h"

#include "common/screen_manager.h"
#include "recipes/mechanics/oven.h"
#include "recipes/mechanics/step_setups.h"

StepSetup Level1_2::stepSetup() const {
    StepSetup s = ovenSideSetup();
    s.banner = BannerCall::kShow;
    s.interstitial = InterstitialCall::kFirst;
    return s;
}

// The oven's defaults are this step's: the baking pot, baked into the
// baked egg, and "bake egg in oven.mp3" with the first hint.
void Level1_2::addSprites() { addOven(defaultOvenDef()); }

void Level1_2::nextRoute() { ScreenManager::onLastScreen(); }
