#pragma once
// Fades the old scene out to a colour over the first half of the duration
// and the new scene in from it over the second half.
#include "engine/scene/transition_scene.h"

namespace bw {

class LayerColor;

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black());
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    const Color3B& getFadeColor() const { return fadeColor_; }
    // The colour layer over both scenes (its opacity is the fade).
    LayerColor* getOverlay() const { return overlay_; }
    std::string describe() const override;

protected:
    void progress(float t) override;

private:
    Color3B fadeColor_;
    LayerColor* overlay_ = nullptr;  // a child
};

}  // namespace bw
