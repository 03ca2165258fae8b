/*
 * Checks the engine's random numbers from the outside: seeding, ranges, float draws, and scripts
 * whose values are handed out ahead of the generated sequence. The generator is shared state, so
 * the fixture resets the engine around each test. Several tests reset again halfway, which
 * restarts the sequence so that later draws can be compared with earlier ones.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/reset.h"

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { bw::resetEngineForTests(); }
    void TearDown() override { bw::resetEngineForTests(); }
};

std::vector<int> draw(int n, int lo, int hi) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(bw::randomInt(lo, hi));
    return out;
}

TEST_F(RandomTest, SameSeedSameSequenceAndResetRestartsIt) {
    const auto fresh = draw(50, 0, 1000);
    bw::resetEngineForTests();
    EXPECT_EQ(draw(50, 0, 1000), fresh);
    bw::setRandomSeed(42);
    const auto seeded = draw(50, 0, 1000);
    bw::setRandomSeed(42);
    EXPECT_EQ(draw(50, 0, 1000), seeded);
    EXPECT_NE(seeded, fresh);
}

TEST_F(RandomTest, RangesAreInclusiveAndCovered) {
    struct Case { int lo, hi; };
    for (const Case c : {Case{1, 15}, Case{0, 1}, Case{-3, 3}, Case{7, 7}, Case{5, 2}}) {
        std::set<int> seen;
        for (int v : draw(2000, c.lo, c.hi)) {
            // The case {5, 2} passes its bounds in reverse, so they are sorted here: its values
            // must lie in 2..5.
            EXPECT_GE(v, std::min(c.lo, c.hi));
            EXPECT_LE(v, std::max(c.lo, c.hi));
            seen.insert(v);
        }
        // For {5, 2} this is |2 - 5| + 1 = 4 distinct values. With 2000 draws over at most 15
        // values, missing one by chance is practically impossible.
        EXPECT_EQ(int(seen.size()), std::abs(c.hi - c.lo) + 1) << c.lo << ".." << c.hi;
    }
    // The full int range must not overflow.
    bw::randomInt(INT_MIN, INT_MAX);
}

TEST_F(RandomTest, Random01StaysInTheHalfOpenUnitInterval) {
    double sum = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = bw::random01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        sum += v;
    }
    // The mean of 5000 uniform draws typically strays by about 0.004, so 0.03 leaves ample room.
    EXPECT_NEAR(sum / 5000, 0.5, 0.03);
}

TEST_F(RandomTest, ScriptedValuesComeFirstClampedThenTheSequenceResumes) {
    const auto unscripted = draw(3, 0, 100);
    bw::resetEngineForTests();
    bw::setRandomScript({4, 99, -5});
    EXPECT_EQ(bw::randomInt(1, 15), 4);
    EXPECT_EQ(bw::randomInt(1, 15), 15);
    EXPECT_EQ(bw::randomInt(1, 15), 1);
    // Scripted values must not use up generated ones, so these draws equal the first three after a
    // plain reset.
    EXPECT_EQ(draw(3, 0, 100), unscripted);

    bw::setRandom01Script({0.25f, 1.5f, -1.0f});
    EXPECT_FLOAT_EQ(bw::random01(), 0.25f);
    EXPECT_LT(bw::random01(), 1.0f);
    EXPECT_EQ(bw::random01(), 0.0f);
}

TEST_F(RandomTest, U32DrawsCoverTheWholeUnsignedRange) {
    // Both halves of the range, every residue modulo 15, and an even spread
    // of the top bit and the lowest bit.
    std::set<unsigned> residues;
    int high = 0, odd = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        const std::uint32_t v = bw::randomU32();
        residues.insert(v % 15);
        high += (v >> 31) & 1;
        odd += v & 1;
    }
    EXPECT_EQ(residues.size(), 15u);
    // About 2000 of the 4000 draws should have the bit set; the tolerance is 200, while the usual
    // spread is near 32.
    EXPECT_NEAR(high, kDraws / 2, kDraws / 20);
    EXPECT_NEAR(odd, kDraws / 2, kDraws / 20);
}

TEST_F(RandomTest, U32ScriptComesFirstUnclampedThenTheSequenceResumes) {
    std::vector<std::uint32_t> unscripted;
    for (int i = 0; i < 3; ++i) unscripted.push_back(bw::randomU32());
    bw::resetEngineForTests();
    bw::setRandomU32Script({4294967295u, 0u});
    EXPECT_EQ(bw::randomU32(), 4294967295u);
    EXPECT_EQ(bw::randomU32(), 0u);
    for (std::uint32_t expected : unscripted) EXPECT_EQ(bw::randomU32(), expected);
    bw::setRandomU32Script({9});
    bw::resetEngineForTests();
    // The queued 9 went with the reset, so the sequence starts from its first value.
    EXPECT_EQ(bw::randomU32(), unscripted[0]);
}

TEST_F(RandomTest, ResetDropsAScript) {
    bw::setRandomScript({7, 7, 7});
    bw::resetEngineForTests();
    // A script that survived the reset would be spent here as 7, 7, 7, and the second draw would
    // then differ.
    const auto first = draw(3, 0, 1000);
    bw::resetEngineForTests();
    EXPECT_EQ(draw(3, 0, 1000), first);
}

}  // namespace
