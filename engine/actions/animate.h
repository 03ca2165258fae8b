#pragma once
// Frame animation: an Animation lists frames (image files or textures, each
// lasting a number of delay units); Animate shows them in turn on a sprite.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/base/ref.h"
#include "engine/math/geometry.h"

namespace bw {

class Sprite;
class Texture2D;

struct AnimationFrame {
    std::string fileName;        // used when there is no texture
    RefPtr<Texture2D> texture;
    float delayUnits = 1;
};

class Animation : public Ref {
public:
    static Animation* create();
    // One frame per file, each `delayPerUnit` seconds.
    static Animation* create(const std::vector<std::string>& fileNames, float delayPerUnit, unsigned loops = 1);
    static Animation* createWithTextures(const std::vector<Texture2D*>& textures, float delayPerUnit,
                                         unsigned loops = 1);
    bool init() { return true; }

    void addSpriteFrameWithFile(const std::string& fileName, float delayUnits = 1);
    void addSpriteFrameWithTexture(Texture2D* texture, float delayUnits = 1);
    const std::vector<AnimationFrame>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // Put the sprite's own image back when the animation stops.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    float getTotalDelayUnits() const;
    // Length of one loop in seconds.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
    Animation* clone() const;
    void reverseFrames() { std::reverse(frames_.begin(), frames_.end()); }

private:
    std::vector<AnimationFrame> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown last, or -1 before the first.
    int getCurrentFrameIndex() const { return shown_; }

private:
    void showFrame(std::size_t index);

    RefPtr<Animation> animation_;
    std::vector<double> starts_;  // start of each frame within a loop, seconds
    double loopDuration_ = 0;
    Sprite* sprite_ = nullptr;
    RefPtr<Texture2D> originalTexture_;
    Rect originalRect_;
    unsigned loopsDone_ = 0;
    std::size_t next_ = 0;
    int shown_ = -1;
};

}  // namespace bw
