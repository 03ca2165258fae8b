/*
 * Gives each test its own temporary folder of generated images, put on the engine's search path,
 * and helpers that drive the eating scene and read back pixels. SetUp runs the base set-up, fills
 * the folder, creates the application and starts the log capture; TearDown undoes this and removes
 * the folder. The opening helpers build on one another: openEatingReady extends openEating, and
 * openFrame chains the bites, the camera tap and a wait. The two pixelOf overloads take the same
 * world points, one from a render texture and one from a decoded image.
 */
#include "serving/serving_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "app/globals.h"
#include "engine/base/log.h"
#include "engine/image/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "serving/photo_file.h"

namespace {

// Tightly packed RGBA rows, four bytes a pixel: 2 x 1 gives 8 bytes. Channels are narrowed to a
// byte, so they must lie in 0-255.
std::vector<std::uint8_t> solid(int w, int h, Rgba c) {
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = std::uint8_t(c.r);
        pixels[i + 1] = std::uint8_t(c.g);
        pixels[i + 2] = std::uint8_t(c.b);
        pixels[i + 3] = std::uint8_t(c.a);
    }
    return pixels;
}

// The stream is a temporary, so the file is flushed and closed before the function returns and can
// be read at once.
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

}  // namespace

void ServingTest::SetUp() {
    GameTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "brimwhisk-standins-XXXXXX").string();
    // mkdtemp overwrites the X's in place, hence the mutable string. On failure the assertion
    // leaves SetUp with standIns still empty, which TearDown checks before it deletes anything.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The trailing slash matters: the writers append the file name directly.
    standIns = pattern + "/";
    bw::FileUtils::getInstance()->addSearchPath(standIns, true);

    writeSolidPng("scene_bg2.png", 768, 1024, kBackground);
    writeSolidPng("scene_bg1.png", 768, 657, kTable);
    for (const char* food : {"pot_middle.png", "SP3_plae_food.png", "HC3_plate_1.png", "CT_screen4_ready_food.png",
                             "EP_screen5_ready_food.png", "ME_screen2_ready_food.png"})
        writeSolidPng(food, 360, 300, kFood);
    writeSolidPng("loading_title.png", 520, 260, kTitle);
    writeSolidPng("tap_to_eat.png", 320, 110, kBanner);
    writeSolidPng("whiteFrame.png", 700, 900, kFrame);
    // Zero-filled, so the stamp is black and clear until the loop sets alpha. Pixel (25, 1) is
    // number 65, its alpha byte is 263, and it gets 128.
    std::vector<std::uint8_t> stamp(kStampSize * kStampSize * 4, 0);
    for (int y = 0; y < kStampSize; ++y)
        for (int x = 0; x < kStampSize; ++x) stamp[std::size_t(y * kStampSize + x) * 4 + 3] = x < 20 ? 255 : x < 30 ? 128 : 0;
    writePng("eating.png", kStampSize, kStampSize, stamp);

    application = new ServingTestApplication();
    bw::startLogCapture();
}

void ServingTest::TearDown() {
    bw::stopLogCapture();
    GameTest::TearDown();
    delete application;
    application = nullptr;
    // The error_code overload keeps a failed removal from throwing out of the tear-down.
    std::error_code ignored;
    if (!standIns.empty()) std::filesystem::remove_all(standIns, ignored);
}

void ServingTest::writeSolidPng(const std::string& name, int w, int h, Rgba colour) const {
    // Encoded once per process: the same stand-ins serve every test.
    static std::map<std::tuple<int, int, int, int, int, int>, std::vector<std::uint8_t>> encoded;
    // A new key inserts an empty vector, which marks an image still to be encoded. The name is not
    // part of the key, so files of equal size and colour share their bytes.
    auto& png = encoded[{w, h, colour.r, colour.g, colour.b, colour.a}];
    if (png.empty()) png = bw::Image::encodePNG(w, h, solid(w, h, colour).data());
    writeBytes(standIns + name, png);
}

void ServingTest::writePng(const std::string& name, int w, int h, const std::vector<std::uint8_t>& rgba) const {
    writeBytes(standIns + name, bw::Image::encodePNG(w, h, rgba.data()));
}

void ServingTest::writeWritable(const std::string& name, const std::string& bytes) const {
    std::ofstream(writableDir + name, std::ios::binary) << bytes;
}

void ServingTest::writeSolidJpegWritable(const std::string& name, int w, int h, Rgba colour) const {
    writeBytes(writableDir + name, bw::Image::encodeJPEG(w, h, solid(w, h, colour).data()));
}

EatingScreen* ServingTest::openEating(int recipe) {
    // The recipe is a global and is set before the scene is constructed.
    ChoiseLevel = recipe;
    EatingScreen* screen = openScene<EatingScreen>();
    tickFrames(1);
    return screen;
}

EatingScreen* ServingTest::openEatingReady(int recipe) {
    EatingScreen* screen = openEating(recipe);
    tick(1.1f);
    return screen;
}

// Needs a dish that can already be eaten, as openEatingReady leaves it: the loop counts bites
// registered, not taps made.
void ServingTest::biteUntilCamera(EatingScreen* screen) {
    const bw::Vec2 middle = screen->S(400, 450);
    while (screen->biteCount < EatingScreen::kBitesToCamera) tap(middle);
}

void ServingTest::tapCamera(EatingScreen* screen) { tap(screen->cameraButton->getPosition()); }

void ServingTest::openFrame(EatingScreen* screen) {
    biteUntilCamera(screen);
    tapCamera(screen);
    tick(3.1f);
}

bw::Vec2 ServingTest::centreOf(const bw::Node* node) {
    // The bounding box is in the parent's space, so its centre goes through the parent; a node
    // without one is taken as already in world space. Origin (10, 20) and size 100 x 60 give (60,
    // 50).
    const bw::Rect box = node->getBoundingBox();
    const bw::Vec2 centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    return node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
}

bw::Color4B ServingTest::pixelOf(const bw::RenderTexture* picture, const bw::Vec2& world) {
    return picture->getTarget().pixelAt(int(world.x), int(world.y));
}

bw::Image* ServingTest::readPhotoFile() const {
    auto* image = new bw::Image();
    if (image->initWithImageFile(photoFilePath())) return image;
    image->release();
    return nullptr;
}

Rgba ServingTest::pixelOf(const bw::Image* image, const bw::Vec2& world) {
    // Image rows run from the top and world y from the bottom: at height 1024, y = 0 reads row
    // 1023. The point must lie inside the image, as nothing is clamped.
    const int x = int(world.x), y = image->getHeight() - 1 - int(world.y);
    const std::uint8_t* p = image->getData().data() + (std::size_t(y) * std::size_t(image->getWidth()) + std::size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult ServingTest::near(Rgba a, Rgba e, int tolerance) {
    // Each channel is compared alone and the limit is inclusive: with tolerance 24, 196 matches
    // 220 and 195 does not.
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance && std::abs(a.b - e.b) <= tolerance &&
        std::abs(a.a - e.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << "," << a.g << "," << a.b << "," << a.a << ") is not near ("
                                         << e.r << "," << e.g << "," << e.b << "," << e.a << ")";
}
