// The game played from launch by touches only, as a person plays it, once
// for each recipe: the loading bar, the title, Play, the recipe selection
// (the strip dragged to the recipe's button), the button, every step of the
// recipe through the scripted cook, the eating scene's ten bites, the
// camera, the photo in the frame and its share, and home back to the
// selection. Each stage is checked as it comes, the settings at the end. Then
// all the dishes in one run, and the road online with the title's poster.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/app_delegate.h"
#include "app/globals.h"
#include "app/settings_keys.h"
#include "engine/director/director.h"
#include "engine/image/image.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/scroll_view.h"
#include "frontend/frontend_test.h"
#include "frontend/level_select.h"
#include "frontend/loading_screen.h"
#include "frontend/main_screen.h"
#include "popups/ring_alert.h"
#include "serving/eating_screen.h"
#include "serving/photo_file.h"
#include "support/baked_egg_play.h"
#include "support/cook_targets.h"
#include "support/curry_play.h"
#include "support/eating_play.h"
#include "support/egg_puff_play.h"
#include "support/honey_chilli_play.h"
#include "support/omelette_play.h"
#include "support/scripted_cook.h"
#include "support/toast_play.h"
#include "support/web_service_fixture.h"

namespace {

// One recipe as the selection offers it and the eating scene serves it.
struct RecipeRow {
    const char* name;
    int tag;  // its button on the strip, 1..6 in on-screen order
    const char* voice;
    cook::RecipePlay (*play)();
    std::vector<std::string> steps;  // step classes, in order
    int choiseLevel;                 // the number its first step stores
    const char* plate;               // the dish on the eating scene
    const char* food;
};

const RecipeRow kRecipes[] = {
    {"HoneyChilliEgg", 1, "honey chilli egg.mp3", cook::honeyChilliPlay, {"Level3", "Level3_1", "Level3_2"}, 3,
     "HC3_plate.png", "HC3_plate_1.png"},
    {"OmeletteSproutRoll", 2, "omelette sprout roll.mp3", cook::omelettePlay, {"Level2", "Level2_1", "Level2_2"}, 2,
     "SP3_plate.png", "SP3_plae_food.png"},
    {"MasalaEggCurry", 3, "masala egg curry.mp3", cook::curryPlay, {"Level6"}, 6, "HC3_plate.png",
     "ME_screen2_ready_food.png"},
    {"EggPuff", 4, "egg puff.mp3", cook::eggPuffPlay, {"Level5", "Level5_1", "Level5_2", "Levle5_3"}, 5,
     "SP3_plate.png", "EP_screen5_ready_food.png"},
    {"EggChilliToast", 5, "egg chilli toast.mp3", cook::toastPlay, {"Level4", "Level4_1", "Level4_2"}, 4,
     "HC3_plate.png", "CT_screen4_ready_food.png"},
    {"BakedEgg", 6, "baked egg.mp3", cook::bakedEggPlay, {"Level1", "Level1_1", "Level1_2"}, 1, "pot_back.png",
     "pot_middle.png"},
};

void PrintTo(const RecipeRow& recipe, std::ostream* out) { *out << recipe.name; }

std::string classOf(const BaseScreen& step) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(step).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(step).name();
}

