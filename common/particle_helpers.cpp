#include "common/particle_helpers.h"

#include "common/sound_helpers.h"
#include "engine/particles/particle_system_quad.h"

void SetParticl(bw::Node* parent, const std::string& plist, const bw::Vec2& position) {
    playEffectOnce("particle.mp3");
    auto* particles = bw::ParticleSystemQuad::create(plist);
    if (!particles || !parent) return;
    particles->setPosition(position);
    parent->addChild(particles, 50);
}
