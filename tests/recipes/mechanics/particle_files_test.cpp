// The particle files the mechanics name: each one loads as the project's own
// emitter (no default burst) with its own texture, and looks like what its
// name says; the praise burst leaves the tree when its stars are gone.
#include <gtest/gtest.h>

#include <cctype>

#include "engine/base/log.h"
#include "engine/particles/particle_system_quad.h"
#include "recipes/mechanics/mechanics_fixture.h"

namespace {

enum class Fall { kUp, kDown, kAround };

struct ParticleFileCase {
    const char* file;
    bool burst;  // a finite burst rather than a stream
    Fall direction;
    bool additive;
    // The start colour's dominant look.
    bool (*looksRight)(const bw::Color4F&);
};

bool yellow(const bw::Color4F& c) { return c.r > 0.9f && c.g > 0.75f && c.b < 0.3f; }
bool golden(const bw::Color4F& c) { return c.r > 0.9f && c.g > 0.8f && c.b < 0.8f; }
bool white(const bw::Color4F& c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }
bool pale(const bw::Color4F& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.6f; }
bool blue(const bw::Color4F& c) { return c.b > c.r && c.b >= c.g && c.a < 1; }
bool anyColour(const bw::Color4F&) { return true; }

const ParticleFileCase kFiles[] = {
    {"fW_Yellow.plist", true, Fall::kAround, true, yellow},
    {"fry_oil.plist", false, Fall::kUp, false, golden},
    {"milk (2).plist", false, Fall::kDown, false, white},
    {"onion.plist", false, Fall::kDown, false, pale},
    {"pour_sugar.plist", false, Fall::kDown, false, white},
    {"starSuccess.plist", true, Fall::kAround, true, golden},
    {"success.plist", true, Fall::kAround, false, anyColour},
    {"waterjug.plist", false, Fall::kDown, false, blue},
};

class ParticleFileTest : public MechanicsTest, public ::testing::WithParamInterface<ParticleFileCase> {};

TEST_P(ParticleFileTest, LoadsAsItsOwnEmitterAndLooksItsPart) {
    ensureRunningScene();
    bw::startLogCapture();
    auto* system = bw::ParticleSystemQuad::create(GetParam().file);
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(bw::logContains("Particles:")) << "fell back or lost its texture";
    bw::stopLogCapture();
    EXPECT_NE(system->getTexture(), nullptr);
    const bw::ParticleConfig& c = system->getConfig();
    EXPECT_EQ(c.duration > 0, GetParam().burst);
    EXPECT_TRUE(GetParam().looksRight(c.startColor));
    EXPECT_EQ(c.blend.dst == bw::BlendFactor::kOne, GetParam().additive);  // glows
    switch (GetParam().direction) {
        case Fall::kDown:
            EXPECT_NEAR(c.angle, 270, 20);
            EXPECT_LT(c.gravity.y, 0);
            break;
        case Fall::kUp:
            EXPECT_NEAR(c.angle, 90, 1);
            EXPECT_LT(c.gravity.y, 0);  // and falls back
            break;
        case Fall::kAround: EXPECT_GE(c.angleVar, 70); break;
    }

    // It emits, and a burst ends by itself.
    system->setPosition(384, 512);
    runningScene()->addChild(system);
    tick(0.3f);
    EXPECT_GT(system->getParticleCount(), 0u);
    tick(3);
    if (GetParam().burst) {
        EXPECT_EQ(system->getParticleCount(), 0u);
    } else {
        EXPECT_GT(system->getParticleCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ParticleFileTest, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<ParticleFileCase>& info) {
                             std::string name;
                             for (const char* p = info.param.file; *p && *p != '.'; ++p) {
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             }
                             return name;
                         });

// Mended: every praise burst stayed in the tree after its stars were gone.
TEST_F(MechanicsTest, APraiseBurstLeavesTheTreeWhenItHasFinished) {
    openReady([](MechanicsTestStep&) {});
    const std::size_t before = step->getChildrenCount();
    step->DelayParticle(1, step, bw::Vec2(300, 400));
    step->DelayParticle(1, step, bw::Vec2(500, 400));
    EXPECT_EQ(step->getChildrenCount(), before + 2);
    EXPECT_EQ(burstPositions().size(), 2u);
    tick(0.5f);
    EXPECT_EQ(burstPositions().size(), 2u);
    tick(2.5f);
    EXPECT_EQ(burstPositions().size(), 0u);
    EXPECT_EQ(step->getChildrenCount(), before);
}

}  // namespace
