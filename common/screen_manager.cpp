/*
 * Sends the game from scene to scene. Each named route picks a destination class and two flags,
 * and the shared template then checks for a change under way, sets the inside mark, drops
 * textures, builds the scene and hands it to fadeTo. The check comes first, so a dropped route
 * builds nothing and leaves indexScene alone. The director holds the running scene and the state
 * of the change.
 */
#include "common/screen_manager.h"

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition_fade.h"
#include "frontend/level_select.h"
#include "frontend/loading_screen.h"
#include "frontend/main_screen.h"
#include "recipes/baked_egg/level1.h"
#include "recipes/baked_egg/level1_1.h"
#include "recipes/baked_egg/level1_2.h"
#include "recipes/egg_chilli_toast/level4.h"
#include "recipes/egg_chilli_toast/level4_1.h"
#include "recipes/egg_chilli_toast/level4_2.h"
#include "recipes/honey_chilli_egg/level3.h"
#include "recipes/honey_chilli_egg/level3_1.h"
#include "recipes/honey_chilli_egg/level3_2.h"
#include "recipes/egg_puff/level5.h"
#include "recipes/egg_puff/level5_1.h"
#include "recipes/egg_puff/level5_2.h"
#include "recipes/egg_puff/levle5_3.h"
#include "recipes/omelette_sprout_roll/level2.h"
#include "recipes/omelette_sprout_roll/level2_1.h"
#include "recipes/masala_egg_curry/level6.h"
#include "recipes/omelette_sprout_roll/level2_2.h"
#include "serving/eating_screen.h"

// The loading, title and selection scenes keep cached textures, so moving between them does not
// throw images away.
void ScreenManager::LoadAddToScreen() { route<LoadingScreen>(kKeepTextures, kLeavesSide); }
void ScreenManager::OnMainScreen() { route<MainScreen>(kKeepTextures, kLeavesSide); }
void ScreenManager::onLevelSelect() { route<LevelSelect>(kKeepTextures, kLeavesSide); }
// Entering Level1, Level2, Level3 or Level4 sets indexScene to 1. The other routes leave its value
// as it was.
void ScreenManager::onKiv_level1() { route<Level1>(kDropTextures, kMarksInside); }
void ScreenManager::onKiv_level1_1() { route<Level1_1>(kDropTextures, kLeavesSide); }
void ScreenManager::onKiv_level1_2() { route<Level1_2>(kDropTextures, kLeavesSide); }
void ScreenManager::onKiv_level3() { route<Level3>(kDropTextures, kMarksInside); }
void ScreenManager::onKiv_level3_1() { route<Level3_1>(kDropTextures, kLeavesSide); }
void ScreenManager::onKiv_level3_2() { route<Level3_2>(kDropTextures, kLeavesSide); }
void ScreenManager::onKiv_level5() { route<Level5>(kDropTextures, kLeavesSide); }
void ScreenManager::onKiv_level5_1() { route<Level5_1>(kDropTextures, kLeavesSide); }
void ScreenManager::onKiv_level5_2() { route<Level5_2>(kDropTextures, kLeavesSide); }
void ScreenManager::onKiv_level5_3() { route<Levle5_3>(kDropTextures, kLeavesSide); }

// Both questions are needed: a change can be asked for but not yet begun, or its fade can be
// running already. Either one makes route give up.
bool ScreenManager::routeUnderWay() {
    auto* director = bw::Director::getInstance();
    if (!director->isInTransition() && !director->isSceneChangePending()) return false;
    bw::log("ScreenManager: a scene change is under way; this route is dropped");
    return true;
}

void ScreenManager::onKiv_level2() { route<Level2>(kDropTextures, kMarksInside); }
void ScreenManager::onKiv_level2_1() { route<Level2_1>(kDropTextures, kLeavesSide); }
void ScreenManager::onKiv_level2_2() { route<Level2_2>(kDropTextures, kLeavesSide); }
void ScreenManager::onKiv_level6() { route<Level6>(kDropTextures, kLeavesSide); }

void ScreenManager::onKiv_level4() { route<Level4>(kDropTextures, kMarksInside); }
void ScreenManager::onKiv_level4_1() { route<Level4_1>(kDropTextures, kLeavesSide); }
void ScreenManager::onKiv_level4_2() { route<Level4_2>(kDropTextures, kLeavesSide); }
void ScreenManager::onLastScreen() { route<EatingScreen>(kDropTextures, kLeavesSide); }

// Called before the destination is built, while the old scene still holds its own textures. Those
// survive this sweep and can go only at a later one.
void ScreenManager::dropUnusedTexturesNow() {
    bw::Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

void ScreenManager::fadeTo(bw::Scene* destination) {
    // A scene that failed to build leaves the running one in place, so the player stays where they
    // were.
    if (!destination) {
        bw::log("ScreenManager: the destination scene could not be built");
        return;
    }
    auto* director = bw::Director::getInstance();
    auto* fade = bw::TransitionFade::create(kFadeSeconds, destination);
    // At launch there is no scene to replace, so the fade itself becomes the first scene.
    if (director->getRunningScene()) {
        director->replaceScene(fade);
    } else {
        director->runWithScene(fade);
    }
}
