// The whole honey chilli egg, from the selection's button to the eating
// scene, on two screen shapes: the settings, the banner and ad calls, and
// the route of each step.
#include "frontend/level_select.h"
#include "recipes/honey_chilli_egg/honey_chilli_fixture.h"
#include "serving/eating_screen.h"

namespace {

struct Screen {
    const char* name;
    float width, height;
};

class HoneyChilliRecipeTest : public HoneyChilliTest, public ::testing::WithParamInterface<Screen> {
public:
    // Ticks until the fade has ended on a scene holding a layer of the class.
    template <class Layer>
    Layer* waitForScene() {
        for (int i = 0; i < 600; ++i) {
            if (!bw::Director::getInstance()->isInTransition()) {
                if (auto* layer = firstChildOf<Layer>(runningScene())) return layer;
            }
            tickFrames(1);
        }
        return nullptr;
    }
    void tapNext() {
        ASSERT_TRUE(step->nextButton->isVisible());
        ASSERT_TRUE(step->nextButton->isEnabled());
        tap(step->nextButton->getParent()->convertToWorldSpace(step->nextButton->getPosition()));
    }
};

TEST_P(HoneyChilliRecipeTest, CookedFromTheSelectionToTheEatingScene) {
    setVisibleSize(GetParam().width, GetParam().height);
    const DesignScales scales = designScalesFor(bw::Director::getInstance()->getVisibleSize());
    GolbalscaleX = scales.x;
    GolbalscaleY = scales.y;
    GolbalScal = scales.min;
    isAdActive = true;
    javaCalls();
    ensureRunningScene();
    const LevelSelect::Recipe* recipe = LevelSelect::recipeFor(1);
    ASSERT_NE(recipe, nullptr);
    ASSERT_NE(recipe->route, nullptr);
    recipe->route();
    EXPECT_EQ(indexScene, 1);

    step = eggCut = waitForScene<Level3>();
    ASSERT_NE(eggCut, nullptr);
    EXPECT_EQ(ChoiseLevel, 3);
    playLevel3();
    EXPECT_EQ(javaCalls(), std::vector<std::string>{"hideAd()"});
    tapNext();

    step = batter = waitForScene<Level3_1>();
    ASSERT_NE(batter, nullptr);
    playLevel3_1();
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadChartboost()"}));
    tapNext();

    step = sauce = waitForScene<Level3_2>();
    ASSERT_NE(sauce, nullptr);
    playLevel3_2();
    EXPECT_TRUE(sauce->nextButton->isVisible());
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"showAd()", "loadAdmob()"}));
    tapNext();

    ASSERT_NE(waitForScene<EatingScreen>(), nullptr);
    EXPECT_EQ(ChoiseLevel, 3);
}

const Screen kScreens[] = {{"Design", 768, 1024}, {"Tall", 720, 1280}};
INSTANTIATE_TEST_SUITE_P(Screens, HoneyChilliRecipeTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
