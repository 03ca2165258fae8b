// The boiled egg cut step: three cuts, the hand-over and the plating.
#include "recipes/honey_chilli_egg/honey_chilli_fixture.h"

namespace {

TEST_F(HoneyChilliTest, Level3CutsThreeTimesThenThePlatingEndsTheStep) {
    eggCut = openStep<Level3>();
    EXPECT_EQ(ChoiseLevel, 3);
    const char* const images[] = {"HC1_egg_2.png", "HC1_egg_4.png", "HC1_egg_5.png"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cutEgg()) << "cut " << i + 1;
        EXPECT_EQ(eggCut->knifeSprite->getTag(), 20 + 10 * i);
        tick(1.2f);
        EXPECT_EQ(textureFileOf(eggCut->eggSprite), images[i]);
    }
    EXPECT_EQ(played("knife_cut.mp3"), 3);
    EXPECT_EQ(eggCut->knifeSprite->getOpacity(), 254);
    tick(3.0f);  // the hand-over: 4.1 s from the third hit
    EXPECT_EQ(eggCut->subStep, Level3::kPlating);
    ASSERT_TRUE(plateEgg());
    tick(0.55f);
    for (bw::Sprite* piece : eggCut->eggPieces) EXPECT_EQ(piece->getOpacity(), 255);
    EXPECT_EQ(eggCut->eggSprite->getOpacity(), 0);
    EXPECT_FALSE(eggCut->nextButton->isVisible());
    tick(0.4f);
    EXPECT_TRUE(eggCut->nextButton->isVisible());
}

}  // namespace
