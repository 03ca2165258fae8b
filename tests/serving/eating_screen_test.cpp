// The eating scene: set-up, the dish of each recipe, bites and the camera.
#include "serving/eating_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/globals.h"
#include "common/screen_manager.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "engine/input/event_dispatcher.h"
#include "popups/ring_alert_extra.h"
#include "serving/serving_test_support.h"

namespace {

// Follows the eating scene through its life: it opens, builds the dish on its first frame, moves
// the food into a render texture after one second, and then lets bites erase that texture until
// the tenth shows the camera. ChoiseLevel selects the dish. Tests that need the first second start
// from openEating, where touches are still ignored; tests about bites start from openEatingReady,
// where they count. Results are read from the scene's nodes, the pixels of the texture and the
// records of sounds, log lines and Java calls, so a test that expects an exact record has to clear
// the older entries first.
class EatingScreenTest : public ServingTest {
protected:
    // Counts exact file names in the whole record, including sounds from before the step under
    // test unless clearSounds was called.
    int count(const std::string& sound) const {
        const auto played = soundsPlayed();
        return int(std::count(played.begin(), played.end(), sound));
    }
    RingAlertExtra* exitAlert(EatingScreen* screen) const { return firstChildOf<RingAlertExtra>(screen); }
    // True only when both the touch listener and the menu are on. A false result does not tell
    // which of the two is off.
    bool inputOn(EatingScreen* screen) const {
        return screen->touchListener->isEnabled() && screen->menu->isEnabled();
    }
};

TEST_F(EatingScreenTest, TheRouteOpensItBehindTheFadeAndLeavesIndexScene) {
    // The route fades from one scene to another, so there has to be a scene to leave.
    ensureRunningScene();
    indexScene = 0;
    ChoiseLevel = 3;
    ScreenManager::onLastScreen();
    // Long enough for the fade to end; the next check confirms that before the scene is looked up.
    tick(1.6f);
    EXPECT_FALSE(bw::Director::getInstance()->isInTransition());
    EXPECT_NE(firstChildOf<EatingScreen>(runningScene()), nullptr);
    EXPECT_EQ(indexScene, 0);
}

TEST_F(EatingScreenTest, SetUpClearsTheCacheHidesTheBannerAndBuildsTheMenuOfItsOwn) {
    setVisibleSize(720, 1280);  // scales 0.9375, 1.25
    ensureRunningScene();
    // A texture that the running scene still shows stays on screen but
    // leaves the cache.
    auto* old = bw::Sprite::create("BE1_pan.png");
    // The running scene keeps the sprite, and with it the texture, alive after the cache has let
    // go of it.
    runningScene()->addChild(old);
    ASSERT_NE(bw::TextureCache::getInstance()->getTextureForKey("BE1_pan.png"), nullptr);
    isAdActive = true;
    // The result is dropped on purpose: reading empties the record, so the comparison below sees
    // only the calls made by createScene.
    javaCalls();
    ChoiseLevel = 1;
    // The scene is created but not yet staged, so the checks up to stage() see the set-up alone,
    // before any frame has run.
    bw::Scene* scene = EatingScreen::createScene();
    auto* screen = firstChildOf<EatingScreen>(scene);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(bw::TextureCache::getInstance()->getTextureForKey("BE1_pan.png"), nullptr);
    EXPECT_NE(old->getTexture(), nullptr);
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"hideAd()"});

    for (bw::Sprite* hand : screen->hintHands) EXPECT_EQ(hand, nullptr);
    EXPECT_EQ(screen->menu->getLocalZOrder(), EatingScreen::kMenuZOrder);
    EXPECT_EQ(textureFileOf(screen->bgSprite), "scene_bg2.png");
    EXPECT_EQ(textureFileOf(screen->tableSprite), "scene_bg1.png");
    EXPECT_NEAR(screen->tableSprite->getPositionY(), 328.302338f * 1.25f, 0.01);
    const struct {
        const char* name;
        bw::MenuItemImage* item;
        float designX;
        bool visible;
    } items[] = {
        {"menu", screen->menuButton, 68, true},  {"sound", screen->soundButton, 68, false},
        {"home", screen->homeButton, 68, false}, {"more", screen->moreButton, 710, true},
        {"next", screen->nextButton, 710, false},
    };
    // Menu, sound and home share one place, as do more and next, so visibility is what tells them
    // apart at the start. Design x 68 becomes 63.75, 710 becomes 665.625 and y 950 becomes 1187.5.
    for (const auto& item : items) {
        EXPECT_NEAR(item.item->getPositionX(), item.designX * 0.9375f, 0.01) << item.name;
        EXPECT_NEAR(item.item->getPositionY(), 950 * 1.25f, 0.01) << item.name;
        EXPECT_EQ(item.item->isVisible(), item.visible) << item.name;
    }
    EXPECT_FALSE(screen->nextButton->isEnabled());
    // Nothing of the dish before the next frame on stage.
    EXPECT_EQ(screen->plateSprite, nullptr);
    stage(scene);
    tickFrames(1);
    EXPECT_NE(screen->plateSprite, nullptr);
    // Five seconds on stage bring no Next button: nothing that runs after the set-up may show it.
    tick(5);
    EXPECT_FALSE(screen->nextButton->isVisible());
}

