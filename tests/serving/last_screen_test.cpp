// The photo result scene.
#include "serving/last_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/globals.h"
#include "app/settings_keys.h"
#include "engine/base/log.h"
#include "engine/image/image.h"
#include "engine/render/texture.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "popups/ring_alert.h"
#include "frontend/level_select.h"
#include "popups/ring_alert_extra.h"
#include "popups/ring_alert_more_game.h"
#include "serving/photo_file.h"
#include "serving/serving_test_support.h"
#include "support/web_service_fixture.h"

namespace {

// SetUp supplies the background image and empties the record of Java calls. A test then opens a
// LastScreen, moves time forward itself with tick, taps, and reads back the recorded calls, sounds
// and log lines.
class LastScreenTest : public ServingTest {
protected:
    void SetUp() override {
        ServingTest::SetUp();
        writeSolidPng("MS_splash_bg.png", 768, 1024, kBackground);
        // Taking the record also empties it, so what a test reads later comes from its own steps.
        javaCalls();
    }
    // On stage, the frame spun in, the Java calls of the set-up taken.
    LastScreen* open() {
        LastScreen* screen = openScene<LastScreen>();
        tick(0.6f);
        javaCalls();
        return screen;
    }
    int clicks() const {
        // Held in one local, so that begin and end belong to the same sequence.
        const auto played = soundsPlayed();
        return int(std::count(played.begin(), played.end(), "playSound.mp3"));
    }
    // The list's requests go to loopback, never to the real host; a member,
    // so that it outlives the engine's reset.
    bwtest::FakeWebService web;
};

// The visible size of 720 x 1280 against a design size of 768 x 1024 makes the two axes scale
// differently: 720 / 768 = 0.9375 and 1280 / 1024 = 1.25. A mix-up of width and height would show.
TEST_F(LastScreenTest, ShowsThePhotoFileInTheFrame) {
    setVisibleSize(720, 1280);
    writeSolidJpegWritable(kPhotoFileName, 720, 1280, {255, 128, 0, 255});
    // Differs from the 1 expected below, so that the check proves that opening the screen writes
    // the value.
    indexScene = 0;
    isAdActive = false;
    // Not opened through open(), because that helper would take the hideAd() call this test wants
    // to see.
    LastScreen* screen = openScene<LastScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(indexScene, 1);
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"hideAd()"});
    tick(0.6f);
    EXPECT_EQ(textureFileOf(screen->bgSprite), "MS_splash_bg.png");
    EXPECT_EQ(textureFileOf(screen->frameSprite), "whiteFrame.png");
    EXPECT_EQ(screen->frameSprite->getPosition(), screen->S(384, 512));
    // The spin ends on a full turn and the angle is left at 360, not set back to 0, though both
    // look the same.
    EXPECT_FLOAT_EQ(screen->frameSprite->getRotation(), 360);
    EXPECT_FLOAT_EQ(screen->frameSprite->getScaleX(), 0.95f * 0.9375f);
    EXPECT_FLOAT_EQ(screen->frameSprite->getScaleY(), 0.95f * 1.25f);

    bw::Sprite* photo = screen->photoSprite;
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getParent(), screen->frameSprite);
    EXPECT_EQ(photo->getLocalZOrder(), -1);
    EXPECT_EQ(photo->getPosition(), bw::Vec2(384, 512));
    EXPECT_TRUE(photo->isVisible());
    // The sprite has the size of the frame image while its texture keeps the 720 pixels of the
    // file, so the picture is stretched to fit.
    EXPECT_EQ(photo->getContentSize(), bw::Size(700, 900));
    ASSERT_NE(photo->getTexture(), nullptr);
    EXPECT_EQ(photo->getTexture()->getPixelsWide(), 720);
    const std::uint8_t* texel = photo->getTexture()->getPixels().data();
    // JPEG is lossy, so the colour may come back a few steps away from what was written.
    EXPECT_NEAR(texel[0], 255, 8);
    EXPECT_NEAR(texel[1], 128, 8);

    ASSERT_NE(screen->logoSprite, nullptr);
    EXPECT_EQ(screen->logoSprite->getParent(), photo);
    EXPECT_EQ(screen->logoSprite->getPosition(), bw::Vec2(384, 750));
    EXPECT_FLOAT_EQ(screen->logoSprite->getScaleX(), 0.9f);

    // The menu: home, more, share, rate, each at its place.
    EXPECT_EQ(screen->menu->getLocalZOrder(), LastScreen::kMenuZOrder);
    // The rows follow the order of the menu's children, which is not the order on screen: by x the
    // buttons run more 204, home 324, share 444, rate 564, each 120 apart.
    const struct {
        bw::MenuItemImage* item;
        const char* image;
        float designX;
    } items[] = {{screen->homeButton, "BT_Home.png", 324},
                 {screen->moreButton, "MS_BT_More_Game.png", 204},
                 {screen->shareButton, "BT_Share.png", 444},
                 {screen->rateButton, "BT_Rate.png", 564}};
    // Stops the test on a wrong count, because the loop below indexes four children.
    ASSERT_EQ(screen->menu->getChildren().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(screen->menu->getChildren()[i], items[i].item) << items[i].image;
        EXPECT_EQ(textureFileOf(dynamic_cast<bw::Sprite*>(items[i].item->getNormalImage())), items[i].image);
        EXPECT_EQ(items[i].item->getPosition(), screen->S(items[i].designX, 60));
        EXPECT_FLOAT_EQ(items[i].item->getScaleX(), screen->scaleMin);
    }
    // No template menu, hands or key listener: the back key does nothing.
    EXPECT_EQ(screen->menuButton, nullptr);
    EXPECT_EQ(screen->nextButton, nullptr);
    // On the eating scene the same key opens a RingAlertExtra; here none may appear.
    releaseKey();
    EXPECT_EQ(firstChildOf<RingAlertExtra>(screen), nullptr);
}

