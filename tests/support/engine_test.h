#pragma once
// A fresh engine for every test, fixed 1/60 s ticks and touch helpers that
// take engine coordinates (origin bottom left) and inject view coordinates.
#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/math/geometry.h"

namespace bw {
class Scene;
}

namespace bw::test {

constexpr float kFrame = 1.0f / 60.0f;

// Ticks the director `frames` times by 1/60 s.
void tickFrames(int frames = 1);
// Ticks whole frames until `seconds` of engine time have passed.
void tickSeconds(double seconds);

// Queue touches at engine coordinates; they are delivered by the next tick.
void touchBegan(int id, const Vec2& enginePoint);
void touchMoved(int id, const Vec2& enginePoint);
void touchEnded(int id, const Vec2& enginePoint);
// Began and ended at one point, delivered by one tick.
void tap(const Vec2& enginePoint, int id = 0);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new empty scene, already running.
    Scene* runEmptyScene();
};

}  // namespace bw::test
