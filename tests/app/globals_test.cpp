// Every global starts (and the test reset brings it back) at its initial
// value.
#include <gtest/gtest.h>

#include <functional>

#include "app/globals.h"
#include "engine/render/texture.h"

namespace {

// Works in three steps: every global gets a value other than its initial one, the reset runs, and
// each is compared with its initial value. A new global has to be added both to the first step and
// to the checks; if it is missing from the first, a reset that forgets it would still pass.
TEST(GlobalsTest, ResetRestoresEveryInitialValue) {
    // Dirty everything first, so that a value the reset forgets shows.
    GolbalscaleX = GolbalscaleY = GolbalScal = 2;
    // 7 is used because no integer here starts with it; the initial values are 0, 1, 3 and 16. The
    // flags become true, apart from isSplash, which starts as true and so is made false.
    deviceOrientation = ChoiseLevel = LevelNumber = indexScene = 7;
    AlertIndex = AlertIndexEx = AlertIndex_MoreGame = RingIndex = isWebPosterLoaded = 7;
    isAdActive = isLoadChartBoost = isAvail = isLoadMoreGames = isNewGameTextureLoaded = true;
    isSplash = false;
    isLoadedAllImageFromServer = CallCount = requestVideoItemIndex = 7;
    fryoil = 7;
    webIconLink_Stable = webPosterURL = webPosterGameLink = "x";
    auto* texture = new bw::Texture2D();
    webNewGameTexture = texture;
    texture->release();  // the global holds it now
    for (int i = 0; i < kWebListSize; ++i) {
        webStrIconURL1[i] = webStrIconURL[i] = webStrMoregameURL[i] = webStrName[i] = "x";
        // All slots share one texture, each with its own reference, so the reset has to empty
        // every slot and not just the single global.
        webTexture[i] = webNewGameTexture;
    }

    resetGameGlobalsForTests();

    // A double holds these small integers and flags exactly, so one table and one loop serve all
    // types. True becomes 1, which is why isSplash is listed with 1.
    const struct {
        const char* name;
        double value;
        double initial;
    } numbers[] = {
        {"GolbalscaleX", GolbalscaleX, 0},
        {"GolbalscaleY", GolbalscaleY, 0},
        {"GolbalScal", GolbalScal, 0},
        {"deviceOrientation", double(deviceOrientation), 0},
        {"ChoiseLevel", double(ChoiseLevel), 0},
        {"LevelNumber", double(LevelNumber), 1},
        {"indexScene", double(indexScene), 0},
        {"AlertIndex", double(AlertIndex), 0},
        {"AlertIndexEx", double(AlertIndexEx), 0},
        {"AlertIndex_MoreGame", double(AlertIndex_MoreGame), 0},
        {"RingIndex", double(RingIndex), 0},
        {"isWebPosterLoaded", double(isWebPosterLoaded), 3},
        {"isAdActive", double(isAdActive), 0},
        {"isLoadChartBoost", double(isLoadChartBoost), 0},
        {"isAvail", double(isAvail.load()), 0},
        {"isLoadMoreGames", double(isLoadMoreGames), 0},
        {"isSplash", double(isSplash), 1},
        {"isLoadedAllImageFromServer", double(isLoadedAllImageFromServer), 0},
        {"isNewGameTextureLoaded", double(isNewGameTextureLoaded), 0},
        {"CallCount", double(CallCount), 16},
        {"requestVideoItemIndex", double(requestVideoItemIndex), 1},
        {"fryoil", double(fryoil), 0},
    };
    // EXPECT does not stop at the first difference, so one run names every number the reset
    // forgot.
    for (const auto& n : numbers) EXPECT_EQ(n.value, n.initial) << n.name;

    EXPECT_TRUE(webIconLink_Stable.empty());
    EXPECT_TRUE(webPosterURL.empty());
    EXPECT_TRUE(webPosterGameLink.empty());
    EXPECT_EQ(webNewGameTexture.get(), nullptr);
    for (int i = 0; i < kWebListSize; ++i) {
        // The four strings of a slot are checked together, so a failure gives the slot's index but
        // not which string was left.
        EXPECT_TRUE(webStrIconURL1[i].empty() && webStrIconURL[i].empty() && webStrMoregameURL[i].empty() &&
                    webStrName[i].empty())
            << i;
        EXPECT_EQ(webTexture[i].get(), nullptr) << i;
    }
}

}  // namespace
