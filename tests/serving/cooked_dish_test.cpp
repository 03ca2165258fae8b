// A whole recipe, as a person plays it: the baked egg cooked by the scripted
// cook from its first step, then eaten, photographed and shared on the
// eating scene its last Next opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/globals.h"
#include "common/screen_manager.h"
#include "engine/image/image.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "serving/eating_screen.h"
#include "serving/serving_test_support.h"
#include "support/baked_egg_play.h"
#include "support/eating_play.h"
#include "support/scripted_cook.h"

namespace {

class CookedDishTest : public ServingTest {};

TEST_F(CookedDishTest, TheBakedEggIsCookedEatenPhotographedAndShared) {
    cook::launchScreen(768, 1024);
    javaCalls();
    ensureRunningScene();
    ScreenManager::onKiv_level1();
    cook::ScriptedCook chef;
    ASSERT_TRUE(chef.cook(cook::bakedEggPlay())) << chef.failure();
    auto* screen = firstChildOf<EatingScreen>(runningScene());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->foodSprite, nullptr);
    EXPECT_EQ(textureFileOf(screen->foodSprite), "pot_middle.png");

    ASSERT_TRUE(chef.play(cook::eatDish())) << chef.failure();
    EXPECT_EQ(screen->biteCount, EatingScreen::kBitesToCamera);
    EXPECT_TRUE(screen->isFrameShown);
    // Eaten where the bites went (the stamp's opaque half), whole elsewhere.
    const bw::Vec2 bitten = screen->eatTexture->getPosition() - bw::Vec2(10, 0);
    EXPECT_EQ(pixelOf(screen->eatTexture, bitten).a, 0);
    EXPECT_EQ(pixelOf(screen->eatTexture, screen->foodSprite->getPosition() - bw::Vec2(150, 120)).a, 255);
    // The photo was taken before any bite: the whole dish.
    {
        bw::RefPtr<bw::Image> photo(readPhotoFile());
        ASSERT_TRUE(photo);
        photo->release();
        EXPECT_TRUE(near(pixelOf(photo.get(), bitten), kFood));
    }

    std::vector<std::string> calls;
    ASSERT_TRUE(chef.play(cook::shareFramedPhoto())) << chef.failure();
    ASSERT_TRUE(chef.waitUntil(
        [&] {
            for (const std::string& call : javaCalls()) calls.push_back(call);
            return std::find(calls.begin(), calls.end(), "ShareImageJNI()") != calls.end();
        },
        "the share"))
        << chef.failure();
    // Before it, the interstitial of the camera tap (no cached poster).
    EXPECT_NE(std::find(calls.begin(), calls.end(), "loadChartboost()"), calls.end());
    // The shared picture: the frame, landed, over the eating scene.
    bw::RefPtr<bw::Image> shared(readPhotoFile());
    ASSERT_TRUE(shared);
    shared->release();
    const bw::Vec2 frameTop = screen->photoFrame->getPosition() + bw::Vec2(0, 900 * 0.95f / 2 - 3);
    EXPECT_TRUE(near(pixelOf(shared.get(), frameTop), kFrame));
}

}  // namespace
