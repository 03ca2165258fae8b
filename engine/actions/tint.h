#pragma once
// Colour changes of a node, from the colour it has when it starts.
#include "engine/actions/action.h"
#include "engine/math/geometry.h"

namespace bw {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B end_;
    Color3B start_;
};

// Adds signed amounts to each channel; results stay within 0..255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short dr, short dg, short db);
    bool init(float duration, short dr, short dg, short db);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    short dr_ = 0, dg_ = 0, db_ = 0;
    Color3B start_;
};

}  // namespace bw
