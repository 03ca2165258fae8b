#pragma once
// A progress bar over a sprite: draws the part of the sprite's image that
// the percentage uncovers. The midpoint is where the bar grows from (0..1
// in each axis) and the bar change rate says which axes grow (1) and which
// stay whole (0); (0, 0.5) and (1, 0) make a bar that fills to the right.
// Only the bar type exists: nothing in the game draws radial progress.
#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace bw {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { kBar };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // 0..100; values outside are clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // The sprite lends its texture, rectangle, flips, colour, opacity and blend.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

protected:
    ProgressTimer();
    ~ProgressTimer() override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::kBar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    float percentage_ = 0;
};

}  // namespace bw
