/*
 * Plays the burst sound and hangs a particle system on a parent node, with SetParticl as the fixed
 * z-order form.
 */
#include "common/particle_helpers.h"

#include "common/sound_helpers.h"
#include "engine/particles/particle_system_quad.h"

void SetParticl(bw::Node* parent, const std::string& plist, const bw::Vec2& position) {
    addParticleBurst(parent, plist, position, 50);
}

bw::ParticleSystemQuad* addParticleBurst(bw::Node* parent, const std::string& plist, const bw::Vec2& position, int zOrder) {
    // The sound comes before the checks, so it is heard even when no particles can be shown.
    playEffectOnce("particle.mp3");
    if (!parent) return nullptr;
    auto* particles = bw::ParticleSystemQuad::create(plist);
    if (!particles) return nullptr;
    particles->setPosition(position);
    parent->addChild(particles, zOrder);
    return particles;
}
