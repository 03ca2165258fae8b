// The boiled egg cut step: three cuts, the hand-over and the plating.
#include "recipes/mechanics/knife_cut.h"
#include "recipes/honey_chilli_egg/honey_chilli_fixture.h"

namespace {

class Level3Test : public HoneyChilliTest {
protected:
    Level3* open() {
        scene = openStep<Level3>();
        return scene;
    }
    bw::Rect cutZone() const {
        bw::Rect zone;
        scene->knifeCut()->currentZone(zone);
        return zone;
    }
    // Drags the knife into the zone; the finger lifts while input is off.
    bool cut() {
        if (!waitReady(scene->knifeSprite)) return false;
        const bw::Rect zone = cutZone();
        return dragInto(scene->knifeSprite, zone);
    }

    Level3* scene = nullptr;
};

TEST_F(Level3Test, ThreeCutsThenThePlatingEndsTheStep) {
    open();
    EXPECT_EQ(ChoiseLevel, 3);
    const char* const images[] = {"HC1_egg_2.png", "HC1_egg_4.png", "HC1_egg_5.png"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cut()) << "cut " << i + 1;
        EXPECT_EQ(scene->knifeSprite->getTag(), 20 + 10 * i);
        tick(1.2f);
        EXPECT_EQ(textureFileOf(scene->eggSprite), images[i]);
    }
    EXPECT_EQ(played("knife_cut.mp3"), 3);
    EXPECT_EQ(scene->knifeSprite->getOpacity(), 254);
    tick(3.0f);  // the hand-over: 4.1 s from the third hit
    EXPECT_EQ(scene->subStep, Level3::kPlating);
    ASSERT_TRUE(waitReady(scene->eggSprite));
    EXPECT_TRUE(scene->hintHands[2]->isVisible() || scene->hintHands[2]->getNumberOfRunningActions() > 0);
    const bw::Rect plate = scene->plateSprite->getBoundingBox();
    ASSERT_TRUE(dragFromTo(centreOf(scene->eggSprite), bw::Vec2(plate.getMidX(), plate.getMidY()),
                           [this] { return scene->eggSprite->getOpacity() == 254; }));
    tick(0.55f);
    for (bw::Sprite* piece : scene->eggPieces) EXPECT_EQ(piece->getOpacity(), 255);
    EXPECT_EQ(scene->eggSprite->getOpacity(), 0);
    EXPECT_FALSE(scene->nextButton->isVisible());
    tick(0.4f);
    EXPECT_TRUE(scene->nextButton->isVisible());
}

}  // namespace
