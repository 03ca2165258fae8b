/*
 * Hashes the last path component of a file name into a fill colour, paints outline and fill into
 * an RGBA buffer, then blends the name over them as text. paintPlaceholder drives the rest:
 * fittingLabel tries each layout of the name and hands back a rendered label, whose texture alpha
 * becomes the coverage of the ink. No state is kept here between calls.
 */
#include "engine/render/placeholder_art.h"

#include <algorithm>
#include <cmath>

#include "engine/base/ref.h"
#include "engine/render/texture.h"
#include "engine/ui/label.h"

namespace bw {
namespace {

constexpr float kMinTextPixels = 7;   // smaller names are not legible
constexpr float kMaxTextPixels = 48;  // big boxes keep readable, not shouting, text
constexpr float kMeasureSize = 32;

// Only '/' separates: "ui/bg.png" gives "bg.png", and a name ending in '/' gives an empty string.
std::string baseName(const std::string& fileName) {
    std::size_t slash = fileName.find_last_of('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// FNV-1a: stable across runs and platforms.
std::uint32_t nameHash(const std::string& name) {
    std::uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps the hash of non-ASCII names independent of whether char is
    // signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Expects hue in [0, 360). Hue 90, saturation 0.5, value 0.8: c = 0.4, hp = 1.5, x = 0.2, m = 0.4,
// so the result is (153, 204, 102).
Color3B fromHsv(float hue, float saturation, float value) {
    const float c = value * saturation;
    const float hp = hue / 60.0f;
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = x;
    else if (hp < 2) r = x, g = c;
    else if (hp < 3) g = c, b = x;
    else if (hp < 4) g = x, b = c;
    else if (hp < 5) r = x, b = c;
    else r = c, b = x;
    const float m = value - c;
    auto channel = [m](float v) { return std::uint8_t(std::lround((v + m) * 255)); };
    return Color3B(channel(r), channel(g), channel(b));
}

// The name on one line, or on two split at the separator nearest the middle.
std::vector<std::string> layouts(const std::string& name) {
    std::vector<std::string> result{name};
    std::size_t best = std::string::npos;
    // The first and last characters are not split points, so neither line ends up empty. In
    // "loading_bg.png" (14 characters, middle 7) the '_' at 7 beats the '.' at 10; on a tie the
    // earlier separator stays.
    for (std::size_t i = 1; i + 1 < name.size(); ++i) {
        const char c = name[i];
        if (c != '_' && c != ' ' && c != '-' && c != '.') continue;
        const auto distance = [&](std::size_t p) { return p > name.size() / 2 ? p - name.size() / 2 : name.size() / 2 - p; };
        if (best == std::string::npos || distance(i) < distance(best)) best = i;
    }
    if (best != std::string::npos) {
        // The separator stays at the end of the first line ("loading_" / "bg.png").
        result.push_back(name.substr(0, best + 1) + "\n" + name.substr(best + 1));
    }
    return result;
}

RefPtr<Label> makeLabel(const std::string& text, float size) {
    return RefPtr<Label>(Label::createWithTTF(text, BW_DEFAULT_FONT, size, Size(), TextHAlignment::kCenter));
}

// The largest label of the name that fits `room`, or none.
RefPtr<Label> fittingLabel(const std::string& name, float roomWidth, float roomHeight) {
    RefPtr<Label> best;
    float bestSize = 0;
    for (const std::string& text : layouts(name)) {
        RefPtr<Label> probe = makeLabel(text, kMeasureSize);
        if (!probe || !probe->getTexture()) continue;
        const Size measured = probe->getContentSize();
        // Scales the measured size to the tighter side: a 160 x 40 probe in a 100 x 60 room gives
        // 32 * min(0.625, 1.5) = 20.
        float size = kMeasureSize * std::min(roomWidth / measured.width, roomHeight / measured.height);
        size = std::floor(std::min(size, kMaxTextPixels));
        // A room with a negative side gives a negative size and is dropped here too. The one-line
        // layout comes first, so the split one needs a larger estimate to be tried.
        if (size < kMinTextPixels || size <= bestSize) continue;
        // Hinting may make the real size a little wider than the estimate.
        for (int attempt = 0; attempt < 4 && size >= kMinTextPixels; ++attempt, size -= 1) {
            RefPtr<Label> label = makeLabel(text, size);
            if (!label || !label->getTexture()) break;
            const Size s = label->getContentSize();
            if (s.width <= roomWidth && s.height <= roomHeight) {
                best = label;
                bestSize = size;
                break;
            }
        }
    }
    return best;
}

// Paints the half-open box [x0, x1) by [y0, y1) without clipping; the caller keeps it inside the
// buffer.
void fill(std::vector<std::uint8_t>& pixels, int width, int x0, int y0, int x1, int y1, Color3B c) {
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x0)) * 4];
        for (int x = x0; x < x1; ++x, p += 4) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
}

}  // namespace

Color3B placeholderFillColor(const std::string& fileName) {
    const std::uint32_t h = nameHash(baseName(fileName));
    const float hue = float(h % 360u);
    // Saturation and value take separate bit ranges of the hash and stay within 0.35 to 0.60 and
    // 0.75 to 0.95.
    const float saturation = 0.35f + 0.25f * float((h >> 9) % 64u) / 63.0f;
    const float value = 0.75f + 0.2f * float((h >> 15) % 64u) / 63.0f;
    return fromHsv(hue, saturation, value);
}

Color3B placeholderOutlineColor(const std::string& fileName) {
    const Color3B f = placeholderFillColor(fileName);
    return Color3B(std::uint8_t(f.r * 2 / 5), std::uint8_t(f.g * 2 / 5), std::uint8_t(f.b * 2 / 5));
}

int placeholderOutlineWidth(int width, int height) {
    // Ranges from 1 to 7: a 100 x 200 box gets 100 / 40 = 2, plus 1, so 3.
    return std::clamp(std::min(width, height) / 40, 1, 6) + (std::min(width, height) >= 16 ? 1 : 0);
}

std::vector<std::uint8_t> paintPlaceholder(const std::string& fileName, int width, int height) {
    // Clamping before the cast keeps a negative side from turning into a huge size; such a box
    // returns an empty buffer.
    std::vector<std::uint8_t> pixels(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 4);
    if (width <= 0 || height <= 0) return pixels;
    const Color3B fillColor = placeholderFillColor(fileName);
    // Half the shorter side is the limit, so the inner box can't turn inside out. A box one pixel
    // thin gets border 0 and shows only the fill.
    const int border = std::min(placeholderOutlineWidth(width, height), std::min(width, height) / 2);
    fill(pixels, width, 0, 0, width, height, placeholderOutlineColor(fileName));
    fill(pixels, width, border, border, width - border, height - border, fillColor);

    // Leaves three pixels between outline and text: a 100 x 40 box has border 2 and margin 5,
    // hence a room of 90 x 30.
    const float margin = float(border) + 3;
    RefPtr<Label> label = fittingLabel(baseName(fileName), float(width) - 2 * margin, float(height) - 2 * margin);
    if (!label) return pixels;
    const Texture2D* text = label->getTexture();
    // Dark text on light fills, white on dark ones.
    const float luminance = 0.299f * fillColor.r + 0.587f * fillColor.g + 0.114f * fillColor.b;
    const unsigned ink = luminance > 140 ? 20 : 255;
    const int tw = text->getPixelsWide(), th = text->getPixelsHigh();
    const int left = (width - tw) / 2, top = (height - th) / 2;
    const std::vector<std::uint8_t>& coverage = text->getPixels();
    for (int y = 0; y < th; ++y) {
        const int py = top + y;
        if (py < 0 || py >= height) continue;
        for (int x = 0; x < tw; ++x) {
            const int px = left + x;
            if (px < 0 || px >= width) continue;
            // Only the alpha of the label's texture is read; its colour plays no part.
            const unsigned a = coverage[(std::size_t(y) * std::size_t(tw) + std::size_t(x)) * 4 + 3];
            if (a == 0) continue;
            std::uint8_t* p = &pixels[(std::size_t(py) * std::size_t(width) + std::size_t(px)) * 4];
            // Adding 127 rounds to nearest: ink 20 at coverage 128 over 200 gives 110. Alpha is
            // left at 255, so the pixel stays valid as premultiplied.
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((ink * a + p[c] * (255 - a) + 127) / 255);
        }
    }
    return pixels;
}

}  // namespace bw
