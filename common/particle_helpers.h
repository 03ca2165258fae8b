#pragma once
// A particle burst with its sound.
#include <string>

#include "engine/math/geometry.h"

namespace bw {
class Node;
class ParticleSystemQuad;
}  // namespace bw

// Plays "particle.mp3", then adds the particle system of the plist at the
// position (unscaled) to the parent at z-order 50. It stays when it ends.
void SetParticl(bw::Node* parent, const std::string& plist, const bw::Vec2& position);

// The burst both helpers share: "particle.mp3", then the particle system of
// the plist at the position (unscaled), added to the parent at the z-order.
// The system, or nullptr when it could not be made or has no parent.
bw::ParticleSystemQuad* addParticleBurst(bw::Node* parent, const std::string& plist, const bw::Vec2& position, int zOrder);
