/*
 * Draws a sub-rectangle of a borrowed sprite's image, sized by a percentage. The setters only
 * store limited values; draw does the geometry each time, first in unit coordinates of the sprite,
 * then as a texture rectangle and a quad. The sprite is read for its look and is not added as a
 * child, so its own position and scale play no part.
 */
#include "engine/ui/progress_timer.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/sprite.h"

namespace bw {
namespace {

Vec2 clampUnit(const Vec2& v) { return Vec2(std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)); }

// The rounded product of two fractions of 255: 255 times 255 stays 255.
std::uint8_t mul255(unsigned a, unsigned b) {
    unsigned x = a * b + 128;
    return std::uint8_t((x + (x >> 8)) >> 8);
}

}  // namespace

ProgressTimer::ProgressTimer() = default;
ProgressTimer::~ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = clampUnit(midpoint); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = clampUnit(rate); }

void ProgressTimer::setPercentage(float percentage) {
    // Only NaN differs from itself. std::clamp would let it through, so it becomes 0 here.
    percentage_ = percentage != percentage ? 0.0f : std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_.reset(sprite);
    // The timer takes the sprite's size at this point, while draw asks the sprite for its size
    // again.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_ || !sprite_->getTexture()) return;
    const Size size = sprite_->getContentSize();
    const Rect& rect = sprite_->getTextureRect();
    // At 0 percent nothing is drawn, even when neither axis grows.
    if (size.width <= 0 || size.height <= 0 || percentage_ <= 0) return;

    // The uncovered part in unit coordinates of the sprite (y up): each
    // growing axis shows `alpha` of its length around the midpoint.
    const float alpha = percentage_ / 100.0f;
    // A rate of 0 leaves an axis whole, and 1 shrinks it to alpha. At 25 percent with midpoint (0,
    // 0.5) and rate (1, 0), shown is (0.25, 1), lo is (0, 0) and hi is (0.25, 1).
    const Vec2 shown(1 - barChangeRate_.x * (1 - alpha), 1 - barChangeRate_.y * (1 - alpha));
    const Vec2 lo(midpoint_.x * (1 - shown.x), midpoint_.y * (1 - shown.y));
    const Vec2 hi(lo.x + shown.x, lo.y + shown.y);
    if (hi.x <= lo.x || hi.y <= lo.y) return;

    // The same part of the texture rectangle (rows top first), mirrored with the flips.
    const float u0 = sprite_->isFlippedX() ? 1 - hi.x : lo.x, u1 = sprite_->isFlippedX() ? 1 - lo.x : hi.x;
    // Texture rows run down while y runs up, so the lowest quarter (0 to 0.25) reads v from 0.75
    // to 1, or from 0 to 0.25 when flipped.
    const float v0 = sprite_->isFlippedY() ? lo.y : 1 - hi.y, v1 = sprite_->isFlippedY() ? hi.y : 1 - lo.y;

    QuadDesc quad;
    quad.texture = sprite_->getTexture();
    // For a rectangle 200 wide starting at x 40, u from 0 to 0.25 reads 50 pixels from x 40.
    quad.textureRect = Rect(rect.origin.x + u0 * rect.size.width, rect.origin.y + v0 * rect.size.height,
                            (u1 - u0) * rect.size.width, (v1 - v0) * rect.size.height);
    // The offset keeps the visible part where it would lie in the full image.
    quad.offset = Vec2(lo.x * size.width, lo.y * size.height);
    quad.size = Size((hi.x - lo.x) * size.width, (hi.y - lo.y) * size.height);
    quad.flipX = sprite_->isFlippedX();
    quad.flipY = sprite_->isFlippedY();
    const Color3B own = getDisplayedColor(), lent = sprite_->getColor();
    quad.color = Color3B(mul255(own.r, lent.r), mul255(own.g, lent.g), mul255(own.b, lent.b));
    quad.opacity = mul255(getDisplayedOpacity(), sprite_->getOpacity());
    quad.blend = sprite_->getBlendFunc();
    renderer.drawQuad(quad, nodeToWorld);
}

std::string ProgressTimer::describe() const { return describeAs("ProgressTimer") + format(" percentage=%.1f", double(percentage_)); }

}  // namespace bw
