// The eating scene's photo, the white frame, its buttons and sharing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/globals.h"
#include "app/settings_keys.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/image/image.h"
#include "engine/platform/application.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "engine/ui/button.h"
#include "frontend/level_select.h"
#include "popups/ring_alert.h"
#include "popups/ring_alert_extra.h"
#include "serving/eating_screen.h"
#include "serving/photo_file.h"
#include "serving/serving_test_support.h"

namespace {

// The tests share one timeline: the photo is written about a second after the scene opens, bites
// lead to the camera, its tap drops the frame in, and the frame's own buttons then take the input.
// The helpers find the photo and the poster that the scene has built, or prepare the stored poster
// state before it opens.
class PhotoFrameTest : public ServingTest {
protected:
    void SetUp() override {
        ServingTest::SetUp();
        javaCalls();  // the Java side records from here on
    }

    bw::Sprite* photoOf(EatingScreen* screen) const {
        // Takes the first sprite among the frame's children, so it finds the photo only while no
        // other sprite comes before it. The frame must exist; without a sprite in it the result is
        // null.
        for (bw::Node* child : screen->photoFrame->getChildren())
            if (auto* sprite = dynamic_cast<bw::Sprite*>(child)) return sprite;
        return nullptr;
    }
    bool has(const std::vector<std::string>& calls, const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // The last closed poster slot and whether its rendering is cached (with
    // its file in the writable directory).
    void setLastPoster(int slot, bool cached) {
        auto* store = bw::UserDefault::getInstance();
        store->setIntegerForKey(settings::kLastPosterWas, slot);
        // Written for both values, so that false also replaces a true stored earlier for the slot.
        store->setBoolForKey(settings::posterCachedKey(slot), cached);
        // The file name carries the slot: 3 gives webPoster3.png.
        if (cached) writeSolidJpegWritable(bw::format("webPoster%d.png", slot), 60, 80, {10, 20, 30, 255});
    }
    // Null while no poster is open, which the tests use as the check itself.
    RingAlert* poster(EatingScreen* screen) const { return firstChildOf<RingAlert>(screen); }
};

TEST_F(PhotoFrameTest, ThePhotoShowsTheWholeDishAndTheTitleButNotTheMenuOrTheBanner) {
    EatingScreen* screen = openEating(1);
    // Opening alone writes no photo; the file appears within the 1.05 s that follow.
    EXPECT_FALSE(std::filesystem::exists(photoFilePath()));
    tick(1.05f);
    bw::RefPtr<bw::Image> photo(readPhotoFile());
    ASSERT_TRUE(photo);
    // Gives back the reference that came with readPhotoFile; the RefPtr still holds the image for
    // the pixel checks.
    photo->release();
    EXPECT_EQ(photo->getWidth(), 768);
    EXPECT_EQ(photo->getHeight(), 1024);
    EXPECT_TRUE(bw::logContains(photoFilePath()));
    // The food (through the edible picture), the title, the background
    // where the menu stands, the table.
    EXPECT_TRUE(near(pixelOf(photo.get(), {400, 400}), kFood));
    EXPECT_TRUE(near(pixelOf(photo.get(), screen->S(384, 770)), kTitle));
    EXPECT_TRUE(near(pixelOf(photo.get(), screen->S(68, 950)), kBackground));
    EXPECT_TRUE(near(pixelOf(photo.get(), screen->S(30, 30)), kTable));
    // Every third pixel in each direction is enough, since any patch of 3 x 3 pixels holds a
    // sampled one. At 768 x 1024 that makes 256 x 342 = 87552 samples, so an assertion is used: it
    // ends the test at the first hit instead of reporting each one.
    for (int y = 0; y < photo->getHeight(); y += 3)
        for (int x = 0; x < photo->getWidth(); x += 3)
            ASSERT_FALSE(near(pixelOf(photo.get(), bw::Vec2(float(x), float(y))), kBanner, 60)) << x << "," << y;

    // The scene is as it was: the menu back, the banner back, the logo and
    // the picture invisible.
    EXPECT_EQ(screen->menu->getPositionY(), 0);
    EXPECT_TRUE(screen->tapToEatBanner->isVisible());
    bw::Sprite* logo = findSprite("loading_title.png", screen);
    ASSERT_NE(logo, nullptr);
    // The logo is hidden by a scale of 0, whereas the banner and the picture are switched by their
    // visible flag.
    EXPECT_EQ(logo->getScaleX(), 0);
    ASSERT_NE(screen->photoTexture, nullptr);
    EXPECT_FALSE(screen->photoTexture->isVisible());
    EXPECT_EQ(screen->photoTexture->getLocalZOrder(), 0);

    // Eating afterwards leaves the photo file as it is.
    biteUntilCamera(screen);
    // Read from disk again, because the first image is a copy in memory and could not show a later
    // write.
    bw::RefPtr<bw::Image> again(readPhotoFile());
    ASSERT_TRUE(again);
    again->release();
    EXPECT_TRUE(near(pixelOf(again.get(), {400, 450}), kFood));
}

TEST_F(PhotoFrameTest, TheFrameWaitsAboveWithThePhotoStretchedOverItsImage) {
    // Set before the scene is built, with axes that scale differently: 720 / 768 = 0.9375 across
    // and 1280 / 1024 = 1.25 up. The photo must then have the pixels of this size, not of the
    // design.
    setVisibleSize(720, 1280);
    EatingScreen* screen = openEatingReady(4);
    ASSERT_NE(screen->photoFrame, nullptr);
    const bw::Vec2 rest = screen->S(382.003296f, 526.975342f);
    EXPECT_EQ(textureFileOf(screen->photoFrame), "whiteFrame.png");
    EXPECT_EQ(screen->photoFrame->getLocalZOrder(), EatingScreen::kFrameZOrder);
    EXPECT_NEAR(screen->photoFrame->getPositionX(), rest.x, 0.01);
    // The 2200 is added after S has mapped the resting point, so this distance does not scale with
    // the visible size.
    EXPECT_NEAR(screen->photoFrame->getPositionY(), rest.y + 2200, 0.01);
    EXPECT_FLOAT_EQ(screen->photoFrame->getScaleX(), 0.95f * 0.9375f);
    EXPECT_FLOAT_EQ(screen->photoFrame->getScaleY(), 0.95f * 1.25f);

    bw::Sprite* photo = photoOf(screen);
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(photo->isVisible());
    EXPECT_EQ(photo->getLocalZOrder(), -1);
    // Half of 700 x 900, the centre of the frame image in the frame's own coordinates.
    EXPECT_EQ(photo->getPosition(), bw::Vec2(350, 450));
    EXPECT_EQ(photo->getContentSize(), bw::Size(700, 900));
    // The fitting is done through the content size, so the scale stays 1 here.
    EXPECT_EQ(photo->getScaleX(), 1);
    ASSERT_NE(photo->getTexture(), nullptr);
    EXPECT_EQ(photo->getTexture()->getPixelsWide(), 720);
    EXPECT_EQ(photo->getTexture()->getPixelsHigh(), 1280);
    // The texture rectangle spans the whole image, so nothing is cropped. The photo is drawn at
    // 700 / 720 of its width and 900 / 1280 of its height before the frame's own scale applies.
    EXPECT_EQ(photo->getTextureRect().size, bw::Size(720, 1280));

    const struct {
        bw::Sprite* button;
        const char* image;
        float designX;
    } buttons[] = {{screen->frameMoreButton, "MS_BT_More_Game.png", 204},
                   {screen->frameHomeButton, "BT_Home.png", 324},
                   {screen->shareButton, "BT_Share.png", 444},
                   {screen->rateButton, "BT_Rate.png", 564}};
    for (const auto& b : buttons) {
        ASSERT_NE(b.button, nullptr) << b.image;
        EXPECT_EQ(textureFileOf(b.button), b.image);
        // The buttons are children of the screen and not of the frame, so they do not travel with
        // it. Their scale of 0 keeps them out of sight until it has landed.
        EXPECT_EQ(b.button->getParent(), screen);
        EXPECT_EQ(b.button->getLocalZOrder(), EatingScreen::kFrameZOrder);
        EXPECT_EQ(b.button->getPosition(), screen->S(b.designX, 60)) << b.image;
        EXPECT_EQ(b.button->getScaleX(), 0);
    }
}

// The photo covers the frame image up to a width of 1300; a wider frame
// image shows it at 0.235 of that size, in the middle.
struct FrameWidthCase {
    // Becomes part of the test's name, for which GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    int width;
    // Expected on both axes, on top of a content size that equals the frame image.
    float photoScale;
};
// 1300 itself still belongs to the covering case. At 1400 the photo comes out 1400 * 0.235 = 329
// wide and 1800 * 0.235 = 423 high, in the frame's units.
const FrameWidthCase kFrameWidths[] = {
    {"AtMost1300ThePhotoCoversTheFrame", 1300, 1},
    {"WiderThePhotoIsSmallInItsMiddle", 1400, 0.235f},
};

class PhotoFrameWidthTest : public PhotoFrameTest, public ::testing::WithParamInterface<FrameWidthCase> {};

TEST_P(PhotoFrameWidthTest, ThePhotoScaleFollowsTheFrameImagesWidth) {
    const FrameWidthCase& c = GetParam();
    // Has to be in place before the scene opens, as the photo is fitted to this image while the
    // scene is being set up.
    writeSolidPng("whiteFrame.png", c.width, 1800, kFrame);
    EatingScreen* screen = openEatingReady(1);
    bw::Sprite* photo = photoOf(screen);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getContentSize(), bw::Size(static_cast<float>(c.width), 1800));
    EXPECT_FLOAT_EQ(photo->getScaleX(), c.photoScale);
    EXPECT_FLOAT_EQ(photo->getScaleY(), c.photoScale);
    // The middle in both cases: 650, 900 for the width 1300 and 700, 900 for 1400.
    EXPECT_EQ(photo->getPosition(), bw::Vec2(static_cast<float>(c.width) / 2, 900));
}

INSTANTIATE_TEST_SUITE_P(Widths, PhotoFrameWidthTest, ::testing::ValuesIn(kFrameWidths),
                         [](const ::testing::TestParamInfo<FrameWidthCase>& info) { return std::string(info.param.name); });

TEST_F(PhotoFrameTest, TheCameraTapDropsTheFrameInAndGivesTheButtonsTheirSize) {
    EatingScreen* screen = openEatingReady(1);
    biteUntilCamera(screen);
    // Drops the sounds of the bites, so that the camera's is the only one expected below.
    clearSounds();
    tapCamera(screen);
    EXPECT_TRUE(screen->isFrameShown);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"camera.mp3"});
    // Input is cut at three levels: the menu, the touch listener and the single items. The menu
    // comes back after the pause, but the items do not, so they stay dead under an enabled menu.
    EXPECT_FALSE(screen->menu->isEnabled());
    EXPECT_FALSE(screen->touchListener->isEnabled());
    for (bw::MenuItemImage* item : {screen->homeButton, screen->soundButton, screen->menuButton})
        EXPECT_FALSE(item->isEnabled());
    const bw::Vec2 rest = screen->S(382.003296f, 526.975342f);
    // The frame has hardly begun to move, hence the wider tolerance of 0.5.
    EXPECT_NEAR(screen->photoFrame->getPositionY(), rest.y + 2200, 0.5);
    // Together with the 0.25 s below this brackets the landing between 1.0 s and 1.25 s after the
    // tap. The buttons are still at scale 0 at the first point and at full size by the second.
    tick(1.0f);
    EXPECT_GT(std::abs(screen->photoFrame->getPositionY() - rest.y), 1);  // still moving
    EXPECT_EQ(screen->shareButton->getScaleX(), 0);
    tick(0.25f);
    EXPECT_NEAR(screen->photoFrame->getPositionY(), rest.y, 0.01);
    for (bw::Sprite* button : {screen->frameHomeButton, screen->rateButton, screen->shareButton, screen->frameMoreButton})
        EXPECT_EQ(button->getScaleX(), screen->scaleMin);
    // The camera is tapped once: the pulse is gone, further taps do nothing.
    tick(2);
    // A pulse left running would keep changing the button's scale, so no action may remain on it.
    EXPECT_EQ(screen->cameraButton->getNumberOfRunningActions(), 0u);
    clearSounds();
    tapCamera(screen);
    EXPECT_TRUE(soundsPlayed().empty());
    // The menu items stay off, the back key works again.
    EXPECT_TRUE(screen->menu->isEnabled());
    EXPECT_FALSE(screen->homeButton->isEnabled());
    releaseKey();
    EXPECT_NE(firstChildOf<RingAlertExtra>(screen), nullptr);
}

