#pragma once
// Particle systems drawn as textured quads, configured from the emitter plist
// files of the usual particle editors (gravity or radius emitters). The
// system emits while active, moves its particles in update (scheduled on
// creation) and draws them through the renderer. All randomness comes from
// bw::random01, so a seeded or scripted engine gives the same particles.
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/math/geometry.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace bw {

class Texture2D;

struct ParticleConfig {
    enum class EmitterMode { kGravity, kRadius };
    // Free: emitted particles stay where they are in the world when the
    // system moves. Relative: they stay in the parent's space. Grouped: they
    // move with the system.
    enum class PositionType { kFree, kRelative, kGrouped };
    static constexpr float kDurationInfinity = -1;
    static constexpr float kSizeEqualToStart = -1;

    int maxParticles = 50;
    float duration = kDurationInfinity;
    float emissionRate = 0;  // per second; 0: maxParticles / life
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;  // degrees, 0 = +x, 90 = up
    Vec2 posVar;
    float startSize = 16, startSizeVar = 0;
    float endSize = kSizeEqualToStart, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    EmitterMode mode = EmitterMode::kGravity;
    PositionType positionType = PositionType::kFree;
    // Gravity mode.
    Vec2 gravity;
    float speed = 100, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    BlendFunc blend = BlendFunc::additive();
    std::string textureFileName;
    // Base64 of a (usually gzipped) image, used when the named file is missing.
    std::string textureImageData;
};

class ParticleSystemQuad : public Node {
public:
    // A running system from a plist; a missing or unreadable file gives a
    // small default burst and one log line.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config);
    using Node::init;
    bool init(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config);

    // Parses an emitter plist; false (config untouched) when it is not one.
    static bool parsePlist(const std::string& xml, ParticleConfig& config);

    // Starts emitting from the beginning; particles in flight are dropped.
    void resetSystem();
    // Stops emitting; particles in flight live out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    bool isFull() const { return int(particles_.size()) >= config_.maxParticles; }

    // A zero scale also drops the particles in flight.
    void setScale(float s) override;
    void setScaleX(float s) override;
    void setScaleY(float s) override;

    void setStartSize(float size) { config_.startSize = size; }
    float getStartSize() const { return config_.startSize; }
    void setStartSizeVar(float v) { config_.startSizeVar = v; }
    void setEndSize(float size) { config_.endSize = size; }
    void setDuration(float d) { config_.duration = d; }
    void setEmissionRate(float r) { config_.emissionRate = r; }
    void setPositionType(ParticleConfig::PositionType t) { config_.positionType = t; }
    void setBlendFunc(const BlendFunc& b) { config_.blend = b; }
    const ParticleConfig& getConfig() const { return config_; }

    // Another sprite's texture (retained); nullptr draws solid quads.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }

    // Off by default: a finished system stays in the tree.
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

    // Where each live particle is drawn, in this node's space (tests).
    std::vector<Vec2> particlePositions() const;

    // The burst that stands in for a missing plist.
    static ParticleConfig defaultBurst();

protected:
    ParticleSystemQuad() = default;

private:
    struct Particle {
        Vec2 pos;       // offset from the origin, in the system's space
        Vec2 origin;    // where the system stood at emission (see PositionType)
        Vec2 velocity;  // gravity mode
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    void applyConfig(const ParticleConfig& config, const std::string& plistPath);
    void loadEmbeddedTexture(const std::string& plistFile);
    void emitParticle();
    Vec2 currentOrigin() const;
    Vec2 drawPosition(const Particle& p) const;
    bool hasZeroScale() const { return scaleX_ == 0 || scaleY_ == 0; }

    ParticleConfig config_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

}  // namespace bw
