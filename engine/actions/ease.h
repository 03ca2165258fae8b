#pragma once
// Easing wrappers: run an inner interval action with its progress bent by a
// curve. Every curve maps 0 to 0 and 1 to 1, so end states stay exact.
#include "engine/actions/action.h"

namespace bw {

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner, float param);
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }
    // The curve itself: eased progress for progress t in [0, 1].
    virtual float ease(float t) const = 0;

protected:
    RefPtr<ActionInterval> inner_;
    float param_ = 0;  // rate or period, for the curves that take one
};

// Names one curve: create, clone and reverse (reverse runs the inner
// action backwards under the mirror curve).
template <class Self, class Mirror = Self>
class EaseCurve : public ActionEase {
public:
    static Self* create(ActionInterval* inner) { return create(inner, Self::kDefaultParam); }
    static Self* create(ActionInterval* inner, float param) {
        return inner ? createAutoreleased<Self>(inner, param) : nullptr;
    }
    ActionEase* clone() const override { return Self::create(static_cast<ActionInterval*>(inner_->clone()), param_); }
    ActionEase* reverse() const override {
        auto* r = static_cast<ActionInterval*>(inner_->reverse());
        return r ? Mirror::create(r, Self::mirrorParam(param_)) : nullptr;
    }
    static constexpr float kDefaultParam = 0;
    static float mirrorParam(float p) { return p; }
};

// Power curves with a rate: t^rate and its mirror images.
class EaseIn : public EaseCurve<EaseIn> {
public:
    static float mirrorParam(float rate) { return rate != 0 ? 1 / rate : 1; }
    static constexpr float kDefaultParam = 2;
    float ease(float t) const override;
};
class EaseOut : public EaseCurve<EaseOut> {
public:
    static float mirrorParam(float rate) { return rate != 0 ? 1 / rate : 1; }
    static constexpr float kDefaultParam = 2;
    float ease(float t) const override;
};
class EaseInOut : public EaseCurve<EaseInOut> {
public:
    static constexpr float kDefaultParam = 2;
    float ease(float t) const override;
};

class EaseSineOut;
class EaseSineIn : public EaseCurve<EaseSineIn, EaseSineOut> {
public:
    float ease(float t) const override;
};
class EaseSineOut : public EaseCurve<EaseSineOut, EaseSineIn> {
public:
    float ease(float t) const override;
};
class EaseSineInOut : public EaseCurve<EaseSineInOut> {
public:
    float ease(float t) const override;
};

// Back curves overshoot (in: pull back first; out: overshoot the end).
class EaseBackOut;
class EaseBackIn : public EaseCurve<EaseBackIn, EaseBackOut> {
public:
    float ease(float t) const override;
};
class EaseBackOut : public EaseCurve<EaseBackOut, EaseBackIn> {
public:
    float ease(float t) const override;
};
class EaseBackInOut : public EaseCurve<EaseBackInOut> {
public:
    float ease(float t) const override;
};

class EaseElasticOut : public EaseCurve<EaseElasticOut> {
public:
    static constexpr float kDefaultParam = 0.3f;  // period
    float ease(float t) const override;
};

class EaseBounceOut : public EaseCurve<EaseBounceOut> {
public:
    float ease(float t) const override;
};

// The curves as plain functions (t in [0, 1]).
namespace easing {
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float elasticOut(float t, float period);
float bounceOut(float t);
}  // namespace easing

}  // namespace bw
