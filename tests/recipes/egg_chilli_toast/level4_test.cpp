// The egg mixture step: its nine ingredients with their hand-over times, the
// stir tool's landing point and box on two screen shapes, the stir, and the
// misplays.
#include "recipes/egg_chilli_toast/level4.h"

#include "engine/audio/audio_engine.h"
#include "recipes/egg_chilli_toast/toast_fixture.h"
#include "recipes/mechanics/ingredient_queue.h"

namespace {

// From the drop of item `item`: the next item's voice and input back.
struct HandOverCase {
    int item;
    const char* nextVoice;
    float voiceAt;
    float inputAt;
};

const HandOverCase kHandOvers[] = {
    {1, "add grated mozzarella cheese.mp3", 4.4f, 3.3f},  // input with the entry
    {2, "add chilli powder.mp3", 4.4f, 3.3f},
    {3, "add chilli flakes.mp3", 4.2f, 4.3f},
    {4, "add salt.mp3", 4.2f, 4.5f},  // input 0.3 s after the salt's voice
    {5, "add chopped chilli.mp3", 4.2f, 4.3f},
    {6, "add egg white.mp3", 6.0f, 6.1f},
    {7, "add coriander leaves.mp3", 5.5f, 5.6f},
    {8, "add milk.mp3", 6.0f, 6.1f},
    {9, "mix it well.mp3", 6.2f, 6.3f},
};

class Level4Test : public ToastTest, public ::testing::WithParamInterface<bw::Size> {
protected:
    Level4* open() {
        setVisibleSize(GetParam().width, GetParam().height);
        scene = openStep<Level4>();
        return scene;
    }
    bw::Rect zoneOf(int item) const { return scene->at(scene->queue()->item(item).dropZone); }
    // Waits for the offered item to rest with input on, and drops it.
    void dropOffered(int item) {
        ASSERT_TRUE(waitReady(scene->itemSprite)) << item;
        ASSERT_EQ(scene->queueIndex(), item);
        ASSERT_TRUE(dragInto(scene->itemSprite, zoneOf(item))) << item;
    }
    // Ticks to `at` seconds after the moment `frames` was set to 0.
    void tickTo(int& frames, float at) {
        const int to = static_cast<int>(at / kFrame + 0.5f);
        tickFrames(to - frames);
        frames = to;
    }
    bw::Vec2 finger(float toolX, float toolY) const {
        return scene->S(toolX, toolY) + bw::Vec2(30, 80);
    }
    static bool sounding(const std::string& file) {
        for (const auto& effect : bw::AudioEngine::getInstance()->playingEffects()) {
            if (effect.file == file) return true;
        }
        return false;
    }
    // Takes the stir tool and rubs it over the bowl until stirCount is `to`.
    void stirTo(int to) {
        ASSERT_TRUE(waitReady(scene->itemSprite));
        touchDown(centreOf(scene->itemSprite));
        for (int i = 0; scene->stirCount < to && i < 1000; ++i) touchMove(finger(i % 2 ? 478.f : 498.f, 530));
        ASSERT_EQ(scene->stirCount, to);
    }
    void playToTheStir() {
        for (const HandOverCase& c : kHandOvers) {
            dropOffered(c.item);
            if (c.item == 9) break;
        }
        ASSERT_TRUE(waitReady(scene->itemSprite));
    }