bool contains(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

class GameFromLaunchTest : public FrontendTest, public ::testing::WithParamInterface<RecipeRow> {
protected:
    void TearDown() override {
        destroyAppDelegate();
        FrontendTest::TearDown();
    }

    // Ticks (through the cook, in simulated time) until the scene of class
    // Screen is on stage and its fade is over.
    template <class Screen>
    Screen* arrive(const std::string& what) {
        Screen* screen = nullptr;
        chef.waitUntil(
            [&] {
                screen = bw::Director::getInstance()->isInTransition() ? nullptr
                                                                        : firstChildOf<Screen>(runningScene());
                return screen != nullptr;
            },
            what);
        return screen;
    }

    static bw::Vec2 middleOf(const bw::Node* node) {
        const bw::Rect box = cook::worldBox(node);
        return {box.getMidX(), box.getMidY()};
    }

    // Drags the strip leftwards, as a finger does, until the button stands
    // inside the strip's view, and gives its middle.
    bool scrollIntoView(LevelSelect* selection, int tag, bw::Vec2& at) {
        bw::ScrollView* strip = selection->recipeStrip;
        const bw::Rect view = cook::worldBox(strip);
        for (int drags = 0; drags < 30; ++drags) {
            at = middleOf(selection->recipeButtons[tag - 1]);
            if (view.containsPoint(at) && at.x > view.getMinX() + 60 && at.x < view.getMaxX() - 60) return true;
            const float y = view.getMidY();
            chef.down({view.getMaxX() - 80, y});
            for (int i = 1; i <= 20; ++i) chef.move({view.getMaxX() - 80 - 25.0f * float(i), y});
            chef.tick(0.2f);  // still: no fling
            chef.up({view.getMaxX() - 580, y});
            chef.waitUntil([strip] { return !strip->isAutoScrolling() && !strip->isDragging(); }, "the strip at rest");
        }
        return false;
    }

    // The app launched as the engine launches it, the Java side there from
    // the start.
    bool launch() {
        javaCalls();
        setLaunchScales();
        createAppDelegate();
        return heldAppDelegate()->launch();
    }

    // Play, once the title takes touches.
    bool tapPlay() {
        if (!chef.play(cook::tap("Play", [](BaseScreen& s) -> bw::Node* {
                           auto* t = dynamic_cast<MainScreen*>(&s);
                           return t ? t->playButton : nullptr;
                       }).ready(cook::Readiness::kFree))) {
            failed();
            return false;
        }
        return true;
    }

    // From launch to the selection taking touches, by the title's Play.
    LevelSelect* launchToTheSelection() {
        if (!launch()) {
            ADD_FAILURE() << "the launch failed";
            return nullptr;
        }

        // The loading bar: empty, half full at 4 s, then the title.
        chef.tickFrames(1);
        auto* loading = onStage<LoadingScreen>();
        if (!loading) {
            ADD_FAILURE() << "no loading scene";
            return nullptr;
        }
        EXPECT_NEAR(loading->loadingBar->getPercentage(), 0, 1);
        chef.tick(4);
        EXPECT_NEAR(loading->loadingBar->getPercentage(), 50, 1);
        chef.tick(3.9f);
        EXPECT_EQ(onStage<LoadingScreen>(), loading);
        if (!arrive<MainScreen>("the title")) return failed();
        EXPECT_NEAR(chef.simulatedSeconds(), 8 + 1.5, 0.1);

        if (!tapPlay()) return nullptr;
        EXPECT_FALSE(isSplash);
        return selectionTakingTouches("the recipe selection");
    }

    // The selection on stage, its hint scroll over.
    LevelSelect* selectionTakingTouches(const std::string& what) {
        LevelSelect* selection = arrive<LevelSelect>(what);
        if (!selection) return failed();
        EXPECT_EQ(indexScene, 1);
        if (!chef.waitUntil([selection] { return selection->recipeStrip->isTouchEnabled(); }, "the strip's input"))
            return failed();
        return selection;
    }

    // The recipe's button dragged into view and tapped, every step cooked;
    // the eating scene that serves the dish.
    EatingScreen* cookFromTheSelection(LevelSelect* selection, const RecipeRow& recipe) {
        bw::Vec2 at;
        if (!scrollIntoView(selection, recipe.tag, at)) return failed();
        clearSounds();
        chef.down(at);
        chef.up(at);
        EXPECT_EQ(LevelNumber, recipe.tag);
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{recipe.voice});

        if (!chef.waitUntil([this] { return chef.step() != nullptr; }, "the first step")) return failed();
        EXPECT_EQ(classOf(*chef.step()), recipe.steps.front());
        EXPECT_EQ(ChoiseLevel, recipe.choiseLevel);
        std::vector<std::string> stepsSeen;
        if (!chef.cook(recipe.play(), [&](std::size_t, BaseScreen& step) { stepsSeen.push_back(classOf(step)); }))
            return failed();
        EXPECT_EQ(stepsSeen, recipe.steps);

        EatingScreen* eating = arrive<EatingScreen>("the eating scene");
        if (!eating) return failed();
        EXPECT_EQ(ChoiseLevel, recipe.choiseLevel);
        EXPECT_TRUE(eating->plateSprite && textureFileOf(eating->plateSprite) == recipe.plate);
        EXPECT_TRUE(eating->foodSprite && textureFileOf(eating->foodSprite) == recipe.food);
        return eating;
    }

    // Ten bites and the camera; the photo of the dish in the frame.
    bool eatAndPhotograph(EatingScreen* eating) {
        if (!chef.play(cook::eatDish())) {
            failed();
            return false;
        }
        EXPECT_EQ(eating->biteCount, EatingScreen::kBitesToCamera);
        EXPECT_TRUE(eating->isFrameShown);
        bw::Image photo;
        EXPECT_TRUE(photo.initWithImageFile(photoFilePath()));
        const bw::Size visible = bw::Director::getInstance()->getVisibleSize();
        EXPECT_EQ(photo.getWidth(), int(visible.width));
        EXPECT_EQ(photo.getHeight(), int(visible.height));
        if (!eating->photoFrame) {
            ADD_FAILURE() << "no frame";
            return false;
        }
        const auto& framed = eating->photoFrame->getChildren();
        EXPECT_TRUE(std::any_of(framed.begin(), framed.end(), [](bw::Node* part) { return part->isVisible(); }))
            << "the frame shows no photo";
        return true;
    }

    // The frame's share, once it has landed (the Java side gets the file
    // once), and its home; the selection it leads back to.
    LevelSelect* shareAndGoHome() {
        const std::size_t sharesBefore = sharesSoFar();
        if (!chef.play(cook::shareFramedPhoto())) return failed();
        if (!chef.waitUntil([&] { return sharesSoFar() > sharesBefore; }, "the share")) return failed();
        if (!chef.play(cook::tap("frame home", cook::field(&EatingScreen::frameHomeButton))
                           .ready(cook::Readiness::kShown)))
            return failed();
        LevelSelect* selection = selectionTakingTouches("the recipe selection again");
        EXPECT_EQ(sharesSoFar(), sharesBefore + 1);
        return selection;
    }

    // A failure of the cook's; null (false) for the caller.
    std::nullptr_t failed() {
        ADD_FAILURE() << chef.failure();
        return nullptr;
    }

    // Java calls made so far in the run.
    const std::vector<std::string>& callsSoFar() {
        for (const std::string& call : javaCalls()) calls.push_back(call);
        return calls;
    }
    std::size_t sharesSoFar() {
        const std::vector<std::string>& made = callsSoFar();
        return std::size_t(std::count(made.begin(), made.end(), "ShareImageJNI()"));
    }

    cook::ScriptedCook chef{40};
    std::vector<std::string> calls;
};

