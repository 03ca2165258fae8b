#pragma once
// Eating and photo scene tests: a fresh game with solid-colour stand-ins
// for the images whose pixels the tests read (a search path in front of the
// assets), the log captured, and helpers to open the scene, bite and read
// pixels of pictures and of the photo file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/platform/application.h"
#include "serving/eating_screen.h"
#include "support/game_test.h"

namespace bw {
class Image;
class RenderTexture;
}  // namespace bw

// openURL needs a living application.
class ServingTestApplication : public bw::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

struct Rgba {
    int r, g, b, a;
};

class ServingTest : public GameTest {
protected:
    // Straight colours of the stand-ins.
    static constexpr Rgba kBackground{0, 160, 0, 255};  // "scene_bg2.png"
    static constexpr Rgba kTable{200, 200, 0, 255};     // "scene_bg1.png"
    static constexpr Rgba kFood{220, 0, 0, 255};        // every food image
    static constexpr Rgba kTitle{0, 0, 230, 255};       // "loading_title.png"
    static constexpr Rgba kBanner{255, 0, 255, 255};    // "tap_to_eat.png"
    static constexpr Rgba kFrame{250, 250, 250, 255};   // "whiteFrame.png"

    // The bite stamp "eating.png", 40 x 40: columns 0-19 opaque, 20-29 half
    // transparent, 30-39 clear.
    static constexpr int kStampSize = 40;

    void SetUp() override;
    void TearDown() override;

    // An image in the stand-in folder: w x h pixels of one straight colour.
    void writeSolidPng(const std::string& name, int w, int h, Rgba colour) const;
    void writePng(const std::string& name, int w, int h, const std::vector<std::uint8_t>& rgba) const;
    // A file of the writable directory.
    void writeWritable(const std::string& name, const std::string& bytes) const;
    void writeSolidJpegWritable(const std::string& name, int w, int h, Rgba colour) const;

    // The eating scene of the recipe on stage (one frame: the dish is built).
    EatingScreen* openEating(int recipe);
    // ...and past the first second: input on, dish in the edible picture,
    // photo taken.
    EatingScreen* openEatingReady(int recipe);
    // Ten bites in the middle of the dish, then the camera's tap and the
    // 3 s input pause.
    void biteUntilCamera(EatingScreen* screen);
    void tapCamera(EatingScreen* screen);
    void openFrame(EatingScreen* screen);

    static bw::Vec2 centreOf(const bw::Node* node);
    // The premultiplied pixel at a world point of a picture laid over the screen.
    static bw::Color4B pixelOf(const bw::RenderTexture* picture, const bw::Vec2& world);
    // The photo file, decoded (nullptr when missing or unreadable); the
    // caller releases it.
    bw::Image* readPhotoFile() const;
    // The straight pixel of an upright image at a world point (origin bottom left).
    static Rgba pixelOf(const bw::Image* image, const bw::Vec2& world);
    static ::testing::AssertionResult near(Rgba actual, Rgba expected, int tolerance = 24);

    std::string standIns;
    ServingTestApplication* application = nullptr;
};