TEST_F(EatingScreenTest, EachRecipeHasItsDish) {
    setVisibleSize(720, 1280);
    const float sx = 0.9375f, sy = 1.25f;
    const struct {
        int recipe;
        const char* plate;
        bw::Vec2 plateAt;
        const char* food;
        bw::Vec2 foodAt;
        bool onPlate;  // the nested parts' parent
        std::vector<std::string> parts;
    } dishes[] = {
        {1, "pot_back.png", {397.97702f, 387.205383f}, "pot_middle.png", {393.983582f, 406.174164f}, true,
         {"pot_front.png"}},
        {2, "SP3_plate.png", {397.97702f, 387.205383f}, "SP3_plae_food.png", {393.983582f, 406.174164f}, false,
         {"SP3_capsicum.png", "SP3_bowl_back.png", "SP3_bowl_middle.png", "SP3_bowl_front.png"}},
        {3, "HC3_plate.png", {397.97702f, 387.205383f}, "HC3_plate_1.png", {393.983582f, 406.174164f}, false, {}},
        {4, "HC3_plate.png", {397.97702f, 387.205383f}, "CT_screen4_ready_food.png", {393.983582f, 406.174164f},
         false, {}},
        {5, "SP3_plate.png", {320, 421}, "EP_screen5_ready_food.png", {320, 451}, true,
         {"SP3_bowl_back.png", "SP3_bowl_middle.png", "SP3_bowl_front.png"}},
        {6, "HC3_plate.png", {397.97702f, 387.205383f}, "ME_screen2_ready_food.png", {411, 393}, false, {}},
    };
    for (const auto& dish : dishes) {
        SCOPED_TRACE(dish.recipe);
        EatingScreen* screen = openEating(dish.recipe);
        ASSERT_NE(screen->plateSprite, nullptr);
        ASSERT_NE(screen->foodSprite, nullptr);
        EXPECT_EQ(textureFileOf(screen->plateSprite), dish.plate);
        EXPECT_EQ(textureFileOf(screen->foodSprite), dish.food);
        for (auto [sprite, at] : {std::pair{screen->plateSprite, dish.plateAt}, std::pair{screen->foodSprite, dish.foodAt}}) {
            EXPECT_EQ(sprite->getParent(), screen);
            EXPECT_EQ(sprite->getLocalZOrder(), 0);
            // Places stretch with each axis by itself. The plate of recipe 1 at design (397.977,
            // 387.205) is expected near (373.10, 484.01).
            EXPECT_NEAR(sprite->getPositionX(), at.x * sx, 0.01);
            EXPECT_NEAR(sprite->getPositionY(), at.y * sy, 0.01);
            EXPECT_FLOAT_EQ(sprite->getScaleX(), sx);
            EXPECT_FLOAT_EQ(sprite->getScaleY(), sy);
        }
        // The nested parts hang on the plate for recipes 1 and 5 and on the food for recipe 2.
        // Recipes 3, 4 and 6 have none, so there both sprites must be childless.
        bw::Sprite* holder = dish.onPlate ? screen->plateSprite : screen->foodSprite;
        bw::Sprite* other = dish.onPlate ? screen->foodSprite : screen->plateSprite;
        EXPECT_TRUE(other->getChildren().empty());
        ASSERT_EQ(holder->getChildren().size(), dish.parts.size());
        const bw::Size size = holder->getContentSize();
        // Local coordinates of the holder, hence no screen scale here. Parts sit in the holder's
        // middle, except for recipe 5, whose bowl has a fixed place on the plate.
        const bw::Vec2 at = dish.recipe == 5 ? bw::Vec2(692.5f, 188.5f) : bw::Vec2(size.width / 2, size.height / 2);
        for (std::size_t i = 0; i < dish.parts.size(); ++i) {
            auto* part = static_cast<bw::Sprite*>(holder->getChildren()[i]);
            EXPECT_EQ(textureFileOf(part), dish.parts[i]);
            EXPECT_EQ(part->getLocalZOrder(), 1);
            EXPECT_FLOAT_EQ(part->getScaleX(), 1);
            EXPECT_NEAR(part->getPositionX(), at.x, 0.01);
            EXPECT_NEAR(part->getPositionY(), at.y, 0.01);
        }
    }
}