TEST_P(GameFromLaunchTest, CookedFromLaunchToTheEatingSceneAndHome) {
    const RecipeRow& recipe = GetParam();
    const LevelSelect::Recipe* button = LevelSelect::recipeFor(recipe.tag);
    ASSERT_NE(button, nullptr);
    ASSERT_STREQ(button->voice, recipe.voice);
    ASSERT_NE(button->route, nullptr);

    LevelSelect* selection = launchToTheSelection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(bw::UserDefault::getInstance()->getIntegerForKey(settings::kScrollTimeLevel), 1);
    EatingScreen* eating = cookFromTheSelection(selection, recipe);
    ASSERT_NE(eating, nullptr);
    ASSERT_TRUE(eatAndPhotograph(eating));
    ASSERT_NE(shareAndGoHome(), nullptr);
    EXPECT_TRUE(contains(calls, "loadChartboost()"));  // the camera's interstitial: no poster is cached

    // The settings, as read back from the file.
    bw::UserDefault::resetForTests();
    auto* store = bw::UserDefault::getInstance();
    EXPECT_TRUE(std::filesystem::exists(store->filePath()));
    EXPECT_TRUE(store->getBoolForKey(settings::kIsFirstTime));
    EXPECT_TRUE(store->getBoolForKey(settings::kIsSound));
    EXPECT_EQ(store->getIntegerForKey(settings::kScrollTimeLevel), 2);
    EXPECT_EQ(store->getIntegerForKey(settings::kPosterTurnIndex), 1);  // offline: no poster was closed
    EXPECT_FALSE(store->hasKey(settings::kLastPosterWas));
    EXPECT_FALSE(store->getBoolForKey(settings::kVideoAdd));
    EXPECT_EQ(ChoiseLevel, recipe.choiseLevel);
    EXPECT_EQ(LevelNumber, recipe.tag);
    EXPECT_EQ(indexScene, 1);
}

// Back pressed after every gesture and all through the waits of every step
// and of the eating scene: each press that the scene takes opens one exit
// alert, under which the scene's input stays off however long it is up,
// which a second Back does not double, and whose close button gives play
// back; the dish is still cooked and eaten.
TEST_P(GameFromLaunchTest, BackPressedAtEveryMomentOpensOneAlertAndPlayGoesOn) {
    const RecipeRow& recipe = GetParam();
    LevelSelect* selection = launchToTheSelection();
    ASSERT_NE(selection, nullptr);
    chef.pressBackAtEveryMoment();
    EatingScreen* eating = cookFromTheSelection(selection, recipe);
    ASSERT_NE(eating, nullptr);
    ASSERT_TRUE(eatAndPhotograph(eating));
    chef.stopPressingBack();
    EXPECT_GE(chef.alertsOpened(), int(recipe.steps.size()) + 1);
}