TEST_F(LastScreenTest, WithoutAReadablePhotoTheFrameIsEmpty) {
    const struct {
        const char* name;
        const char* bytes;  // nullptr: no file
    } cases[] = {{"no file", nullptr}, {"not an image", "RenderedImage, but not a JPEG"}, {"empty file", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier round wrote, so that no case depends on its place in the list.
        std::filesystem::remove(photoFilePath());
        // Tests the pointer, not the text: only nullptr leaves the file missing.
        if (c.bytes) writeWritable(kPhotoFileName, c.bytes);
        LastScreen* screen = open();
        ASSERT_NE(screen, nullptr);
        // The sprite is created in these cases too and is merely hidden; the frame and the menu
        // stay usable.
        ASSERT_NE(screen->photoSprite, nullptr);
        EXPECT_FALSE(screen->photoSprite->isVisible());
        EXPECT_TRUE(screen->frameSprite->isVisible());
        EXPECT_TRUE(screen->menu->isEnabled());
    }
}

// The ticks of 0.7 s and 0.15 s, 0.85 s in all, bracket the moment the poster opens. In the round
// without a cached poster the same span must pass with neither a poster nor a Java call.
TEST_F(LastScreenTest, TheCachedPosterOpensAtEightTenthsOfASecondOrNothingDoes) {
    for (bool cached : {true, false}) {
        SCOPED_TRACE(cached);
        auto* store = bw::UserDefault::getInstance();
        // Slot, flag and file belong together: slot 2 goes with posterCachedKey(2) and
        // webPoster2.png.
        store->setIntegerForKey(settings::kLastPosterWas, 2);
        store->setBoolForKey(settings::posterCachedKey(2), cached);
        if (cached) writeSolidJpegWritable("webPoster2.png", 60, 80, {1, 2, 3, 255});
        isLoadChartBoost = false;  // not asked here
        LastScreen* screen = openScene<LastScreen>();
        // Takes the calls made while opening, so that the empty record at the end speaks for the
        // time after it.
        javaCalls();
        tick(0.7f);
        EXPECT_EQ(firstChildOf<RingAlert>(screen), nullptr);
        tick(0.15f);
        RingAlert* poster = firstChildOf<RingAlert>(screen);
        EXPECT_EQ(poster != nullptr, cached);
        if (poster) {
            EXPECT_EQ(poster->getTag(), 102);
            EXPECT_EQ(poster->getLocalZOrder(), 102);
            EXPECT_FALSE(screen->menu->isEnabled());
        }
        EXPECT_TRUE(javaCalls().empty());
    }
}

TEST_F(LastScreenTest, MoreHomeAndRateActAfterTheirBounceAndRefuseASecondTapMeanwhile) {
    LastScreen* screen = open();
    clearSounds();
    tap(screen->rateButton->getPosition());
    tick(0.2f);
    // This tap comes 0.2 s after the first, inside the bounce. One click sound and, at 0.5 s, a
    // single store call show that it was ignored.
    tap(screen->rateButton->getPosition());
    EXPECT_EQ(clicks(), 1);
    tick(0.3f);
    EXPECT_EQ(javaCalls(), std::vector<std::string>{std::string("showMoreApps(") + BW_STORE_PAGE + ")"});

    // Home: the menu goes off, and the recipe selection follows.
    tap(screen->homeButton->getPosition());
    EXPECT_TRUE(screen->menu->isEnabled());
    // The menu is still on right after the tap and off by 0.45 s; the further 1.6 s carry the
    // change to the next scene.
    tick(0.45f);
    EXPECT_FALSE(screen->menu->isEnabled());
    tick(1.6f);
    EXPECT_NE(firstChildOf<LevelSelect>(runningScene()), nullptr);
}

TEST_F(LastScreenTest, MoreOpensTheListOrTheStorePageByTheCachedAnswer) {
    // The limit lies between 15 and 16 characters: 15 count as no answer and lead to the store
    // page, 16 open the list. Offline, even 40 characters lead to neither.
    const struct {
        const char* name;
        bool online;
        std::string answer;  // "-": no file
        bool listOpens;
        bool storePage;
    } cases[] = {
        {"offline", false, std::string(40, 'x'), false, false},
        {"no cached answer", true, "-", false, true},
        {"a short answer", true, std::string(15, 'x'), false, true},
        {"a usable answer", true, std::string(16, 'x'), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setOnline(c.online);
        // Without this, the 40 characters of the offline round would still be there for the round
        // that wants no file.
        std::filesystem::remove(writableDir + "moregame.json");
        if (c.answer != "-") writeWritable("moregame.json", c.answer);
        LastScreen* screen = open();
        javaCalls();
        tap(screen->moreButton->getPosition());
        tick(0.5f);
        auto calls = javaCalls();
        // How often the connection is queried is not the subject here, so those entries go before
        // the exact comparison.
        calls.erase(std::remove(calls.begin(), calls.end(), "isConnected()"), calls.end());
        auto* list = dynamic_cast<RingAlert_MoreGame*>(screen->getChildByTag(1001));
        EXPECT_EQ(list != nullptr, c.listOpens);
        if (list) {
            EXPECT_EQ(list->getLocalZOrder(), 101);
        }
        // An opened list must not bring up the store page as well, and an offline tap must stay
        // silent, so both expect an empty record.
        EXPECT_EQ(calls, c.storePage ? std::vector<std::string>{std::string("showMoreApps(") + BW_STORE_SEARCH + ")"}
                                     : std::vector<std::string>{});
    }
}

TEST_F(LastScreenTest, ShareRendersTheSceneWithoutItsMenuThenAsksTheJavaSide) {
    writeSolidJpegWritable(kPhotoFileName, 768, 1024, {255, 128, 0, 255});
    LastScreen* screen = open();
    tap(screen->shareButton->getPosition());
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"ShareImageJNI()"});
    EXPECT_TRUE(screen->menu->isEnabled());
    EXPECT_TRUE(screen->menu->isVisible());
    bw::RefPtr<bw::Image> picture(readPhotoFile());
    ASSERT_TRUE(picture);
    // The RefPtr keeps the picture alive for the checks below, so this gives back the reference
    // that came with readPhotoFile. It has to follow the assertion, as there may be no picture.
    picture->release();
    EXPECT_EQ(picture->getWidth(), 768);
    // The frame in the middle; where the menu stands, the background.
    EXPECT_TRUE(near(pixelOf(picture.get(), screen->S(444, 60)), kBackground));

    // A failed write: input comes back, nothing is shared.
    std::filesystem::remove(photoFilePath());
    // A directory now bears the photo file's name, so no file can be opened there for writing.
    std::filesystem::create_directory(photoFilePath());
    // Leaves the first tap time to run its course before the second.
    tick(0.5f);
    tap(screen->shareButton->getPosition());
    tick(0.1f);
    EXPECT_TRUE(javaCalls().empty());
    EXPECT_TRUE(screen->menu->isEnabled());
    EXPECT_TRUE(bw::logContains("nothing to share"));
}

TEST_F(LastScreenTest, TouchesAreOnlyLogged) {
    LastScreen* screen = open();
    touchDown({100, 200});
    touchMove({110, 210});
    touchUp({110, 210});
    // The stored point follows the finger and ends at the release, not at the start.
    EXPECT_EQ(screen->touchPoint, bw::Vec2(110, 210));
    // The text labelled End carries the touch-down point 100, 200, not the release point 110, 210.
    // The spacing and the six decimals are part of the match.
    EXPECT_TRUE(bw::logContains("End: X= 100.000000  and  Y=200.000000"));
    EXPECT_TRUE(bw::logContains("Move: X= 110.000000  and  Y=210.000000"));
}

}  // namespace