TEST_F(EatingScreenTest, TheFoodMovesIntoTheEdiblePictureAfterOneSecond) {
    const struct {
        int recipe;
        bool plateEdible;
        // Matches the part order of the dish table in the test above. For recipe 2 the capsicum
        // and the bowl's middle disappear while the bowl's back and front stay; for recipe 5 only
        // the bowl's middle disappears.
        std::vector<bool> partsShown;  // of the holder, in order
    } cases[] = {
        {1, false, {true}},
        {2, true, {false, true, false, true}},
        {3, false, {}},
        {5, true, {true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        EatingScreen* screen = openEating(c.recipe);
        ASSERT_NE(screen->eatTexture, nullptr);
        EXPECT_EQ(screen->eatTexture->getLocalZOrder(), EatingScreen::kBiteZOrder);
        // The texture covers the whole screen, which is why scene positions can be passed to
        // pixelOf as they are.
        EXPECT_EQ(screen->eatTexture->getPixelsWide(), 768);
        EXPECT_EQ(screen->eatTexture->getPixelsHigh(), 1024);
        // On the food, clear of the nested parts.
        const bw::Vec2 onFood = screen->foodSprite->getPosition() + bw::Vec2(-160, -130);
        // Before the move the texture is still empty and the sprite itself shows the food;
        // afterwards it is the other way round.
        EXPECT_EQ(pixelOf(screen->eatTexture, onFood).a, 0);
        EXPECT_EQ(screen->foodSprite->getOpacity(), 255);
        clearSounds();
        // 0.9 seconds stop short of the one second mark and the next 0.15 go past it, so the move
        // is pinned down from both sides.
        tick(0.9f);
        EXPECT_TRUE(soundsPlayed().empty());
        tick(0.15f);
        EXPECT_EQ(soundsPlayed().back(), "tap to eat.mp3");
        const bw::Color4B food = pixelOf(screen->eatTexture, onFood);
        EXPECT_EQ(food, bw::Color4B(220, 0, 0, 255));
        // The sprite is made transparent but stays in place, so its position and bounding box can
        // still be used to find points on the food.
        EXPECT_EQ(screen->foodSprite->getOpacity(), 0);
        // Outside the food: the plate only when it is edible too.
        const bw::Rect plate = screen->plateSprite->getBoundingBox();
        const bw::Vec2 plateOnly(plate.origin.x + 2, plate.origin.y + 2);
        // The probe lies two points inside the plate's lower left corner. Where the food's box
        // covers it too, it could not tell plate from food, so the check is skipped.
        if (!screen->foodSprite->getBoundingBox().containsPoint(plateOnly)) {
            EXPECT_EQ(pixelOf(screen->eatTexture, plateOnly).a != 0, c.plateEdible);
        }
        // Repeats by recipe number which dishes carry their parts on the plate. A new case of that
        // kind has to be added here as well, or the wrong children are looked at.
        bw::Sprite* holder = c.recipe == 1 || c.recipe == 5 ? screen->plateSprite : screen->foodSprite;
        for (std::size_t i = 0; i < c.partsShown.size(); ++i)
            EXPECT_EQ(holder->getChildren()[i]->isVisible(), c.partsShown[i]) << i;
    }
}

TEST_F(EatingScreenTest, ARecipeWithoutADishStillTakesBitesAndShowsTheCamera) {
    // Numbers on both sides of the dishes' range 1 to 6, including a negative one.
    for (int recipe : {0, 7, -1}) {
        SCOPED_TRACE(recipe);
        EatingScreen* screen = openEatingReady(recipe);
        EXPECT_EQ(screen->plateSprite, nullptr);
        EXPECT_EQ(screen->foodSprite, nullptr);
        EXPECT_NE(screen->photoFrame, nullptr);
        biteUntilCamera(screen);
        EXPECT_TRUE(screen->cameraButton->isVisible());
    }
}

TEST_F(EatingScreenTest, BannerDropsInRestsAndLeavesForGood) {
    EatingScreen* screen = openEating(1);
    bw::Sprite* banner = screen->tapToEatBanner;
    const bw::Vec2 rest = screen->S(406.962219f, 248.433762f);
    EXPECT_EQ(banner->getLocalZOrder(), 10);
    EXPECT_NEAR(banner->getPositionY(), rest.y + 2000, 0.01);
    ASSERT_EQ(banner->getChildren().size(), 1u);
    auto* glow = static_cast<bw::Sprite*>(banner->getChildren()[0]);
    EXPECT_EQ(textureFileOf(glow), "tap_to_eat1.png");
    EXPECT_EQ(glow->getLocalZOrder(), -1);
    const struct {
        float at;
        float y;
    } samples[] = {{0.45f, rest.y + 2000}, {1.55f, rest.y}, {2.9f, rest.y}, {4.1f, rest.y + 2000}, {8, rest.y + 2000}};
    // The samples are times since the opening, while tick takes a step, so the difference is
    // passed: 0.45 first, then 1.10 to reach 1.55. The banner is still up at 0.45, at rest from
    // 1.55 to 2.9 and up again at 4.1. The sample at 8 shows that it does not come back.
    float elapsed = 0;
    for (const auto& s : samples) {
        tick(s.at - elapsed);
        elapsed = s.at;
        EXPECT_NEAR(banner->getPositionY(), s.y, 0.5) << s.at;
    }
    // The banner leaves by moving off and is never hidden, so visibility cannot tell whether it is
    // gone.
    EXPECT_TRUE(banner->isVisible());
}

TEST_F(EatingScreenTest, TouchesOfTheFirstSecondAreIgnored) {
    EatingScreen* screen = openEating(1);
    const bw::Vec2 middle = screen->S(400, 450);
    tap(middle);
    tick(0.5f);
    tap(middle);
    EXPECT_EQ(screen->biteCount, 0);
    EXPECT_EQ(count("eat_sound_effect.mp3"), 0);
    tick(0.6f);
    // The same point as the two ignored taps, now 1.1 seconds in, so only the time can explain the
    // different result.
    tap(middle);
    EXPECT_EQ(screen->biteCount, 1);
}

TEST_F(EatingScreenTest, ABiteErasesTheStampsShapeAndOnlyBitesInsideTheRectangleCount) {
    EatingScreen* screen = openEatingReady(1);
    const bw::Color4B food(220, 0, 0, 255);
    const bw::Vec2 p(400, 400);
    // The stamp's columns: opaque, half transparent, clear.
    const bw::Vec2 erased(p.x - 10, p.y), halved(p.x + 5, p.y), kept(p.x + 15, p.y), far(p.x - 100, p.y + 100);
    clearSounds();
    tap(p);
    EXPECT_EQ(screen->biteCount, 1);
    EXPECT_EQ(count("eat_sound_effect.mp3"), 1);
    EXPECT_EQ(pixelOf(screen->eatTexture, erased), bw::Color4B(0, 0, 0, 0));
    const bw::Color4B half = pixelOf(screen->eatTexture, halved);
    // The stamp's half transparent column halves colour and alpha together: 255 becomes about 127
    // and red 220 becomes 110. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(half.a, 127, 2);
    EXPECT_NEAR(half.r, 110, 2);
    EXPECT_EQ(pixelOf(screen->eatTexture, kept), food);
    EXPECT_EQ(pixelOf(screen->eatTexture, far), food);
    // The stamp is not left in the scene.
    EXPECT_EQ(findSprite("eating.png"), nullptr);

    // Below the rectangle (y < 287) but on the food: erased, not counted, silent.
    const bw::Vec2 below(400, 270);
    // These two guards keep the case meaningful: should the layout shift, the test stops here and
    // does not go on with a point that no longer lies on the food outside the rectangle.
    ASSERT_FALSE(screen->biteRect().containsPoint(below));
    ASSERT_TRUE(screen->foodSprite->getBoundingBox().containsPoint(below));
    tap(below);
    EXPECT_EQ(screen->biteCount, 1);
    EXPECT_EQ(count("eat_sound_effect.mp3"), 1);
    EXPECT_EQ(pixelOf(screen->eatTexture, {below.x - 10, below.y}).a, 0);

    // The rectangle's edges, on a screen of other proportions too.
    const struct {
        bw::Vec2 design;
        bool counts;
    } edges[] = {{{122, 288}, true}, {{692, 627}, true}, {{120, 400}, false}, {{694, 400}, false},
                 {{400, 286}, false}, {{400, 629}, false}};
    // Each edge is probed just inside and just outside: left between 120 and 122, right between
    // 692 and 694, bottom between 286 and 288, top between 627 and 629.
    for (const auto& e : edges)
        EXPECT_EQ(screen->biteRect().containsPoint(screen->S(e.design.x, e.design.y)), e.counts)
            << e.design.x << "," << e.design.y;
}

TEST_F(EatingScreenTest, OnlyTheFirstTouchOfAnEventBites) {
    EatingScreen* screen = openEatingReady(1);
    // The dispatcher hands touches over one by one; a batch comes straight.
    bw::RefPtr<bw::Touch> first(new bw::Touch()), second(new bw::Touch());
    // RefPtr holds a reference of its own, so the one from new is given up; otherwise the touches
    // would never be freed.
    first->release();
    second->release();
    first->setTouchInfo(0, {400, 400}, true);
    second->setTouchInfo(1, {300, 300}, true);
    // The null event is fine only as long as the handler does not read it.
    screen->onTouchesBegan({first.get(), second.get()}, nullptr);
    EXPECT_EQ(screen->biteCount, 1);
    EXPECT_EQ(pixelOf(screen->eatTexture, {390, 400}).a, 0);
    EXPECT_EQ(pixelOf(screen->eatTexture, {290, 300}).a, 255);
}

TEST_F(EatingScreenTest, TheTenthBiteAndOnlyItShowsTheCamera) {
    setVisibleSize(720, 1280);
    EatingScreen* screen = openEatingReady(2);
    bw::Sprite* camera = screen->cameraButton;
    EXPECT_EQ(textureFileOf(camera), "BT_Camera.png");
    EXPECT_EQ(camera->getLocalZOrder(), 2);
    EXPECT_NEAR(camera->getPositionX(), 600 * 0.9375f, 0.01);
    EXPECT_NEAR(camera->getPositionY(), 953.273804f * 1.25f, 0.01);
    EXPECT_GT(camera->getNumberOfRunningActions(), 0u);  // pulsing while hidden
    const bw::Vec2 middle = screen->S(400, 450);
    // Each round adds one bite although it taps twice: the camera's design y of 953 is far above
    // the rectangle's top edge near 628. Nine rounds thus leave the count at nine.
    for (int bite = 1; bite <= 9; ++bite) {
        tap(middle);
        EXPECT_FALSE(camera->isVisible()) << bite;
        // The camera's place is an ordinary touch while it is hidden.
        tap(camera->getPosition());
        EXPECT_FALSE(screen->isFrameShown);
    }
    // Checked just before the tenth bite as well as after it, so the log line is tied to that very
    // bite.
    EXPECT_FALSE(bw::logContains("ViewComplet"));
    tap(middle);
    EXPECT_EQ(screen->biteCount, 10);
    EXPECT_TRUE(camera->isVisible());
    EXPECT_TRUE(bw::logContains("ViewComplet"));
    // Bites after the tenth go on counting and sounding, but they neither hide the camera nor take
    // the photo.
    tap(middle);
    tap(middle);
    EXPECT_EQ(screen->biteCount, 12);
    // Exactly one sound for each counted bite, so the nine taps on the hidden camera's place were
    // silent too.
    EXPECT_EQ(count("eat_sound_effect.mp3"), 12);
    EXPECT_TRUE(camera->isVisible());
    EXPECT_FALSE(screen->isFrameShown);
}

TEST_F(EatingScreenTest, TheBackKeyOpensTheExitAlertOnlyWhileTheMenuIsOn) {
    indexScene = 1;
    EatingScreen* screen = openEating(1);
    releaseKey();
    EXPECT_EQ(exitAlert(screen), nullptr);  // the first second
    tick(1.1f);
    releaseKey();
    RingAlertExtra* alert = exitAlert(screen);
    // Gives the alert time to settle before its state is checked and its close button is tapped.
    tick(1);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getLocalZOrder(), 101);
    EXPECT_EQ(AlertIndexEx, 51);
    EXPECT_FALSE(inputOn(screen));
    releaseKey();
    // Counts all the alerts among the children, because exitAlert returns only the first and would
    // miss a second one opened by the repeated key.
    int alerts = 0;
    for (bw::Node* child : screen->getChildren()) alerts += dynamic_cast<RingAlertExtra*>(child) ? 1 : 0;
    EXPECT_EQ(alerts, 1);
    // Its close switches the scene's input on again the next frame.
    tap(centreOf(alert->getCloseButton()));
    tick(0.5f);
    EXPECT_EQ(exitAlert(screen), nullptr);
    EXPECT_TRUE(inputOn(screen));
    // A second opening proves that the close left the back key working, not just the two input
    // switches.
    releaseKey();
    EXPECT_NE(exitAlert(screen), nullptr);
}

TEST_F(EatingScreenTest, ALiftedTouchIsLoggedAndDoesNothingElse) {
    EatingScreen* screen = openEatingReady(1);
    // This corner lies outside the bite rectangle, so the touch adds no bite. The move then passes
    // over the food, where a handler that bites on moves would give itself away.
    touchDown({10, 10});
    // Restarting the capture drops whatever the touch down logged, so the single expected line can
    // only come from the move or the lift.
    bw::stopLogCapture();
    bw::startLogCapture();
    touchMove({400, 400});
    touchUp({400, 400});
    EXPECT_EQ(screen->biteCount, 0);
    EXPECT_EQ(pixelOf(screen->eatTexture, {390, 400}).a, 255);
    EXPECT_EQ(bw::capturedLog(), std::vector<std::string>{"Vec2(400.000000,400.000000)"});
}

TEST_F(EatingScreenTest, TheMusicFollowsTheSoundSetting) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        // Written before the scene opens, because the music and the button's image are checked
        // straight after the opening. The second round also shows that the music of the first does
        // not play on.
        bw::UserDefault::getInstance()->setBoolForKey("isSound", sound);
        EatingScreen* screen = openEating(1);
        EXPECT_EQ(musicPlaying(), sound);
        EXPECT_EQ(textureFileOf(dynamic_cast<bw::Sprite*>(screen->soundButton->getNormalImage())), sound ? "BT_Sound.png" : "BT_Mute.png");
    }
}

}  // namespace