// A player cooks one dish after another in one run: every dish of the
// selection, each time back from the eating scene's home.
TEST_F(GameFromLaunchTest, EveryDishInOneRun) {
    LevelSelect* selection = launchToTheSelection();
    ASSERT_NE(selection, nullptr);
    // Textures held on the selection after each dish; the first dish again
    // at the end leaves no more behind than it did the first time.
    std::vector<std::size_t> textures;
    std::vector<const RecipeRow*> dishes;
    for (const RecipeRow& recipe : kRecipes) dishes.push_back(&recipe);
    dishes.push_back(dishes.front());
    for (const RecipeRow* recipe : dishes) {
        SCOPED_TRACE(recipe->name);
        EatingScreen* eating = cookFromTheSelection(selection, *recipe);
        ASSERT_NE(eating, nullptr);
        ASSERT_TRUE(eatAndPhotograph(eating));
        selection = shareAndGoHome();
        ASSERT_NE(selection, nullptr);
        textures.push_back(bw::Director::getInstance()->getTextureCache()->getTextureCount());
    }
    EXPECT_LE(textures.back(), textures.front());
    // One hint scroll a visit, the first few visits only.
    EXPECT_EQ(bw::UserDefault::getInstance()->getIntegerForKey(settings::kScrollTimeLevel), LevelSelect::kHintScrolls);
}

// Online, against the publisher's service on loopback: the title's first
// visit shows the poster, which the player closes; the camera tap on the
// eating scene then opens that cached poster instead of asking for an
// interstitial.
class GameOnlineFromLaunchTest : public GameFromLaunchTest {
protected:
    // The poster of the scene on stage once it is shown, dropped in.
    RingAlert* posterShown(bw::Node* scene) {
        RingAlert* poster = nullptr;
        const bool shown = waitFor([&] {
            poster = dynamic_cast<RingAlert*>(scene->getChildByTag(RingAlert::kTag));
            return poster && poster->getPosterSprite()->isVisible();
        });
        if (!shown) return nullptr;
        chef.tick(1);
        return poster;
    }
    void closePoster(bw::Node* scene, RingAlert* poster) {
        chef.down(centreOf(poster->getCloseButton()));
        chef.up(centreOf(poster->getCloseButton()));
        chef.waitUntil([&] { return scene->getChildByTag(RingAlert::kTag) == nullptr; }, "the poster closed");
    }

    // Lives across the tests' own TearDown/SetUp rounds: the engine reset
    // closes the client's connections before the server goes.
    bwtest::FakeWebService web;
};

TEST_F(GameOnlineFromLaunchTest, TheTitlesPosterComesBackAfterTheCamera) {
    using bwtest::FakeWebService;
    const RecipeRow& bakedEgg = kRecipes[5];
    web.serveBannerList(FakeWebService::bannerListJson({{1, {web.servePoster(1, "https://store.example.com/p1")}}}));
    web.serveGameList(FakeWebService::gameListJson(web.serveGames(4)));
    web.serveSingleGame(
        FakeWebService::singleGameJson(web.serveImage("new.png", FakeWebService::png(120, 120)), "https://store.example.com/g"));
    setOnline(true);

    // The title's poster, closed by its button before Play.
    ASSERT_TRUE(launch());
    MainScreen* title = arrive<MainScreen>("the title");
    ASSERT_NE(title, nullptr) << chef.failure();
    RingAlert* poster = posterShown(title);
    ASSERT_NE(poster, nullptr);
    closePoster(title, poster);
    auto* store = bw::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey(settings::kLastPosterWas), 1);
    EXPECT_TRUE(store->getBoolForKey(settings::posterCachedKey(1)));
    ASSERT_TRUE(tapPlay());

    LevelSelect* selection = selectionTakingTouches("the recipe selection");
    ASSERT_NE(selection, nullptr);
    EatingScreen* eating = cookFromTheSelection(selection, bakedEgg);
    ASSERT_NE(eating, nullptr);

    // The camera: the cached poster 0.8 s later, no interstitial.
    callsSoFar();
    const std::size_t callsBefore = calls.size();
    ASSERT_TRUE(eatAndPhotograph(eating));
    RingAlert* again = posterShown(eating);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getKind(), RingAlert::kCachedPoster);
    EXPECT_EQ(again->getPosterSlot(), 1);
    closePoster(eating, again);
    callsSoFar();
    const std::vector<std::string> since(calls.begin() + long(callsBefore), calls.end());
    EXPECT_FALSE(contains(since, "loadChartboost()"));
    ASSERT_NE(shareAndGoHome(), nullptr);

    for (const char* file : {"bannerFile.json", "moregame.json", "singlegame.json", "webPoster1.png"})
        EXPECT_TRUE(std::filesystem::exists(writableDir + file)) << file;
    EXPECT_EQ(store->getIntegerForKey(settings::kPosterTurnIndex), 2);
    EXPECT_EQ(store->getIntegerForKey(settings::kLastPosterWas), 1);
}

INSTANTIATE_TEST_SUITE_P(Recipes, GameFromLaunchTest, ::testing::ValuesIn(kRecipes),
                         [](const ::testing::TestParamInfo<RecipeRow>& info) { return std::string(info.param.name); });

}  // namespace
