#include "recipes/baked_egg/level1_2.h"

#include "common/screen_manager.h"
#include "recipes/mechanics/oven.h"

StepSetup Level1_2::stepSetup() const {
    StepSetup s;
    s.background = "scene_bg2.png";
    s.table = "scene_bg1.png";
    s.tableHeight = 328.302338f;
    s.yOffsetFactor = 328.302338f;
    s.banner = BannerCall::kShow;
    s.interstitial = InterstitialCall::kFirst;
    return s;
}

// The oven's defaults are this step's: the baking pot, baked into the
// baked egg, and "bake egg in oven.mp3" with the first hint.
void Level1_2::addSprites() { addOven(defaultOvenDef()); }

void Level1_2::nextRoute() { ScreenManager::onLastScreen(); }
