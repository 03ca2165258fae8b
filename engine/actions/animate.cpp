/*
 * Shows the frames of an Animation on a sprite by time rather than by counting steps. init() lays
 * the frames out as start times within one loop, and update() turns progress into a loop number
 * and a time within that loop, then shows the last frame whose start has been reached. next_,
 * loopsDone_ and shown_ carry the position between calls, so startWithTarget() must reset them
 * before a rerun.
 */
#include "engine/actions/animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/tween.h"
#include "engine/base/log.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"

namespace bw {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::create(const std::vector<std::string>& fileNames, float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    for (const auto& f : fileNames) animation->addSpriteFrameWithFile(f);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation* Animation::createWithTextures(const std::vector<Texture2D*>& textures, float delayPerUnit,
                                         unsigned loops) {
    Animation* animation = create();
    for (Texture2D* t : textures)
        if (t) animation->addSpriteFrameWithTexture(t);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrameWithFile(const std::string& fileName, float delayUnits) {
    AnimationFrame frame;
    frame.fileName = fileName;
    // A negative delay would make start times run backwards, and update() needs them in ascending
    // order.
    frame.delayUnits = std::max(0.0f, delayUnits);
    frames_.push_back(std::move(frame));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, float delayUnits) {
    if (!texture) return;
    AnimationFrame frame;
    frame.texture = texture;
    frame.fileName = texture->getKey();
    frame.delayUnits = std::max(0.0f, delayUnits);
    frames_.push_back(std::move(frame));
}

float Animation::getTotalDelayUnits() const {
    float units = 0;
    for (const auto& f : frames_) units += f.delayUnits;
    return units;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    copy->frames_ = frames_;
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    // Start times are a running sum: with delay units 1, 2, 1 at 0.1 s each they are 0, 0.1 and
    // 0.3, and the loop lasts 0.4 s.
    double start = 0;
    for (const auto& frame : animation->getFrames()) {
        starts_.push_back(start);
        start += double(frame.delayUnits) * animation->getDelayPerUnit();
    }
    loopDuration_ = start;
    // A loop count of 0 is taken as 1, here and in update().
    return initWithDuration(float(loopDuration_ * std::max(1u, animation->getLoops())));
}

// Copies the frame list too, so changing one action's Animation leaves the other as it was.
Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
    Animation* reversed = animation_->clone();
    reversed->reverseFrames();
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Any other target still uses up the duration, with showFrame() drawing nothing.
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) bw::log("Animate: the target is not a sprite; no frames are shown");
    originalTexture_.reset(sprite_ ? sprite_->getTexture() : nullptr);
    originalRect_ = sprite_ ? sprite_->getTextureRect() : Rect();
    loopsDone_ = 0;
    next_ = 0;
    shown_ = -1;
}

void Animate::stop() {
    if (sprite_ && animation_->getRestoreOriginalFrame() && originalTexture_) {
        sprite_->setTexture(originalTexture_.get(), false);
        sprite_->setTextureRect(originalRect_);
    }
    // With sprite_ null, a second stop() puts nothing back.
    sprite_ = nullptr;
    originalTexture_.reset();
    ActionInterval::stop();
}

void Animate::showFrame(std::size_t index) {
    shown_ = int(index);
    if (!sprite_) return;
    const AnimationFrame& frame = animation_->getFrames()[index];
    if (frame.texture)
        sprite_->setTexture(frame.texture.get(), false);
    else
        sprite_->setTexture(frame.fileName);
}

void Animate::update(float t) {
    const std::size_t count = starts_.size();
    if (count == 0) return;
    const unsigned loops = std::max(1u, animation_->getLoops());
    double time = t >= 1 ? loopDuration_ * loops : double(t) * getDuration();
    // Which loop the time falls in; a new loop starts over at frame 0.
    unsigned loop = loopDuration_ > 0 ? unsigned(std::floor((time + kActionTimeEpsilon) / loopDuration_)) : 0;
    if (t >= 1) loop = loops - 1, time = loopDuration_ * loops;
    loop = std::min(loop, loops - 1);
    if (loop > loopsDone_) {
        // Finish the frames of the loops passed over, then start again.
        if (next_ < count) showFrame(count - 1);
        loopsDone_ = loop;
        next_ = 0;
    }
    // Three frames of 0.1 s over 2 loops last 0.6 s. At t = 0.75 time is 0.45, so loop is 1 and
    // local is 0.15; frames 0 and 1 have started, next_ becomes 2 and frame 1 is shown.
    const double local = time - double(loop) * loopDuration_;
    while (next_ < count && (t >= 1 || timeReached(local, starts_[next_]))) ++next_;
    // One large step may pass several frames of a loop; only the last of them is shown.
    if (next_ > 0 && shown_ != int(next_ - 1)) showFrame(next_ - 1);
}

}  // namespace bw
