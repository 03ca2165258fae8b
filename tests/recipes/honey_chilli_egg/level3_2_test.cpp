// The sauce step played through.
#include "recipes/honey_chilli_egg/honey_chilli_fixture.h"

namespace {

// Plays the sauce step from knob on to knob off without a mistake. The additions have to be made
// in the step's own order, as each becomes available after the one before. Pours, stirs and waits
// come from the shared fixture, and the test checks the scene after each group and the voices at
// the end.
class Level3_2Test : public HoneyChilliTest {
public:
    Level3_2* open() {
        sauce = openStep<Level3_2>();
        tick(1.1f);
        return sauce;
    }
    Level3_2*& scene = sauce;
};

// The thirteen are five pours up to the onion, four sauces, the first stir, the fried eggs, the
// spring onion and the second stir.
TEST_F(Level3_2Test, ThirteenAdditionsThenTheKnobOff) {
    open();
    slideKnob(10);
    EXPECT_EQ(played("add oil in pan.mp3"), 1);
    // Items count from 1 here, so index 0 is not poured.
    for (int n = 1; n <= Level3_2::kOnion; ++n) ASSERT_TRUE(pour(scene->items[static_cast<std::size_t>(n)])) << n;
    ASSERT_TRUE(waitReady(nullptr, 8));
    EXPECT_EQ(scene->items[Level3_2::kFirstSauce]->getOpacity(), 255);
    // A sauce is poured by dragging its spoon, not its bowl.
    for (int k = 1; k <= Level3_2::kSauces; ++k) {
        ASSERT_TRUE(pour(scene->spoons[k])) << k;
        tick(1.3f);
        EXPECT_FLOAT_EQ(scene->sauceLayers[k]->getScale(), scene->scaleMin);
    }
    ASSERT_TRUE(stir(Level3_2::kFirstStir));
    EXPECT_EQ(scene->stirCount, 183);
    EXPECT_EQ(scene->panMix->getOpacity(), 255);
    ASSERT_TRUE(pour(scene->items[Level3_2::kFriedEggs]));
    tick(1.2f);
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(scene->panEggs[n]->isVisible());
    ASSERT_TRUE(pour(scene->items[Level3_2::kSpringOnion]));
    ASSERT_TRUE(stir(Level3_2::kSecondStir));
    // The count is not reset between the stirs: 183 strokes of the first plus 67 of the second
    // make 250.
    EXPECT_EQ(scene->stirCount, 250);
    EXPECT_EQ(scene->panMixFinal->getOpacity(), 255);
    tick(2.5f);
    EXPECT_EQ(scene->knobSprite->getOpacity(), 255);
    ASSERT_TRUE(waitReady());
    slideKnob(-10);
    EXPECT_TRUE(scene->nextButton->isVisible());
    // The oil's voice was checked right after the knob, so it is not in this list.
    for (const char* voice : {"add dry chilli.mp3", "add garlic.mp3", "add ginger.mp3", "add onion.mp3",
                              "add chilli sauce.mp3", "add honey.mp3", "add lemon juice.mp3", "add soya sauce.mp3",
                              "add fry eggs.mp3", "add spring onion.mp3"}) {
        EXPECT_EQ(played(voice), 1) << voice;
    }
    EXPECT_EQ(played("mix it well.mp3"), 2);
}

}  // namespace
