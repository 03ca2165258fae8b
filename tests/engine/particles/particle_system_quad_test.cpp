/*
 * Drives a particle emitter through simulated time and checks what it emits, where its particles
 * go and which pixels it draws. The fixture starts an empty scene, each test hangs its emitters in
 * it, and ticking frames or seconds advances them; particle counts and positions are then read
 * back. Emitters come either from plist files on disk or from a config built in code. Expected
 * counts follow from emission rate, lifetime and duration, so changing one of those numbers means
 * reworking the tick lengths around it. Two helpers near the end build the base64 and zlib data
 * for the embedded texture test.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/image/image.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "support/engine_test.h"

namespace {

using bw::ParticleConfig;
using bw::ParticleSystemQuad;

// The sugar plist names a texture file that does not exist, so tests using it run with the
// placeholder unless they set another texture.
const std::string kSugar = std::string(BW_TEST_DATA_DIR) + "/particles/sugar_fall.plist";
// A radius-mode emitter without any texture, unlike the sugar plist, which ends up with a
// placeholder.
const std::string kRing = std::string(BW_TEST_DATA_DIR) + "/particles/ring.plist";

// Gives each test a running scene that has already been through one frame, so the first tick in a
// test body acts on the emitters and not on scene start-up.
class ParticleSystemQuadTest : public bw::test::EngineTest {
protected:
    // The base set-up has to run first, because starting a scene relies on the engine being ready.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
        bw::test::tickFrames(1);
    }
    // Returns its argument so that creating and adding fit on one line. A system has to be in the
    // running scene for the ticks to reach it.
    ParticleSystemQuad* add(ParticleSystemQuad* system) {
        scene->addChild(system, 50);
        return system;
    }
    // A steady fountain whose particles are easy to follow.
    static ParticleConfig simple() {
        // At 60 particles a second the cap of 10 is reached after about 0.17 s, well inside the
        // life of 1 s. Speed 0 keeps particles where they were emitted, so any movement comes from
        // what a test adds.
        ParticleConfig c;
        c.maxParticles = 10;
        c.life = 1;
        c.emissionRate = 60;
        c.speed = 0;
        c.angle = 0;
        c.startSize = 10;
        return c;
    }
    bw::Scene* scene = nullptr;
};

TEST_F(ParticleSystemQuadTest, ReadsTheEmitterSettingsOfThePlist) {
    bw::startLogCapture();
    ParticleSystemQuad* system = add(ParticleSystemQuad::create(kSugar));
    ASSERT_NE(system, nullptr);
    const ParticleConfig& c = system->getConfig();
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_EQ(c.duration, ParticleConfig::kDurationInfinity);
    EXPECT_FLOAT_EQ(c.life, 0.8f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.2f);
    EXPECT_FLOAT_EQ(c.angle, 270);
    EXPECT_FLOAT_EQ(c.angleVar, 10);
    EXPECT_FLOAT_EQ(c.speed, 60);
    EXPECT_FLOAT_EQ(c.speedVar, 15);
    EXPECT_EQ(c.gravity, bw::Vec2(0, -400));
    EXPECT_FLOAT_EQ(c.startSize, 14);
    EXPECT_FLOAT_EQ(c.startSizeVar, 4);
    EXPECT_FLOAT_EQ(c.endSize, 4);
    EXPECT_FLOAT_EQ(c.endSpin, 180);
    EXPECT_EQ(c.posVar, bw::Vec2(12, 0));
    EXPECT_FLOAT_EQ(c.endColor.g, 0.75f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0);
    EXPECT_EQ(c.mode, ParticleConfig::EmitterMode::kGravity);
    EXPECT_EQ(c.textureFileName, "sugar_grain.png");
    // Straight-alpha factors from the file, on premultiplied textures.
    EXPECT_EQ(c.blend, bw::BlendFunc::alphaPremultiplied());
    // The named texture is missing: the cache's placeholder stands in.
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_TRUE(system->getTexture()->isPlaceholder());
    EXPECT_TRUE(system->isActive());
    EXPECT_FALSE(system->isAutoRemoveOnFinish());
    bw::stopLogCapture();
}

TEST_F(ParticleSystemQuadTest, MissingPlistGivesASmallDefaultBurstAndOneLogLine) {
    bw::startLogCapture();
    // The path cannot be read, yet create still has to hand back a usable system instead of null.
    ParticleSystemQuad* system = add(ParticleSystemQuad::create("no_such_effect.plist"));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(bw::capturedLog().size(), 1u);
    EXPECT_TRUE(bw::logContains("no_such_effect.plist"));
    bw::stopLogCapture();
    // Six frames are enough for the default burst to emit and end: particles are in flight while
    // the system is already inactive.
    bw::test::tickFrames(6);
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_LE(system->getParticleCount(), 24u);
    EXPECT_FALSE(system->isActive());
    // Two seconds outlast the longest life in the default burst.
    bw::test::tickSeconds(2);
    EXPECT_EQ(system->getParticleCount(), 0u);
    // Auto-remove is off: the finished burst stays in the tree.
    EXPECT_EQ(system->getParent(), scene);
}

TEST_F(ParticleSystemQuadTest, BrokenOrHostilePlistsFallBackOrAreBounded) {
    // The flag tells whether parsePlist should accept the text. A well-formed emitter dictionary
    // with unreadable numbers still counts as parsed.
    struct Case { const char* name; std::string xml; bool parses; };
    const Case cases[] = {
        {"NotXml", "this is not xml", false},
        {"NotAPlist", "<html><body/></html>", false},
        {"EmptyDict", "<plist><dict/></plist>", false},
        {"OtherPlist", "<plist><dict><key>frames</key><dict/></dict></plist>", false},
        {"Garbage numbers", "<plist><dict><key>maxParticles</key><real>lots</real>"
                            "<key>particleLifespan</key><real>nan</real></dict></plist>", true},
    };
    for (const Case& c : cases) {
        ParticleConfig config;
        // 7 is a marker unlike the default of 50. If it survives, a failed parse left the caller's
        // config untouched; if it becomes 50, the unreadable number was replaced by the default.
        config.maxParticles = 7;
        EXPECT_EQ(ParticleSystemQuad::parsePlist(c.xml, config), c.parses) << c.name;
        if (!c.parses) {
            EXPECT_EQ(config.maxParticles, 7) << c.name;
        } else {
            EXPECT_EQ(config.maxParticles, 50) << c.name;
            // "nan" must not get through as a lifetime, since a comparison against it would never
            // be true; the default of 1 is used.
            EXPECT_FLOAT_EQ(config.life, 1) << c.name;
        }
    }
    ParticleConfig huge = simple();
    // Without a bound, two billion particles would mean an enormous allocation. The request is cut
    // to 10000 at most and the cut is logged.
    huge.maxParticles = 2000000000;
    bw::startLogCapture();
    ParticleSystemQuad* system = add(ParticleSystemQuad::createWithConfig(huge));
    EXPECT_LE(system->getConfig().maxParticles, 10000);
    EXPECT_TRUE(bw::logContains("particles asked for"));
    bw::stopLogCapture();
}

TEST_F(ParticleSystemQuadTest, EmitsUpToTheMaximumAndStopsAfterTheDuration) {
    ParticleConfig c = simple();
    c.duration = 0.5f;
    ParticleSystemQuad* system = add(ParticleSystemQuad::createWithConfig(c));
    bw::test::tickSeconds(0.1);
    const std::size_t early = system->getParticleCount();
    // 0.1 s at 60 a second gives about 6 particles; the range leaves room for frame rounding.
    EXPECT_GE(early, 4u);
    EXPECT_LE(early, 7u);
    bw::test::tickSeconds(0.3);
    // By 0.4 s the rate would have given 24, but the cap holds at 10, and none has reached its
    // life of 1 s yet.
    EXPECT_EQ(system->getParticleCount(), 10u);
    EXPECT_TRUE(system->isFull());
    bw::test::tickSeconds(0.2);
    EXPECT_FALSE(system->isActive());
    // The clock now stands at 1.7 s. Emission ended at 0.5 s, so the last possible particle was
    // gone by about 1.5 s.
    bw::test::tickSeconds(1.1);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemQuadTest, StopLetsParticlesLiveOutAndResetStartsAfresh) {
    ParticleSystemQuad* system = add(ParticleSystemQuad::createWithConfig(simple()));
    bw::test::tickSeconds(0.1);
    system->stopSystem();
    const std::size_t inFlight = system->getParticleCount();
    ASSERT_GT(inFlight, 0u);
    bw::test::tickSeconds(0.5);
    // The oldest particle is about 0.6 s old here, short of its 1 s life, so an unchanged count
    // shows that stopping neither kills particles nor emits more.
    EXPECT_EQ(system->getParticleCount(), inFlight);
    bw::test::tickSeconds(0.6);
    EXPECT_EQ(system->getParticleCount(), 0u);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    bw::test::tickSeconds(0.1);
    EXPECT_GT(system->getParticleCount(), 0u);
    // Resetting while particles are in flight drops them at once, with no tick in between.
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemQuadTest, CreatedStoppedEmitsNothingUntilReset) {
    ParticleSystemQuad* system = add(ParticleSystemQuad::create(kSugar));
    // Stopped before the first tick, so not even one particle gets out.
    system->stopSystem();
    bw::test::tickSeconds(1);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    bw::test::tickSeconds(0.2);
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemQuadTest, ZeroScaleClearsWhatIsInFlight) {
    ParticleSystemQuad* system = add(ParticleSystemQuad::create(kSugar));
    bw::test::tickSeconds(0.3);
    ASSERT_GT(system->getParticleCount(), 0u);
    // Stopping first matters: otherwise the system could emit anew once the scale is back, and the
    // check for old particles returning would prove nothing.
    system->stopSystem();
    system->setScale(0);
    EXPECT_EQ(system->getParticleCount(), 0u);
    // Back at full scale, a reset emits again; nothing old comes back.
    system->setScale(1);
    bw::test::tickFrames(1);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    bw::test::tickSeconds(0.2);
    EXPECT_GT(system->getParticleCount(), 0u);
    // A zero scale on one axis counts too.
    system->setScaleY(0);
    // The system is still active here, so the clearing does not depend on it having been stopped.
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemQuadTest, SameSeedSameParticles) {
    auto run = [this] {
        // Seeding comes before creation so that every random draw, from creation onwards, starts
        // at the same point in both runs.
        bw::setRandomSeed(1234);
        ParticleSystemQuad* system = add(ParticleSystemQuad::create(kSugar));
        system->setPosition(300, 400);
        bw::test::tickSeconds(0.5);
        std::vector<bw::Vec2> positions = system->particlePositions();
        // Positions are taken before removal. Left in the scene, the first system would keep
        // ticking during the second run and use up random numbers, shifting the sequence.
        system->removeFromParent();
        return positions;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_FLOAT_EQ(first[i].x, second[i].x);
        EXPECT_FLOAT_EQ(first[i].y, second[i].y);
    }
}

TEST_F(ParticleSystemQuadTest, GravityPullsAndAngleAimsTheParticles) {
    ParticleConfig c = simple();
    // One long-lived particle stays at index 0 for the whole test, so its path can be read without
    // matching particles between frames.
    c.maxParticles = 1;
    c.life = 5;
    c.positionType = ParticleConfig::PositionType::kGrouped;
    c.gravity = bw::Vec2(0, -100);
    ParticleSystemQuad* falling = add(ParticleSystemQuad::createWithConfig(c));
    c.gravity = bw::Vec2();
    c.speed = 60;
    // Angles are in degrees, with 90 pointing up: speed 60 for one second gives y = 60. The x
    // tolerance covers the cosine of 90 degrees not being exactly zero in floats.
    c.angle = 90;
    ParticleSystemQuad* rising = add(ParticleSystemQuad::createWithConfig(c));
    bw::test::tickSeconds(1);
    ASSERT_EQ(falling->getParticleCount(), 1u);
    ASSERT_EQ(rising->getParticleCount(), 1u);
    // y = -g t^2 / 2 after about one second (frame stepping adds a little).
    EXPECT_NEAR(falling->particlePositions()[0].y, -50, 3);
    EXPECT_NEAR(falling->particlePositions()[0].x, 0, 1e-3);
    EXPECT_NEAR(rising->particlePositions()[0].y, 60, 2);
    EXPECT_NEAR(rising->particlePositions()[0].x, 0, 1e-3);
}

TEST_F(ParticleSystemQuadTest, RadiusEmittersKeepTheirParticlesOnTheCircle) {
    ParticleSystemQuad* system = add(ParticleSystemQuad::create(kRing));
    ASSERT_EQ(system->getConfig().mode, ParticleConfig::EmitterMode::kRadius);
    EXPECT_EQ(system->getTexture(), nullptr);
    // The extra parentheses keep the preprocessor from splitting the braced initialiser at its
    // comma into two macro arguments.
    EXPECT_EQ(system->getConfig().blend, (bw::BlendFunc{bw::BlendFactor::kOne, bw::BlendFactor::kOne}));
    bw::test::tickSeconds(1);
    ASSERT_GT(system->getParticleCount(), 0u);
    // Positions are relative to the emitter, so the length is the distance from its centre, here a
    // radius of 100.
    for (const bw::Vec2& p : system->particlePositions()) EXPECT_NEAR(p.length(), 100, 0.01);
}

TEST_F(ParticleSystemQuadTest, FreeParticlesStayInTheWorldWhenTheSystemMoves) {
    ParticleConfig c = simple();
    c.maxParticles = 1;
    c.life = 5;
    c.positionType = ParticleConfig::PositionType::kFree;
    ParticleSystemQuad* free = add(ParticleSystemQuad::createWithConfig(c));
    c.positionType = ParticleConfig::PositionType::kGrouped;
    ParticleSystemQuad* grouped = add(ParticleSystemQuad::createWithConfig(c));
    bw::test::tickFrames(3);
    free->setPosition(100, 0);
    grouped->setPosition(100, 0);
    // Positions are reported in the system's own space. A free particle stays at world x = 0, so
    // after the system moves to 100 it reads 0 - 100 = -100; a grouped one moves along and still
    // reads 0.
    EXPECT_NEAR(free->particlePositions()[0].x, -100, 1e-3);
    EXPECT_NEAR(grouped->particlePositions()[0].x, 0, 1e-3);
}

TEST_F(ParticleSystemQuadTest, TakesAnotherSpritesTextureAndStartSize) {
    ParticleSystemQuad* system = add(ParticleSystemQuad::create(kSugar));
    bw::Sprite* source = bw::Sprite::create("particle_peprika.png");
    ASSERT_NE(source, nullptr);
    scene->addChild(source);
    system->setTexture(source->getTexture());
    EXPECT_EQ(system->getTexture(), source->getTexture());
    system->setStartSize(80);
    system->setStartSizeVar(0);
    // The reset clears particles made with the plist's sizes, so those that follow use the new
    // start size.
    system->resetSystem();
    bw::test::tickFrames(1);
    EXPECT_FLOAT_EQ(system->getStartSize(), 80);
    system->setGlobalZOrder(1);
    EXPECT_EQ(system->getGlobalZOrder(), 1);
    // The texture outlives the sprite it came from.
    source->removeFromParent();
    bw::test::tickFrames(1);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_GT(system->getTexture()->getPixelsWide(), 0);
}

TEST_F(ParticleSystemQuadTest, AutoRemoveTakesAFinishedSystemOutOfTheTreeOnlyWhenOn) {
    ParticleConfig c = simple();
    c.duration = 0.1f;
    c.life = 0.2f;
    // Emission ends at 0.1 s and the last particle dies near 0.3 s. The checks at 0.2 s and 0.5 s
    // therefore fall before and after the finish.
    for (bool autoRemove : {false, true}) {
        SCOPED_TRACE(autoRemove ? "auto-remove on" : "auto-remove off (the default)");
        // Holding a reference keeps the system alive once auto-remove takes it out of the tree, so
        // its count and parent can still be read.
        bw::RefPtr<ParticleSystemQuad> system(add(ParticleSystemQuad::createWithConfig(c)));
        EXPECT_FALSE(system->isAutoRemoveOnFinish());
        if (autoRemove) system->setAutoRemoveOnFinish(true);
        bw::test::tickSeconds(0.2);
        EXPECT_EQ(system->getParent(), scene);
        bw::test::tickSeconds(0.3);
        EXPECT_EQ(system->getParticleCount(), 0u);
        EXPECT_EQ(system->getParent(), autoRemove ? nullptr : scene);
        if (!autoRemove) {
            // A finished system left in the tree starts again on reset.
            system->resetSystem();
            bw::test::tickSeconds(0.05);
            EXPECT_GT(system->getParticleCount(), 0u);
            system->removeFromParent();
        }
    }
}

TEST_F(ParticleSystemQuadTest, DrawsEachParticleAsAQuadWithItsTextureAndColour) {
    ParticleConfig c = simple();
    c.maxParticles = 1;
    c.life = 5;
    c.positionType = ParticleConfig::PositionType::kGrouped;
    c.blend = bw::BlendFunc::alphaPremultiplied();
    // White at both ends leaves the texture's colours untinted and stops the colour changing with
    // age, so exact pixel values can be compared.
    c.startColor = {1, 1, 1, 1};
    c.endColor = {1, 1, 1, 1};
    // Rendering starts from this node and not from the scene, so the target shows nothing but the
    // particle system.
    bw::Node* root = bw::Node::create();
    auto* system = ParticleSystemQuad::createWithConfig(c);
    system->setPosition(32, 32);
    root->addChild(system);
    scene->addChild(root);
    bw::test::tickFrames(2);
    ASSERT_EQ(system->getParticleCount(), 1u);

    bw::Renderer renderer;
    bw::RenderTarget target;
    // Clears the target before each draw, so a pixel left from an earlier call cannot pass for a
    // new one.
    auto render = [&](int x, int y) {
        target.resize(64, 64);
        target.clear(bw::Color4B(0, 0, 0, 0));
        renderer.render(root, target);
        return target.pixelAt(x, y);
    };
    // No texture: a solid quad of the particle's colour, 10 x 10 around it.
    EXPECT_EQ(render(32, 32), bw::Color4B(255, 255, 255, 255));
    // The quad reaches 5 pixels from its centre at 32, so x = 40 lies outside it.
    EXPECT_EQ(render(40, 32), bw::Color4B(0, 0, 0, 0));

    auto* red = new bw::Texture2D();
    std::vector<std::uint8_t> px;
    // Sixteen opaque red RGBA pixels, for 4 x 4. With alpha at 255, straight and premultiplied
    // values are the same.
    for (int i = 0; i < 16; ++i) px.insert(px.end(), {255, 0, 0, 255});
    red->initWithPremultipliedData(4, 4, px);
    red->autorelease();
    bw::Sprite* source = bw::Sprite::createWithTexture(red);
    system->setTexture(source->getTexture());
    EXPECT_EQ(render(32, 32), bw::Color4B(255, 0, 0, 255));

    system->setScale(0);
    EXPECT_EQ(render(32, 32), bw::Color4B(0, 0, 0, 0));
}

// Packs three bytes into 24 bits and writes them as four 6-bit letters: {1, 2, 3} gives the
// indices 0, 16, 8, 3, so "AQID". Missing bytes at the end count as zero and their letters become
// '=': {1} gives "AQ==".
std::string base64(const std::vector<std::uint8_t>& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned n = (unsigned(bytes[i]) << 16) | (i + 1 < bytes.size() ? unsigned(bytes[i + 1]) << 8 : 0u) |
                           (i + 2 < bytes.size() ? unsigned(bytes[i + 2]) : 0u);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
        // i moves in threes, so this holds after every 57 input bytes, which is 76 letters. A PNG
        // is longer than that, so the embedded data includes a line break the reader has to skip.
        if (i % 57 == 54) out += "\n";  // line breaks as editors write them
    }
    return out;
}

std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& in) {
    // zlib reads size as the room available and overwrites it with the length produced.
    // compressBound gives the worst case, and the final resize cuts off the unused tail.
    uLongf size = compressBound(uLong(in.size()));
    std::vector<std::uint8_t> out(size);
    compress2(out.data(), &size, in.data(), uLong(in.size()), 9);
    out.resize(size);
    return out;
}

TEST_F(ParticleSystemQuadTest, UsesTheTextureEmbeddedInThePlistWhenTheFileIsMissing) {
    // Width and height differ, so swapping them would show in the size checks below.
    const std::vector<std::uint8_t> rgba(6 * 3 * 4, 200);
    const std::vector<std::uint8_t> png = bw::Image::encodePNG(6, 3, rgba.data());
    struct Case { const char* name; std::string data; bool decodes; };
    const Case cases[] = {
        {"compressed", base64(zlibCompress(png)), true},
        {"plain", base64(png), true},
        {"garbage", base64({1, 2, 3, 4, 5, 6, 7, 8, 9}), false},
        {"truncated", base64(zlibCompress(png)).substr(0, 40), false},
    };
    // mkdtemp writes the final name over the X's, so this has to be a modifiable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/bw_particles_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    for (const Case& c : cases) {
        const std::string path = (dir / (std::string(c.name) + ".plist")).string();
        // The stream is a temporary, closed and flushed at the end of this statement, so the plist
        // is complete when create reads it. Each case has its own texture name, which keeps a
        // texture cached by name from serving the next case.
        std::ofstream(path) << "<plist><dict><key>maxParticles</key><integer>5</integer>"
                               "<key>textureFileName</key><string>embedded_" << c.name << ".png</string>"
                               "<key>textureImageData</key><string>" << c.data << "</string></dict></plist>";
        bw::startLogCapture();
        ParticleSystemQuad* system = add(ParticleSystemQuad::create(path));
        ASSERT_NE(system->getTexture(), nullptr) << c.name;
        EXPECT_EQ(!system->getTexture()->isPlaceholder(), c.decodes) << c.name;
        if (c.decodes) {
            EXPECT_EQ(system->getTexture()->getPixelsWide(), 6) << c.name;
            EXPECT_EQ(system->getTexture()->getPixelsHigh(), 3) << c.name;
        } else {
            EXPECT_TRUE(bw::logContains("cannot be decoded")) << c.name;
        }
        bw::stopLogCapture();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
