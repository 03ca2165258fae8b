#include "recipes/egg_puff/levle5_3.h"

#include "common/screen_manager.h"
#include "recipes/mechanics/oven.h"
#include "recipes/mechanics/step_setups.h"

StepSetup Levle5_3::stepSetup() const {
    StepSetup s = ovenSideSetup();
    s.banner = BannerCall::kShow;
    s.interstitial = InterstitialCall::kFirst;
    s.tempPointLog = PointLogFormat::kTempPoint;
    return s;
}

// The oven with the plate of puffs; the plate comes back out at its own
// scale (scaleMin), and a touch on it stays armed for the swipe after its
// release.
void Levle5_3::addSprites() {
    OvenDef oven = defaultOvenDef();
    oven.dishImage = "EP_screen4_oven_plateUSED.png";
    oven.bakedImage = "EP_screen4_oven_plateDone.png";
    oven.dishHome = atT(350.055878f, 265);
    oven.swipeStart = atS(354.049286f, 245);
    oven.swipeEnd = atS(354.049286f, 658.758484f);
    oven.voice = "bake egg puff in oven.mp3";
    oven.releaseDisarms = false;
    addOven(oven);
}

void Levle5_3::nextRoute() { ScreenManager::onLastScreen(); }
