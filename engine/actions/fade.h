/*
 * Declares the fades: FadeTo holds both ends and does the work, while FadeIn and FadeOut only fix
 * the end value.
 */
#pragma once
// Opacity changes (0..255), from the opacity the node has when it starts.
#include <cstdint>

#include "engine/actions/action.h"

namespace bw {

// reverse() stays the base's nullptr here, since the opacity to return to is unknown before the
// start.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t end_ = 255;
    std::uint8_t start_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
    // Returns the shared base type, because the reverse of a FadeIn is a FadeOut.
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace bw
