/*
 * Checks image decoding, encoding and file access with pictures built in memory. A computed
 * gradient is encoded by the engine itself, and tests either compare the decoded pixels with it or
 * damage the bytes first and expect a refusal. Each kind of damage is a row in a table that drives
 * one parameterized test, which checks the result, the log and that the image stays empty. Log
 * capture is global, so it is started before the calls under test and stopped once the log has
 * been checked. The file tests work in a temporary folder of their own, removed afterwards.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/image/image.h"
#include "engine/platform/file_utils.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds straight RGBA pixels, rows packed without padding. Red rises from left to right, green
// from top to bottom, blue is constant and alpha is x + y modulo 256. Neighbouring pixels differ,
// so swapped axes, channels or rows show up in a comparison.
std::vector<std::uint8_t> gradient(int w, int h) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            // The last column gets exactly 255: for w = 3 the values are 0, 127, 255. A width of 1
            // would divide by zero, hence the divisor 1.
            p[0] = std::uint8_t(x * 255 / (w > 1 ? w - 1 : 1));
            p[1] = std::uint8_t(y * 255 / (h > 1 ? h - 1 : 1));
            p[2] = 128;
            p[3] = std::uint8_t((x + y) % 256);
        }
    }
    return rgba;
}

Bytes pngOf(int w, int h) { return bw::Image::encodePNG(w, h, gradient(w, h).data()); }
Bytes jpegOf(int w, int h) { return bw::Image::encodeJPEG(w, h, gradient(w, h).data()); }

// Stores the highest byte first, the order PNG uses for its integers. The vector must already
// reach at + 3, since nothing is appended.
void putBE32(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v >> 24);
    b[at + 1] = std::uint8_t(v >> 16);
    b[at + 2] = std::uint8_t(v >> 8);
    b[at + 3] = std::uint8_t(v);
}

// Rewrites the IHDR size of a PNG (and its checksum) without adding pixels.
Bytes pngClaiming(std::uint32_t w, std::uint32_t h) {
    Bytes b = pngOf(4, 4);
    // After the 8-byte signature come the chunk length at 8 and the type at 12, so width sits at
    // 16 and height at 20.
    putBE32(b, 16, w);
    putBE32(b, 20, h);
    // The checksum covers the 4 type bytes and 13 data bytes, 17 from offset 12, and is stored at
    // 29. Left stale, it would get the file refused for its checksum and hide the size check.
    putBE32(b, 29, std::uint32_t(crc32(0, &b[12], 17)));
    return b;
}

// Rewrites the frame size in a JPEG's SOF0 marker.
Bytes jpegClaiming(std::uint16_t w, std::uint16_t h) {
    Bytes b = jpegOf(8, 8);
    // The search starts after the two-byte start marker. The bound keeps b[i + 8], the last byte
    // written, inside the buffer.
    for (std::size_t i = 2; i + 9 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            // Behind the marker come two length bytes and one precision byte, so the height starts
            // at i + 5. JPEG stores height before width.
            b[i + 5] = std::uint8_t(h >> 8);
            b[i + 6] = std::uint8_t(h);
            b[i + 7] = std::uint8_t(w >> 8);
            b[i + 8] = std::uint8_t(w);
            return b;
        }
    }
    // Fails the running test when there is nothing to rewrite, as the unchanged picture would
    // decode normally.
    ADD_FAILURE() << "no SOF0 marker";
    return b;
}

// Keeps the leading share of the bytes, rounded down: 0.5 leaves the first half.
Bytes truncated(Bytes b, double keep) {
    b.resize(std::size_t(double(b.size()) * keep));
    return b;
}

// Cuts at an exact byte, for ends inside a header. At 20 bytes a PNG stops right after its width,
// before its height.
Bytes truncatedTo(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// Overwrites a span in the middle of the stream.
Bytes scrambled(Bytes b, std::size_t from, std::size_t count, std::uint8_t value) {
    // The second condition stops at the end of the buffer, so the size stays the same even if the
    // span reaches past it.
    for (std::size_t i = from; i < from + count && i < b.size(); ++i) b[i] = value;
    return b;
}

// One damaged input. The bytes come from a function, so they are built inside the test that needs
// them and not while the table is initialized. The name becomes part of the test's name, so it
// must be unique and made of letters and digits.
struct BadInput {
    const char* name;
    std::function<Bytes()> make;
    const char* logFragment;
};

// GoogleTest finds this overload by argument type and shows the row's name in place of the
// struct's raw bytes.
void PrintTo(const BadInput& input, std::ostream* os) { *os << input.name; }

class ImageRefusesTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(ImageRefusesTest, RefusesWithALogLineAndStaysEmpty) {
    // Held in a variable because the decoder gets only a pointer and a size, so the buffer must
    // live through the call.
    const Bytes bytes = GetParam().make();
    bw::startLogCapture();
    bw::Image image;
    EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size()));
    // Has to come before the capture stops; on failure the message includes all that was captured.
    EXPECT_TRUE(bw::logContains(GetParam().logFragment)) << ::testing::PrintToString(bw::capturedLog());
    bw::stopLogCapture();
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_EQ(image.getHeight(), 0);
    EXPECT_TRUE(image.getData().empty());
}

// The size limit is tested one step beyond 4096 in each direction. The rows that only claim a size
// carry the pixels of a tiny picture, so the refusal has to come from the header: 1000000 x
// 1000000 in RGBA would need 4 TB. "PngReallyOversized" has all its pixels and must be refused
// too. Rows that expect just "PNG" or "JPEG" leave the exact wording open.
const BadInput kBadInputs[] = {
    {"ZeroSize", [] { return Bytes(); }, "no data"},
    {"WrongMagic", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}; }, "unknown image format"},
    {"TextFile", [] { std::string s = "{\"data\":[]}"; return Bytes(s.begin(), s.end()); }, "unknown image format"},
    {"PngMagicOnly", [] { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }, "PNG"},
    {"PngTruncatedHalf", [] { return truncated(pngOf(64, 64), 0.5); }, "truncated PNG"},
    {"PngTruncatedInHeader", [] { return truncatedTo(pngOf(64, 64), 20); }, "PNG"},
    {"PngCorruptData", [] { Bytes b = pngOf(64, 64); return scrambled(b, b.size() / 2, 64, 0x5A); }, "corrupt or truncated PNG"},
    {"PngBadHeaderChecksum", [] { Bytes b = pngOf(4, 4); b[29] ^= 0xFF; return b; }, "PNG"},
    {"PngOversizedWide", [] { return pngClaiming(4097, 1); }, "refusing a 4097x1 PNG"},
    {"PngOversizedTall", [] { return pngClaiming(1, 4097); }, "refusing a 1x4097 PNG"},
    {"PngHugeHeaderNoPixels", [] { return pngClaiming(1000000, 1000000); }, "refusing a 1000000x1000000 PNG"},
    {"PngZeroWidth", [] { return pngClaiming(0, 4); }, "PNG"},
    {"PngReallyOversized", [] { return pngOf(4100, 2); }, "refusing a 4100x2 PNG"},
    {"JpegMagicOnly", [] { return Bytes{0xFF, 0xD8, 0xFF}; }, "JPEG"},
    {"JpegTruncatedInScan", [] { return truncated(jpegOf(256, 256), 0.8); }, "truncated JPEG"},
    {"JpegTruncatedInHeader", [] { return truncatedTo(jpegOf(64, 64), 40); }, "JPEG"},
    {"JpegCorruptScan", [] { Bytes b = jpegOf(64, 64); return scrambled(b, b.size() - 200, 150, 0xFF); }, "JPEG"},
    {"JpegOversized", [] { return jpegClaiming(5000, 16); }, "refusing a 5000x16 JPEG"},
    {"JpegHugeHeaderNoPixels", [] { return jpegClaiming(65000, 65000); }, "refusing a 65000x65000 JPEG"},
    {"JpegZeroHeight", [] { return jpegClaiming(8, 0); }, "JPEG"},
};

INSTANTIATE_TEST_SUITE_P(BadInputs, ImageRefusesTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(ImageTest, FailedDecodeKeepsThePreviousImage) {
    const Bytes good = pngOf(3, 2);
    const Bytes bad = truncated(pngOf(64, 64), 0.5);
    bw::Image image;
    ASSERT_TRUE(image.initWithImageData(good.data(), good.size()));
    // The same object is used again, so a failed decode must not have touched the size or pixels
    // from the first one.
    EXPECT_FALSE(image.initWithImageData(bad.data(), bad.size()));
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getData(), gradient(3, 2));
}

TEST(ImageTest, PngRoundTripIsExactIncludingAlpha) {
    // 1x1 is the smallest picture, 7x3 and 64x33 have odd sides, and 4096 is the widest accepted,
    // one below the refused 4097.
    for (auto [w, h] : {std::pair{1, 1}, {7, 3}, {64, 33}, {4096, 1}}) {
        const auto rgba = gradient(w, h);
        const Bytes png = bw::Image::encodePNG(w, h, rgba.data());
        ASSERT_EQ(bw::Image::detectFormat(png.data(), png.size()), bw::Image::Format::kPNG);
        bw::Image image;
        ASSERT_TRUE(image.initWithImageData(png.data(), png.size())) << w << "x" << h;
        EXPECT_EQ(image.getWidth(), w);
        EXPECT_EQ(image.getHeight(), h);
        EXPECT_EQ(image.getSourceFormat(), bw::Image::Format::kPNG);
        // Exact equality also rules out premultiplied colours: the pixel at (0, 0) has alpha 0 and
        // must still come back with blue 128.
        EXPECT_EQ(image.getData(), rgba);
    }
}

// Assets come in every PNG colour type; all decode to straight RGBA.
TEST(ImageTest, GreyAndPalettePngsDecodeToRgba) {
    // Writes a 3x2 PNG through libpng directly, because the engine's encoder takes RGBA input
    // only. The colour map and its entry count matter only for palette formats.
    auto write = [](png_uint_32 format, const void* pixels, const void* colormap, int colors) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = 3;
        image.height = 2;
        image.format = format;
        image.colormap_entries = png_uint_32(colors);
        png_alloc_size_t size = 0;
        // With no buffer given, libpng only reports the number of bytes needed, which sizes the
        // vector for the real write.
        png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap);
        Bytes out(size);
        EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap));
        // The second call sets size to the bytes actually written.
        out.resize(size);
        return out;
    };
    const std::uint8_t grey[6] = {0, 50, 100, 150, 200, 255};
    // Pairs of grey and alpha: the first, 10 and 0, must decode to 10, 10, 10, 0.
    const std::uint8_t greyAlpha[12] = {10, 0, 20, 64, 30, 128, 40, 192, 50, 255, 60, 255};
    // Four RGBA entries. Index 1 gives 0, 255, 0, 128, and entry 2 is fully transparent yet must
    // keep its blue of 255.
    const std::uint8_t palette[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 8, 7, 255};
    const std::uint8_t indices[6] = {0, 1, 2, 3, 2, 1};
    struct Case { const char* name; Bytes png; std::vector<std::uint8_t> rgba; };
    std::vector<Case> cases;
    {
        std::vector<std::uint8_t> expected;
        // Grey is copied to all three colours and made opaque, so 50 becomes 50, 50, 50, 255.
        for (std::uint8_t g : grey) expected.insert(expected.end(), {g, g, g, 255});
        cases.push_back({"Grey", write(PNG_FORMAT_GRAY, grey, nullptr, 0), expected});
    }
    {
        std::vector<std::uint8_t> expected;
        for (int i = 0; i < 6; ++i) expected.insert(expected.end(), {greyAlpha[2 * i], greyAlpha[2 * i], greyAlpha[2 * i], greyAlpha[2 * i + 1]});
        cases.push_back({"GreyAlpha", write(PNG_FORMAT_GA, greyAlpha, nullptr, 0), expected});
    }
    {
        std::vector<std::uint8_t> expected;
        for (std::uint8_t i : indices) expected.insert(expected.end(), palette + i * 4, palette + i * 4 + 4);
        cases.push_back({"Palette", write(PNG_FORMAT_RGBA_COLORMAP, indices, palette, 4), expected});
    }
    for (const Case& c : cases) {
        bw::Image image;
        ASSERT_TRUE(image.initWithImageData(c.png.data(), c.png.size())) << c.name;
        EXPECT_EQ(image.getWidth(), 3) << c.name;
        EXPECT_EQ(image.getHeight(), 2) << c.name;
        EXPECT_EQ(image.getData(), c.rgba) << c.name;
    }
}

TEST(ImageTest, RgbPngDecodesOpaque) {
    const auto rgba = gradient(5, 4);
    // The last argument leaves out the alpha channel. The gradient's alpha here is at most 7, so
    // the 255 expected below can only come from decoding.
    const Bytes png = bw::Image::encodePNG(5, 4, rgba.data(), false);
    bw::Image image;
    ASSERT_TRUE(image.initWithImageData(png.data(), png.size()));
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        EXPECT_EQ(image.getData()[i], rgba[i]);
        EXPECT_EQ(image.getData()[i + 1], rgba[i + 1]);
        EXPECT_EQ(image.getData()[i + 2], rgba[i + 2]);
        EXPECT_EQ(image.getData()[i + 3], 255);
    }
}

TEST(ImageTest, JpegRoundTripIsCloseAndOpaque) {
    const int w = 48, h = 40;
    const auto rgba = gradient(w, h);
    const Bytes jpeg = bw::Image::encodeJPEG(w, h, rgba.data(), 95);
    ASSERT_EQ(bw::Image::detectFormat(jpeg.data(), jpeg.size()), bw::Image::Format::kJPEG);
    bw::Image image;
    ASSERT_TRUE(image.initWithImageData(jpeg.data(), jpeg.size()));
    EXPECT_EQ(image.getSourceFormat(), bw::Image::Format::kJPEG);
    ASSERT_EQ(image.getWidth(), w);
    ASSERT_EQ(image.getHeight(), h);
    int worst = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // JPEG is lossy, so the test keeps the largest difference over the colour channels. Alpha
        // is checked apart, as the format does not store it.
        for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(image.getData()[i + c]) - int(rgba[i + c])));
        EXPECT_EQ(image.getData()[i + 3], 255);
    }
    EXPECT_LE(worst, 16);
}

TEST(ImageTest, EncodersRefuseBadInput) {
    const auto rgba = gradient(2, 2);
    bw::startLogCapture();
    // An encoder reports failure by returning no bytes. The cases are a zero width, missing pixels
    // and a negative width.
    EXPECT_TRUE(bw::Image::encodePNG(0, 2, rgba.data()).empty());
    EXPECT_TRUE(bw::Image::encodePNG(2, 2, nullptr).empty());
    EXPECT_TRUE(bw::Image::encodeJPEG(-1, 2, rgba.data()).empty());
    EXPECT_TRUE(bw::logContains("cannot encode"));
    bw::stopLogCapture();
}

TEST(ImageTest, RawDataMustMatchItsSize) {
    bw::Image image;
    bw::startLogCapture();
    // 2 x 2 pixels of 4 bytes need 16, so 15 is one short.
    EXPECT_FALSE(image.initWithRawData(2, 2, std::vector<std::uint8_t>(15)));
    // Here the empty buffer does match 0 x 2 x 4 = 0 bytes, so the zero width itself must be the
    // reason for refusal.
    EXPECT_FALSE(image.initWithRawData(0, 2, {}));
    bw::stopLogCapture();
    EXPECT_TRUE(image.initWithRawData(2, 2, gradient(2, 2)));
    EXPECT_EQ(image.getData(), gradient(2, 2));
}

}  // namespace

namespace {

// Gives each test an own folder and points the engine's writable and search paths at it. Only the
// outer folder is created here; "writable" below it is left to the engine.
class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        bw::resetEngineForTests();
        // mkdtemp fills in the X characters in place, so this must be a modifiable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/bw_image_XXXXXX";
        const char* dir = ::mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        dir_ = dir;
        bw::FileUtils::getInstance()->setWritablePath(dir_ + "/writable");
        // Searching the writable folder lets a test load a picture by the same bare name it was
        // saved under.
        bw::FileUtils::getInstance()->setSearchPaths({dir_ + "/writable"});
        bw::startLogCapture();
    }
    void TearDown() override {
        bw::stopLogCapture();
        std::filesystem::remove_all(dir_);
        // Puts the global file paths back, so that later tests do not look in the deleted folder.
        bw::resetEngineForTests();
    }
    std::string dir_;
};

TEST_F(ImageFileTest, SavesByExtensionUnderTheWritableDirAndLoadsBack) {
    bw::Image source;
    ASSERT_TRUE(source.initWithRawData(20, 10, gradient(20, 10)));
    struct Case { const char* name; bw::Image::Format format; };
    // The extension alone picks the format, whatever its case: "shot.JPEG" is written as JPEG and
    // "UPPER.PNG" as PNG.
    for (const Case c : {Case{"webPoster1.png", bw::Image::Format::kPNG}, Case{"RenderedImage.jpg", bw::Image::Format::kJPEG},
                         Case{"shot.JPEG", bw::Image::Format::kJPEG}, Case{"UPPER.PNG", bw::Image::Format::kPNG}}) {
        ASSERT_TRUE(source.saveToFile(c.name)) << c.name;
        EXPECT_TRUE(std::filesystem::exists(dir_ + "/writable/" + c.name));
        bw::Image loaded;
        ASSERT_TRUE(loaded.initWithImageFile(c.name)) << c.name;
        EXPECT_EQ(loaded.getSourceFormat(), c.format);
        EXPECT_EQ(loaded.getWidth(), 20);
        EXPECT_EQ(loaded.getHeight(), 10);
        // Pixels are compared for PNG only, since JPEG changes them slightly.
        if (c.format == bw::Image::Format::kPNG) {
            EXPECT_EQ(loaded.getData(), source.getData());
        }
    }
}

TEST_F(ImageFileTest, RgbPngDropsAlpha) {
    bw::Image source;
    ASSERT_TRUE(source.initWithRawData(4, 4, gradient(4, 4)));
    // Here true drops the alpha channel, whereas encodePNG drops it when its last argument is
    // false.
    ASSERT_TRUE(source.saveToFile("opaque.png", true));
    bw::Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile("opaque.png"));
    for (std::size_t i = 3; i < loaded.getData().size(); i += 4) EXPECT_EQ(loaded.getData()[i], 255);
}

TEST_F(ImageFileTest, RefusesWhatItCannotSaveOrLoad) {
    bw::Image empty;
    EXPECT_FALSE(empty.saveToFile("nothing.png"));
    EXPECT_TRUE(bw::logContains("nothing to save"));
    bw::Image source;
    ASSERT_TRUE(source.initWithRawData(2, 2, gradient(2, 2)));
    // In "dir.png/file" the dot belongs to the folder, so the name counts as having no extension.
    for (const char* name : {"picture.gif", "noextension", "dir.png/file"}) {
        EXPECT_FALSE(source.saveToFile(name)) << name;
    }
    EXPECT_TRUE(bw::logContains("unknown image extension"));

    bw::Image loaded;
    EXPECT_FALSE(loaded.initWithImageFile("missing.png"));
    EXPECT_TRUE(bw::logContains("cannot read \"missing.png\""));
    const Bytes broken = truncated(pngOf(64, 64), 0.5);
    // The damaged file is written whole and can be read, so the next load fails in decoding and
    // logs another message than a missing file does.
    ASSERT_TRUE(bw::FileUtils::getInstance()->writeDataToFile(broken, "broken.png"));
    EXPECT_FALSE(loaded.initWithImageFile("broken.png"));
    EXPECT_TRUE(bw::logContains("cannot decode \"broken.png\""));
}

}  // namespace