// The poster needs both a cached rendering for the last slot and isLoadChartBoost set; the other
// combinations ask for the interstitial instead. Note the sense of the flag: true goes with the
// poster visit, false with the interstitial one.
TEST_F(PhotoFrameTest, PosterOrInterstitialAfterTheCameraTap) {
    const struct {
        const char* name;
        int slot;  // 0: "lastPosterWas" missing
        bool cached;
        bool loadChartBoost;
        bool posterOpens;
    } cases[] = {
        {"cached poster on a poster visit", 3, true, true, true},
        {"cached poster on an interstitial visit", 3, true, false, false},
        {"no cached poster on a poster visit", 2, false, true, false},
        {"no cached poster, interstitial visit", 2, false, false, false},
        {"no poster closed yet", 0, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the slot stored by the round before; otherwise the last case, which stores none,
        // would still find slot 2.
        bw::UserDefault::getInstance()->deleteValueForKey(settings::kLastPosterWas);
        if (c.slot) setLastPoster(c.slot, c.cached);
        isLoadChartBoost = c.loadChartBoost;
        EatingScreen* screen = openEatingReady(1);
        biteUntilCamera(screen);
        // Empties the record before the tap, so that the calls counted below belong to the camera.
        javaCalls();
        tapCamera(screen);
        // Nothing may happen by 0.7 s, and one of the two outcomes must be there at 0.8 s. They
        // exclude each other: an open poster leaves the Java record empty.
        tick(0.7f);
        EXPECT_EQ(poster(screen), nullptr);
        EXPECT_TRUE(javaCalls().empty());
        tick(0.1f);
        const auto calls = javaCalls();
        if (c.posterOpens) {
            RingAlert* opened = poster(screen);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(opened->getTag(), 102);
            EXPECT_EQ(opened->getLocalZOrder(), 102);
            EXPECT_EQ(opened->getKind(), RingAlert::kCachedPoster);
            EXPECT_TRUE(calls.empty());
        } else {
            EXPECT_EQ(poster(screen), nullptr);
            EXPECT_EQ(calls, std::vector<std::string>{"loadChartboost()"});
        }
    }
}

TEST_F(PhotoFrameTest, InputStaysOffWhileThePosterIsOpenAndComesBackWhenItCloses) {
    setLastPoster(4, true);
    isLoadChartBoost = true;
    EatingScreen* screen = openEatingReady(1);
    biteUntilCamera(screen);
    tapCamera(screen);
    // The poster opens at 0.8 s, so it is up after this second.
    tick(1);
    RingAlert* opened = poster(screen);
    ASSERT_NE(opened, nullptr);
    // Past the camera's 3 s pause: the poster is still up, so nothing of the
    // scene answers, not even the back key.
    tick(2.5f);
    EXPECT_FALSE(screen->touchListener->isEnabled());
    EXPECT_FALSE(screen->menu->isEnabled());
    releaseKey();
    EXPECT_EQ(firstChildOf<RingAlertExtra>(screen), nullptr);
    clearSounds();
    tap(centreOf(screen->rateButton));
    EXPECT_EQ(std::count(soundsPlayed().begin(), soundsPlayed().end(), "playSound.mp3"), 0);

    // Closing the poster is what gives input back here, since the camera's pause has already run
    // out.
    tap(centreOf(opened->getCloseButton()));
    tick(1);
    EXPECT_EQ(poster(screen), nullptr);
    EXPECT_TRUE(screen->touchListener->isEnabled());
    EXPECT_TRUE(screen->menu->isEnabled());
    releaseKey();
    EXPECT_NE(firstChildOf<RingAlertExtra>(screen), nullptr);
}

// Counted from the camera tap, the first try on the rate button comes at 1.5 s, after the landing
// but inside the 3 s pause, and is lost. The second comes at 3.5 s and is answered about half a
// second later.
TEST_F(PhotoFrameTest, TheFrameButtonsAnswerOnlyOnceTheFrameHasLandedAndThePauseEnded) {
    EatingScreen* screen = openEatingReady(1);
    // Before the camera tap a touch on a button's place is a bite.
    tap(screen->rateButton->getPosition());
    EXPECT_TRUE(javaCalls().empty());
    biteUntilCamera(screen);
    tapCamera(screen);
    tick(1.5f);
    javaCalls();  // the interstitial asked for at 0.8 s
    tap(centreOf(screen->rateButton));
    // More than the half second a button takes to act, so an accepted tap would have shown by now.
    tick(1);
    EXPECT_TRUE(javaCalls().empty());
    tick(1);
    tap(centreOf(screen->rateButton));
    tick(0.45f);
    EXPECT_TRUE(javaCalls().empty());
    tick(0.1f);
    EXPECT_EQ(javaCalls(), std::vector<std::string>{std::string("showMoreApps(") + BW_STORE_PAGE + ")"});
    // A touch beside the buttons does nothing.
    tick(1);
    clearSounds();
    tap(screen->S(700, 500));
    tick(1);
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_TRUE(javaCalls().empty());
}

TEST_F(PhotoFrameTest, EachFrameButtonActsHalfASecondAfterItsTap) {
    const struct {
        const char* name;
        // A pointer to member, because each round opens a new screen and the button has to be
        // looked up in that one.
        bw::Sprite* EatingScreen::*button;
        int pauseSeconds;
    } cases[] = {
        {"rate", &EatingScreen::rateButton, 1},
        {"more", &EatingScreen::frameMoreButton, 1},
        {"share", &EatingScreen::shareButton, 1},
        {"home", &EatingScreen::frameHomeButton, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EatingScreen* screen = openEatingReady(1);
        openFrame(screen);
        // The dot binds more tightly than the arrow-star, so this reads the row's member pointer
        // first and then applies it to the screen.
        bw::Sprite* button = screen->*c.button;
        javaCalls();
        // The recorded URLs pile up over the rounds, so the check below is made against the count
        // before the tap.
        const std::size_t opened = bw::Application::recordedOpenURLs().size();
        clearSounds();
        tap(centreOf(button));
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"playSound.mp3"});
        EXPECT_FALSE(screen->touchListener->isEnabled());
        // The bounce is sampled at 0.2 s, near 0.95 of the resting size. The ticks after it reach
        // 0.45 s, where nothing may have happened, and 0.55 s, where the action must have.
        tick(0.2f);
        EXPECT_NEAR(button->getScaleX(), 0.95f * screen->scaleMin, 0.01);
        tick(0.25f);
        EXPECT_TRUE(javaCalls().empty());
        tick(0.1f);
        const auto calls = javaCalls();
        const auto urls = bw::Application::recordedOpenURLs();
        if (std::string(c.name) == "rate") {
            EXPECT_EQ(calls, std::vector<std::string>{std::string("showMoreApps(") + BW_STORE_PAGE + ")"});
        } else if (std::string(c.name) == "more") {
            // Here the store search is opened as a URL by the application, so the Java record
            // stays empty.
            EXPECT_TRUE(calls.empty());
            ASSERT_EQ(urls.size(), opened + 1);
            EXPECT_EQ(urls.back(), BW_STORE_SEARCH);
        } else if (std::string(c.name) == "share") {
            EXPECT_EQ(calls, std::vector<std::string>{"ShareImageJNI()"});
        } else {
            // Home: to the recipe selection, and the scene is gone.
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(bw::Director::getInstance()->isInTransition());
            tick(1.6f);
            EXPECT_NE(firstChildOf<LevelSelect>(runningScene()), nullptr);
            // Leaves the round early: the screen has been replaced and must not be touched by the
            // checks below.
            continue;
        }
        // Input comes back after the button's pause.
        tick(float(c.pauseSeconds) - 0.7f);
        EXPECT_FALSE(screen->touchListener->isEnabled());
        tick(0.2f);
        EXPECT_TRUE(screen->touchListener->isEnabled());
    }
}

