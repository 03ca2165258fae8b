// The whole baked egg recipe cooked by the scripted cook, from the route into
// Level1 to the Next tap that opens the eating scene, with the settings, the
// sounds and the Java calls of each step checked on the way.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "common/screen_manager.h"
#include "engine/base/log.h"
#include "support/baked_egg_play.h"
#include "support/game_test.h"
#include "recipes/mechanics/cooking_step.h"
#include <cstdio>

namespace {

class BakedEggCookTest : public GameTest {};

TEST_F(BakedEggCookTest, CooksTheWholeRecipe) {
    bw::startLogCapture();
    cook::launchScreen(768, 1024);
    ensureRunningScene();
    ScreenManager::onKiv_level1();
    cook::ScriptedCook cook;
    const bool cooked = cook.cook(cook::bakedEggPlay(), nullptr, [] {
        return bw::logContains("ScreenManager::onLastScreen");
    });
    EXPECT_TRUE(cooked) << cook.failure();
    if (auto* s = dynamic_cast<CookingStep*>(cook.step())) {
        printf("itemIndex %d size %zu\n", s->itemIndex, s->items.size());
        for (auto* i : s->items) printf("  %p\n", (void*)i);
    }
    bw::stopLogCapture();
}

}  // namespace