    Level4* scene = nullptr;
};

TEST_P(Level4Test, TheItemComesInFromTheRightAndIsSpokenToAt1_5s) {
    open();
    EXPECT_EQ(ChoiseLevel, 4);
    const bw::Vec2 dock = scene->S(602, 720);
    EXPECT_EQ(textureFileOf(scene->itemSprite), "CT_bowl1.png");
    EXPECT_EQ(textureFileOf(scene->itemContent), "CT_bowl1_chopped_egg.png");
    for (int i = 1; i <= Level4::kStirTool; ++i) EXPECT_EQ(scene->items[static_cast<std::size_t>(i)], scene->itemSprite);
    // Input is on from 1 s, but the sliding item cannot be taken.
    tick(1.2f);
    EXPECT_TRUE(inputOn());
    touchDown(scene->itemSprite->getPosition());
    EXPECT_FALSE(scene->isDragging);
    touchUp(scene->itemSprite->getPosition());
    EXPECT_EQ(played("add onion.mp3"), 0);
    tick(0.35f);
    EXPECT_EQ(scene->itemSprite->getPosition(), dock);
    EXPECT_EQ(played("add onion.mp3"), 1);
    EXPECT_TRUE(scene->hintHands[1]->isVisible());
    EXPECT_EQ(scene->hintHands[1]->getPositionX(), dock.x);  // over it, bobbing
}

TEST_P(Level4Test, TheQueueTableLivesInTheStepsListsThatExtryItmeAddReads) {
    open();
    ASSERT_EQ(scene->layerImages.size(), static_cast<std::size_t>(Level4::kLayers));
    for (int i = 0; i < Level4::kLayers; ++i) {
        EXPECT_EQ(textureFileOf(scene->bowlLayers[i]), scene->layerImages[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(scene->layerImages.back(), "CT_screen1_milk.png");
    ASSERT_EQ(scene->containerImages.size(), 10u);
    ASSERT_EQ(scene->contentImages.size(), 10u);
    EXPECT_EQ(scene->containerImages[3], "chilli_flakes1.png");
    EXPECT_EQ(scene->containerImages[9], "stir.png");
    EXPECT_EQ(scene->contentImages[1], "CT_bowl1_cheese.png");
    EXPECT_EQ(scene->contentImages[6], "");
    // List index 5 is the green chilli: its bowl, its content at its own point.
    scene->ExtryItmeAdd(5);
    EXPECT_EQ(textureFileOf(scene->itemSprite), "CT_bowl1.png");
    EXPECT_EQ(textureFileOf(scene->itemContent), "CT_bowl_chopped_chilli.png");
    EXPECT_EQ(scene->itemContent->getPosition(), bw::Vec2(137, 142.5f));
    scene->ExtryItmeAdd(9);
    EXPECT_EQ(textureFileOf(scene->itemSprite), "stir.png");
    EXPECT_EQ(textureFileOf(scene->itemContent), "");
    EXPECT_TRUE(scene->itemContent->isVisible());
}

TEST_P(Level4Test, EachIngredientHandsOverInItsOwnTime) {
    open();
    for (const HandOverCase& c : kHandOvers) {
        SCOPED_TRACE(c.item);
        dropOffered(c.item);
        clearSounds();
        int frames = 0;
        tickTo(frames, std::min(c.inputAt, c.voiceAt) - 0.05f);
        EXPECT_FALSE(inputOn());
        EXPECT_EQ(played(c.nextVoice), 0);
        if (c.inputAt < c.voiceAt) {
            tickTo(frames, c.inputAt + 0.05f);
            EXPECT_TRUE(inputOn());
            tickTo(frames, c.voiceAt - 0.05f);
            EXPECT_EQ(played(c.nextVoice), 0);
            tickTo(frames, c.voiceAt + 0.05f);
            EXPECT_EQ(played(c.nextVoice), 1);
        } else {
            tickTo(frames, c.voiceAt + 0.05f);
            EXPECT_EQ(played(c.nextVoice), 1);
            tickTo(frames, c.inputAt - 0.05f);
            EXPECT_FALSE(inputOn());
            tickTo(frames, c.inputAt + 0.05f);
            EXPECT_TRUE(inputOn());
        }
        EXPECT_EQ(scene->queueIndex(), c.item + 1);
        // What the item left in the bowl, in full.
        bw::Sprite* layer = scene->bowlLayers[c.item - 1];
        tick(1);
        EXPECT_TRUE(layer->isVisible());
        EXPECT_EQ(layer->getOpacity(), 255);
        EXPECT_FLOAT_EQ(layer->getScale(), scene->scaleMin);
    }
    // The chopped egg's and cheese's contents went with them; the egg white
    // is spent, but its sprite stays.
    EXPECT_TRUE(scene->eggWhiteContent->isVisible());
    EXPECT_FLOAT_EQ(scene->eggWhiteContent->getScale(), 0);
}

TEST_P(Level4Test, TheStirToolLandsInPlaceAndStaysInsideItsBox) {
    open();
    playToTheStir();
    // After the milk: the tool, with no content and no pointer, at the
    // plain scene point (485, 610) whatever the screen.
    EXPECT_EQ(textureFileOf(scene->itemSprite), "stir.png");
    EXPECT_EQ(textureFileOf(scene->itemContent), "");
    EXPECT_EQ(scene->itemSprite->getPosition(), bw::Vec2(485, 610));
    EXPECT_FALSE(scene->hintHands[1]->isVisible());

    // Held: under the finger less the offset (30, 80); a finger far out
    // leaves it at the edges, pulled in by 10 and 20 units.
    touchDown(scene->itemSprite->getPosition());
    EXPECT_TRUE(sounding("stir_1.mp3"));
    touchMove(finger(470, 600));
    EXPECT_EQ(textureFileOf(scene->itemSprite), "stir1.png");
    EXPECT_NEAR(scene->itemSprite->getPositionX(), scene->S(470, 600).x, 0.01f);
    EXPECT_NEAR(scene->itemSprite->getPositionY(), scene->S(470, 600).y, 0.01f);
    touchMove(scene->S(-100, -100));
    EXPECT_NEAR(scene->itemSprite->getPositionX(), scene->S(362, 497).x + 10, 0.01f);
    EXPECT_NEAR(scene->itemSprite->getPositionY(), scene->S(362, 497).y + 10, 0.01f);
    touchMove(scene->S(900, 1100));
    EXPECT_NEAR(scene->itemSprite->getPositionX(), scene->S(558, 732).x - 20, 0.01f);
    EXPECT_NEAR(scene->itemSprite->getPositionY(), scene->S(558, 732).y - 10, 0.01f);
    // Let go: it stays, resting, and its loop ends.
    const bw::Vec2 left = scene->itemSprite->getPosition();
    touchUp(scene->S(900, 1100));
    EXPECT_FALSE(sounding("stir_1.mp3"));
    EXPECT_EQ(textureFileOf(scene->itemSprite), "stir.png");
    tick(0.7f);
    EXPECT_EQ(scene->itemSprite->getPosition(), left);
}

TEST_P(Level4Test, StrokesCountAcrossGrabsAndTheStirEndsAt150) {
    open();
    playToTheStir();
    stirTo(49);
    // A move outside the counting area counts and turns nothing.
    const float turned = scene->bowlLayers[0]->getRotation();
    touchMove(scene->S(900, 1100));
    EXPECT_EQ(scene->stirCount, 49);
    EXPECT_EQ(scene->bowlLayers[0]->getRotation(), turned);
    touchMove(finger(478, 530));
    EXPECT_EQ(scene->stirCount, 50);
    EXPECT_EQ(textureFileOf(scene->bowlLayers[8]), "CT_screen1_ani1.png");
    EXPECT_EQ(scene->bowlLayers[0]->getRotation(), turned + 9);
    touchUp(finger(478, 530));
    tick(0.6f);
    for (int i = 0; i < Level4::kLayers - 1; ++i) EXPECT_EQ(scene->bowlLayers[i]->getOpacity(), 0) << i;
    EXPECT_EQ(scene->bowlLayers[8]->getOpacity(), 255);

    // 149, a release, one more.
    stirTo(149);
    touchUp(finger(478, 530));
    EXPECT_EQ(scene->stirCount, 149);
    stirTo(150);
    EXPECT_EQ(textureFileOf(scene->bowlLayers[8]), "CT_screen1_ani3.png");
    EXPECT_FALSE(scene->isDragging);
    EXPECT_EQ(textureFileOf(scene->itemSprite), "stir.png");
    EXPECT_FALSE(sounding("stir_1.mp3"));
    touchUp(finger(478, 530));
    // Next shows at 2 s, answers from 3 s.
    tick(1.95f);
    EXPECT_FALSE(scene->nextButton->isVisible());
    tick(0.1f);
    EXPECT_TRUE(scene->nextButton->isVisible());
    EXPECT_FALSE(inputOn());
    tick(1);
    EXPECT_TRUE(inputOn());
    EXPECT_GT(scene->itemSprite->getPositionY(), scene->S(0, 1024).y);
    EXPECT_EQ(scene->stirCount, 150);
    ASSERT_TRUE(tapNext());
}

INSTANTIATE_TEST_SUITE_P(Screens, Level4Test, ::testing::Values(bw::Size(768, 1024), bw::Size(720, 1280)));

// Misplays on an item: where the finger lets it go. Each sends it home by a
// jump, with input off for 0.6 s and the pointer back at 0.5 s; nothing in
// the bowl or the queue changes.
struct MisplayCase {
    const char* name;
    int item;
    // The release point: this far right of the item's zone, measured from
    // the item's own box.
    float besideBy;
};

const MisplayCase kMisplays[] = {
    {"ChoppedEggBesideTheSmallZone", 1, 3},
    {"SaltBesideTheSmallZone", 5, 3},
    {"GreenChilliBesideThePanZone", 6, 3},
};

class Level4MisplayTest : public ToastTest, public ::testing::WithParamInterface<MisplayCase> {};

TEST_P(Level4MisplayTest, ALetGoItemGoesHomeAndIsOfferedAgain) {
    const MisplayCase& c = GetParam();
    auto* scene = openStep<Level4>();
    for (int item = 1; item < c.item; ++item) {
        ASSERT_TRUE(waitReady(scene->itemSprite));
        ASSERT_TRUE(dragInto(scene->itemSprite, scene->at(scene->queue()->item(item).dropZone)));
    }
    ASSERT_TRUE(waitReady(scene->itemSprite));
    ASSERT_EQ(scene->queueIndex(), c.item);
    const bw::Vec2 home = scene->itemSprite->getPosition();
    const std::string image = textureFileOf(scene->itemSprite);
    const bw::Rect zone = scene->at(scene->queue()->item(c.item).dropZone);
    const float w = scene->itemSprite->getBoundingBox().size.width;
    const bw::Vec2 beside(zone.getMaxX() + w / 2 + c.besideBy, zone.getMidY());
    touchDown(home);
    ASSERT_TRUE(scene->isDragging);
    EXPECT_EQ(textureFileOf(scene->itemSprite), image);  // kept while held
    touchMove(beside);
    ASSERT_TRUE(scene->isDragging);
    touchUp(beside);
    EXPECT_FALSE(scene->isDragging);
    EXPECT_FALSE(inputOn());
    EXPECT_FALSE(scene->hintHands[1]->isVisible());
    tick(0.55f);
    EXPECT_TRUE(scene->hintHands[1]->isVisible());
    EXPECT_FALSE(inputOn());
    tick(0.1f);
    EXPECT_TRUE(inputOn());
    tick(0.2f);
    EXPECT_EQ(scene->itemSprite->getPosition(), home);
    EXPECT_EQ(scene->itemSprite->getLocalZOrder(), 5);
    EXPECT_EQ(scene->queueIndex(), c.item);
    bw::Sprite* layer = scene->bowlLayers[c.item - 1];
    EXPECT_TRUE(layer->getOpacity() == 0 || !layer->isVisible() || layer->getScale() == 0);
    // A touch beside it takes nothing; on it, the same item again.
    touchDown(home + bw::Vec2(0, 2 * scene->itemSprite->getBoundingBox().size.height));
    EXPECT_FALSE(scene->isDragging);
    touchUp(home);
    ASSERT_TRUE(waitReady(scene->itemSprite));
    ASSERT_TRUE(dragInto(scene->itemSprite, zone));
    EXPECT_EQ(scene->itemIndex, c.item);
}

INSTANTIATE_TEST_SUITE_P(Misplays, Level4MisplayTest, ::testing::ValuesIn(kMisplays),
                         [](const ::testing::TestParamInfo<MisplayCase>& info) { return std::string(info.param.name); });

}  // namespace