TEST_F(PhotoFrameTest, ShareWritesTheFramedPhotoBeforeTheJavaSideIsAsked) {
    EatingScreen* screen = openEatingReady(1);
    openFrame(screen);
    javaCalls();
    tap(centreOf(screen->shareButton));
    tick(0.45f);
    EXPECT_TRUE(javaCalls().empty());
    // The Java side is asked in the frame the file is complete.
    std::vector<std::string> calls;
    // Goes frame by frame and stops at the first call, so the file is read in the state the Java
    // side would find it in. The limit of 10 frames ends the loop if no call comes.
    for (int frame = 0; frame < 10 && calls.empty(); ++frame) {
        tickFrames(1);
        calls = javaCalls();
    }
    ASSERT_EQ(calls, std::vector<std::string>{"ShareImageJNI()"});
    bw::RefPtr<bw::Image> shared(readPhotoFile());
    ASSERT_TRUE(shared);
    shared->release();
    // The frame over the scene; the buttons and the menu hidden for the picture.
    const bw::Vec2 frameEdge = screen->photoFrame->getPosition() + bw::Vec2(0, 900 * 0.95f / 2 - 3);
    EXPECT_TRUE(near(pixelOf(shared.get(), frameEdge), kFrame));
    EXPECT_TRUE(near(pixelOf(shared.get(), screen->S(10, 1000)), kBackground));
    // The buttons stand below the frame, so with them hidden the table shows at this place.
    EXPECT_TRUE(near(pixelOf(shared.get(), centreOf(screen->shareButton)), kTable));
    // Everything shows again.
    for (bw::Node* node : std::initializer_list<bw::Node*>{screen->menu, screen->frameMoreButton, screen->cameraButton,
                                                          screen->rateButton, screen->frameHomeButton, screen->shareButton})
        EXPECT_TRUE(node->isVisible());
}

TEST_F(PhotoFrameTest, AFailedPhotoWriteLeavesTheFrameEmptyAndSharesNothing) {
    // A directory where the photo file should go: every write of it fails.
    std::filesystem::create_directory(photoFilePath());
    EatingScreen* screen = openEatingReady(1);
    ASSERT_NE(screen->photoFrame, nullptr);
    bw::Sprite* photo = photoOf(screen);
    ASSERT_NE(photo, nullptr);
    // The sprite exists but stays hidden, so the frame can still drop in and land as usual.
    EXPECT_FALSE(photo->isVisible());
    EXPECT_TRUE(bw::logContains("Photo: cannot write"));
    openFrame(screen);
    EXPECT_NEAR(screen->photoFrame->getPositionY(), screen->S(0, 526.975342f).y, 0.01);
    javaCalls();
    tap(centreOf(screen->shareButton));
    // Well past the half second after which share acts, so the empty record means a refusal and
    // not a call still to come.
    tick(1);
    EXPECT_TRUE(javaCalls().empty());
    EXPECT_TRUE(bw::logContains("nothing to share"));
    EXPECT_TRUE(screen->shareButton->isVisible());
}

}  // namespace
