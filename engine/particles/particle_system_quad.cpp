/*
 * Turns an emitter plist or a ready config into a live set of particles, then ages, moves and
 * draws them. Control runs from init or initWithConfig through applyConfig, which stores the
 * config, empties the particle list and schedules update. Each update first emits, then steps
 * every particle by its own per-second rates, which emitParticle worked out once at birth. A
 * particle's position is an offset from an origin recorded at emission, and the position type
 * decides which space that origin is in. Emission, drawing and particlePositions must therefore
 * agree on that space.
 */
#include "engine/particles/particle_system_quad.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/image/image.h"
#include "engine/platform/file_utils.h"

namespace bw {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kMaxParticlesLimit = 10000;
// 16 MiB, the most an embedded texture may inflate to.
constexpr std::size_t kMaxEmbeddedTexture = 16u << 20;

float degToRad(float d) { return d * kPi / 180.0f; }

// -1 .. 1 from the engine's random source.
float minusOneToOne() { return random01() * 2.0f - 1.0f; }

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Clamping first keeps the cast in range, so colours that drift outside 0..1 cannot wrap. Rounds
// to nearest: 0.5 gives 127.5, which becomes 128.
std::uint8_t toByte(float unit) { return std::uint8_t(std::lround(clamp01(unit) * 255.0f)); }

// The plist's top-level dictionary: key -> text of the value element
// ("true"/"false" for the boolean elements).
using PlistDict = std::map<std::string, std::string>;

// Reads only the direct children of the top dictionary. A repeated key keeps its last value, and a
// nested array or dictionary yields empty text. False when the XML does not parse or has no
// plist/dict element.
bool readPlistDict(const std::string& xml, PlistDict& out) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return false;
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return false;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        if (!value) break;
        const std::string type = value.name();
        // Boolean elements carry their value in the element name and have no text, so the name is
        // stored instead.
        if (type == "true" || type == "false") out[key.text().get()] = type;
        else out[key.text().get()] = value.text().get();
    }
    return true;
}

// Typed lookups with fallbacks. It holds a reference, so the dictionary must outlive the reader.
struct PlistReader {
    const PlistDict& dict;
    bool has(const char* key) const { return dict.count(key) != 0; }
    float number(const char* key, float fallback) const {
        auto it = dict.find(key);
        if (it == dict.end()) return fallback;
        if (it->second == "true") return 1;
        if (it->second == "false") return 0;
        char* end = nullptr;
        const double v = std::strtod(it->second.c_str(), &end);
        // Text that does not start with a number, and infinities or NaN, count as missing.
        // Trailing text is ignored, so "12px" reads as 12.
        if (end == it->second.c_str() || !std::isfinite(v)) return fallback;
        // The clamp keeps values within int range, because parsePlist casts several of them to
        // int.
        return float(std::max(-1e9, std::min(1e9, v)));
    }
    std::string text(const char* key) const {
        auto it = dict.find(key);
        return it == dict.end() ? std::string() : it->second;
    }
    // Each channel falls back on its own: with prefix "startColor", a missing "startColorRed"
    // takes only the fallback's red.
    Color4F color(const char* prefix, const Color4F& fallback) const {
        const std::string p = prefix;
        return {number((p + "Red").c_str(), fallback.r), number((p + "Green").c_str(), fallback.g),
                number((p + "Blue").c_str(), fallback.b), number((p + "Alpha").c_str(), fallback.a)};
    }
};

// Takes the numeric GL constants as plists store them, in decimal: 770 is 0x302, source alpha. An
// unlisted number gives the fallback.
BlendFactor blendFactorFromGL(int gl, BlendFactor fallback) {
    switch (gl) {
        case 0: return BlendFactor::kZero;
        case 1: return BlendFactor::kOne;
        case 0x300: return BlendFactor::kSrcColor;
        case 0x301: return BlendFactor::kOneMinusSrcColor;
        case 0x302: return BlendFactor::kSrcAlpha;
        case 0x303: return BlendFactor::kOneMinusSrcAlpha;
        case 0x304: return BlendFactor::kDstAlpha;
        case 0x305: return BlendFactor::kOneMinusDstAlpha;
        case 0x306: return BlendFactor::kDstColor;
        case 0x307: return BlendFactor::kOneMinusDstColor;
        default: return fallback;
    }
}

// Collects six bits per character and writes a byte whenever eight are ready. "TWFu" starts with
// 19 and 22, giving 12 bits of value 1238; 1238 >> 4 is 77, the letter M, and four bits wait for
// the next character. Bits left over at the end are dropped.
std::vector<std::uint8_t> decodeBase64(const std::string& text) {
    std::vector<std::uint8_t> out;
    unsigned buffer = 0;
    int bits = 0;
    for (unsigned char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else continue;  // padding, line breaks
        buffer = (buffer << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // The cast keeps the low eight bits, so bytes already written, still in the upper part
            // of the buffer, do no harm.
            out.push_back(std::uint8_t(buffer >> bits));
        }
    }
    return out;
}

// Gzip or zlib data inflated, at most `limit` bytes; empty on error.
std::vector<std::uint8_t> inflateLimited(const std::vector<std::uint8_t>& in, std::size_t limit) {
    z_stream z{};
    // 15 is the largest window; adding 32 makes zlib detect a gzip or zlib header by itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return {};
    // Starts with a guess of four times the input, at least 4096 bytes, and doubles when full,
    // never going past the limit.
    std::vector<std::uint8_t> out(std::min<std::size_t>(limit, std::max<std::size_t>(in.size() * 4, 4096)));
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.total_out >= out.size()) {
            // Leaving here keeps the status at Z_OK, so output that reaches the limit before the
            // stream ends is treated as an error.
            if (out.size() >= limit) break;
            out.resize(std::min(limit, out.size() * 2));
        }
        // Set anew on each round because resize may have moved the buffer.
        z.next_out = out.data() + z.total_out;
        z.avail_out = uInt(out.size() - z.total_out);
        status = inflate(&z, Z_NO_FLUSH);
    }
    // Only a complete stream counts. Truncated input ends the loop with an error status, and the
    // partial output is thrown away.
    const bool ok = status == Z_STREAM_END;
    out.resize(z.total_out);
    inflateEnd(&z);
    return ok ? out : std::vector<std::uint8_t>();
}

// Keeps the trailing slash so a file name can be appended directly; empty when the path has no
// slash.
std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ParticleConfig ParticleSystemQuad::defaultBurst() {
    ParticleConfig c;
    c.maxParticles = 24;
    c.duration = 0.05f;
    // 480 per second over 0.05 s yields the 24 particles that maxParticles allows.
    c.emissionRate = 24 / 0.05f;
    c.life = 0.6f;
    c.lifeVar = 0.2f;
    c.angle = 90;
    // 90 plus or minus 180 covers the full circle, so the burst flies out in all directions.
    c.angleVar = 180;
    c.speed = 150;
    c.speedVar = 50;
    c.gravity = Vec2(0, -300);
    c.startSize = 20;
    c.startSizeVar = 6;
    c.endSize = 4;
    c.startColor = {1, 1, 1, 1};
    c.endColor = {1, 1, 1, 0};
    c.blend = BlendFunc::additive();
    return c;
}

// Fills a local config and copies it out only at the end, which is what leaves the caller's config
// untouched on failure. Most absent keys take the ParticleConfig default or zero.
bool ParticleSystemQuad::parsePlist(const std::string& xml, ParticleConfig& config) {
    PlistDict dict;
    if (!readPlistDict(xml, dict) || dict.empty()) return false;
    const PlistReader r{dict};
    // Any plist can have a top dictionary; one of these two keys is what marks it as an emitter.
    if (!r.has("maxParticles") && !r.has("particleLifespan")) return false;
    ParticleConfig c;
    c.maxParticles = int(r.number("maxParticles", float(c.maxParticles)));
    c.duration = r.number("duration", c.duration);
    c.life = r.number("particleLifespan", c.life);
    c.lifeVar = r.number("particleLifespanVariance", 0);
    // Zero makes update derive the rate from maxParticles and life.
    c.emissionRate = r.number("emissionRate", 0);
    c.angle = r.number("angle", c.angle);
    c.angleVar = r.number("angleVariance", 0);
    c.posVar = Vec2(r.number("sourcePositionVariancex", 0), r.number("sourcePositionVariancey", 0));
    c.startSize = r.number("startParticleSize", c.startSize);
    c.startSizeVar = r.number("startParticleSizeVariance", 0);
    // Must follow the read of startSize, which is the fallback: without a finish size the particle
    // keeps its nominal starting size.
    c.endSize = r.number("finishParticleSize", c.startSize);
    c.endSizeVar = r.number("finishParticleSizeVariance", 0);
    c.startSpin = r.number("rotationStart", 0);
    c.startSpinVar = r.number("rotationStartVariance", 0);
    c.endSpin = r.number("rotationEnd", 0);
    c.endSpinVar = r.number("rotationEndVariance", 0);
    c.startColor = r.color("startColor", c.startColor);
    c.startColorVar = r.color("startColorVariance", c.startColorVar);
    c.endColor = r.color("finishColor", c.endColor);
    c.endColorVar = r.color("finishColorVariance", c.endColorVar);
    c.mode = int(r.number("emitterType", 0)) == 1 ? ParticleConfig::EmitterMode::kRadius
                                                    : ParticleConfig::EmitterMode::kGravity;
    switch (int(r.number("positionType", 0))) {
        case 1: c.positionType = ParticleConfig::PositionType::kRelative; break;
        case 2: c.positionType = ParticleConfig::PositionType::kGrouped; break;
        default: c.positionType = ParticleConfig::PositionType::kFree; break;
    }
    c.gravity = Vec2(r.number("gravityx", 0), r.number("gravityy", 0));
    c.speed = r.number("speed", c.speed);
    c.speedVar = r.number("speedVariance", 0);
    c.radialAccel = r.number("radialAcceleration", 0);
    c.radialAccelVar = r.number("radialAccelVariance", 0);
    c.tangentialAccel = r.number("tangentialAcceleration", 0);
    c.tangentialAccelVar = r.number("tangentialAccelVariance", 0);
    // The maximum radius is where particles start and the minimum where they end, so the usual
    // values pull them inward.
    c.startRadius = r.number("maxRadius", 0);
    c.startRadiusVar = r.number("maxRadiusVariance", 0);
    c.endRadius = r.number("minRadius", 0);
    c.endRadiusVar = r.number("minRadiusVariance", 0);
    c.rotatePerSecond = r.number("rotatePerSecond", 0);
    c.rotatePerSecondVar = r.number("rotatePerSecondVariance", 0);
    // The files give GL factors for straight alpha; textures here are
    // premultiplied, where "source alpha" becomes "one".
    BlendFactor src = blendFactorFromGL(int(r.number("blendFuncSource", 0x302)), BlendFactor::kSrcAlpha);
    const BlendFactor dst = blendFactorFromGL(int(r.number("blendFuncDestination", 1)), BlendFactor::kOne);
    // The common pair 770 and 1 thus becomes one/one. An unlisted source factor ends as one too,
    // since its fallback is source alpha.
    if (src == BlendFactor::kSrcAlpha) src = BlendFactor::kOne;
    c.blend = {src, dst};
    c.textureFileName = r.text("textureFileName");
    c.textureImageData = r.text("textureImageData");
    config = c;
    return true;
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new ParticleSystemQuad();
    if (system->init(plistFile)) {
        system->autorelease();
        return system;
    }
    // Deleted directly because it has not been handed to the autorelease pool yet.
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystemQuad();
    if (system->initWithConfig(config)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

// Fails only when Node::init does; a bad plist still gives a running system. The texture is looked
// for as a file first, then in the embedded data, then by name through the cache.
bool ParticleSystemQuad::init(const std::string& plistFile) {
    if (!Node::init()) return false;
    const std::string xml = FileUtils::getInstance()->getStringFromFile(plistFile);
    ParticleConfig config;
    if (xml.empty()) {
        log("Particles: cannot read \"%s\"; using a default burst", plistFile.c_str());
        config = defaultBurst();
    } else if (!parsePlist(xml, config)) {
        log("Particles: \"%s\" is not an emitter plist; using a default burst", plistFile.c_str());
        config = defaultBurst();
    } else {
        // Has to come before loadEmbeddedTexture, which reads the image data from config_, and
        // before the texture tests, since it may set texture_.
        applyConfig(config, plistFile);
        if (!texture_ && !config.textureImageData.empty()) loadEmbeddedTexture(plistFile);
        if (!texture_ && !config.textureFileName.empty()) {
            setTexture(TextureCache::getInstance()->addImage(config.textureFileName));
        }
        return true;
    }
    applyConfig(config, std::string());
    return true;
}

// On failure it only logs and leaves texture_ unset, so init can go on to its last attempt.
void ParticleSystemQuad::loadEmbeddedTexture(const std::string& plistFile) {
    std::vector<std::uint8_t> bytes = decodeBase64(config_.textureImageData);
    // Embedded data may be a plain image or a compressed one. Bytes already recognised as an image
    // are used as they are; others are inflated first.
    if (Image::detectFormat(bytes.data(), bytes.size()) == Image::Format::kUnknown) {
        bytes = inflateLimited(bytes, kMaxEmbeddedTexture);
    }
    RefPtr<Image> image(new Image());
    image->release();  // the RefPtr holds the only reference
    if (bytes.empty() || !image->initWithImageData(bytes.data(), bytes.size())) {
        log("Particles: the texture embedded in \"%s\" cannot be decoded", plistFile.c_str());
        return;
    }
    // The cache key joins plist path and texture name, so equal names embedded in different plists
    // do not collide.
    setTexture(TextureCache::getInstance()->addImage(image.get(), plistFile + "#" + config_.textureFileName));
}

bool ParticleSystemQuad::initWithConfig(const ParticleConfig& config) {
    if (!Node::init()) return false;
    applyConfig(config, std::string());
    // applyConfig looks for texture files only when given a plist path, so a config built in code
    // has its texture loaded here.
    if (!texture_ && !config.textureFileName.empty()) {
        setTexture(TextureCache::getInstance()->addImage(config.textureFileName));
    }
    return true;
}

// Puts the system at the start of its run with no particles. A texture already set stays unless a
// file is found here.
void ParticleSystemQuad::applyConfig(const ParticleConfig& config, const std::string& plistPath) {
    config_ = config;
    if (config_.maxParticles < 0 || config_.maxParticles > kMaxParticlesLimit) {
        log("Particles: %d particles asked for, using %d", config_.maxParticles,
            std::clamp(config_.maxParticles, 0, kMaxParticlesLimit));
        // Must precede the reserve below: a negative count cast to size_t would ask for an
        // enormous block.
        config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticlesLimit);
    }
    config_.life = std::max(0.0f, config_.life);
    particles_.clear();
    particles_.reserve(std::size_t(config_.maxParticles));
    // A texture named beside the plist is found there first.
    if (!config_.textureFileName.empty() && !plistPath.empty()) {
        const std::string beside = directoryOf(plistPath) + config_.textureFileName;
        FileUtils* files = FileUtils::getInstance();
        // For "fx/fire.plist" and "dot.png" this tries "fx/dot.png". A plist path without a
        // directory gives the same name twice, so the check goes straight to the plain name.
        if (beside != config_.textureFileName && files->isFileExist(beside)) {
            setTexture(TextureCache::getInstance()->addImage(beside));
        } else if (files->isFileExist(config_.textureFileName)) {
            setTexture(TextureCache::getInstance()->addImage(config_.textureFileName));
        }
    }
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    scheduleUpdate();
}

void ParticleSystemQuad::setTexture(Texture2D* texture) { texture_.reset(texture); }

void ParticleSystemQuad::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Leaves the particles alone; update keeps moving them and handles the automatic removal once the
// last one is gone.
void ParticleSystemQuad::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystemQuad::setScale(float s) {
    // The base call comes first because hasZeroScale reads the scale it stores.
    Node::setScale(s);
    if (hasZeroScale()) particles_.clear();
}

void ParticleSystemQuad::setScaleX(float s) {
    Node::setScaleX(s);
    if (hasZeroScale()) particles_.clear();
}

void ParticleSystemQuad::setScaleY(float s) {
    Node::setScaleY(s);
    if (hasZeroScale()) particles_.clear();
}

// Free gives the system's place in the world, relative its position in the parent, grouped zero. A
// stored origin makes sense only under the position type in force when it was recorded.
Vec2 ParticleSystemQuad::currentOrigin() const {
    switch (config_.positionType) {
        case ParticleConfig::PositionType::kFree: return convertToWorldSpace(Vec2());
        case ParticleConfig::PositionType::kRelative: return position_;
        case ParticleConfig::PositionType::kGrouped: break;
    }
    return Vec2();
}

// Turns the config's base and variance values into one particle, each variance scaled by a random
// factor from -1 to 1. The caller checks that there is room.
void ParticleSystemQuad::emitParticle() {
    const ParticleConfig& c = config_;
    Particle p;
    // Draw order of the random values is fixed, so a seed fixes the particle.
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * minusOneToOne());
    p.pos = Vec2(c.posVar.x * minusOneToOne(), c.posVar.y * minusOneToOne());
    p.origin = currentOrigin();
    auto varied = [](const Color4F& base, const Color4F& var) {
        const float r = minusOneToOne(), g = minusOneToOne(), b = minusOneToOne(), a = minusOneToOne();
        return Color4F{clamp01(base.r + var.r * r), clamp01(base.g + var.g * g), clamp01(base.b + var.b * b),
                       clamp01(base.a + var.a * a)};
    };
    const Color4F start = varied(c.startColor, c.startColorVar);
    const Color4F end = varied(c.endColor, c.endColorVar);
    const float startSize = std::max(0.0f, c.startSize + c.startSizeVar * minusOneToOne());
    // The sentinel copies the start size with its variance already applied, so the particle really
    // stays constant, and it takes no random value.
    const float endSize = c.endSize == ParticleConfig::kSizeEqualToStart
                              ? startSize
                              : std::max(0.0f, c.endSize + c.endSizeVar * minusOneToOne());
    const float startSpin = c.startSpin + c.startSpinVar * minusOneToOne();
    const float endSpin = c.endSpin + c.endSpinVar * minusOneToOne();
    const float angle = degToRad(c.angle + c.angleVar * minusOneToOne());
    if (c.mode == ParticleConfig::EmitterMode::kGravity) {
        const float speed = c.speed + c.speedVar * minusOneToOne();
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * minusOneToOne();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * minusOneToOne();
    } else {
        const float startRadius = c.startRadius + c.startRadiusVar * minusOneToOne();
        const float endRadius = c.endRadius + c.endRadiusVar * minusOneToOne();
        p.radius = startRadius;
        p.angle = angle;
        // Holds radians per second despite its name, to match p.angle, which is in radians as
        // well.
        p.degreesPerSecond = degToRad(c.rotatePerSecond + c.rotatePerSecondVar * minusOneToOne());
        // Needs its own zero test because the early return for a zero lifetime comes later.
        p.deltaRadius = p.timeToLive > 0 ? (endRadius - startRadius) / p.timeToLive : 0;
        // Replaces the offset drawn from posVar, which therefore has no effect in radius mode. The
        // minus signs put the particle opposite its angle: angle 0 with radius 10 starts at (-10,
        // 0).
        p.pos = Vec2(-std::cos(angle) * startRadius, -std::sin(angle) * startRadius);
    }
    // Placed after the random draws so a stillborn particle uses up as many values as a living
    // one, and before the division by its lifetime.
    if (p.timeToLive <= 0) return;
    const float inv = 1.0f / p.timeToLive;
    p.color = start;
    // Rates are per second, chosen to reach the end values when the lifetime runs out. A size
    // going from 20 to 4 in 0.5 s changes by -32 per second.
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv, (end.a - start.a) * inv};
    p.size = startSize;
    p.deltaSize = (endSize - startSize) * inv;
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;
    particles_.push_back(p);
}

// Emission comes before movement, so new particles are aged by the same dt and very short-lived
// ones can vanish within the call that made them.
void ParticleSystemQuad::update(float dt) {
    // Repeated every frame because emission below continues at zero scale and would otherwise fill
    // the list.
    if (hasZeroScale()) particles_.clear();
    if (active_) {
        // An explicit rate wins; otherwise 50 particles with a life of 1 s give 50 per second. If
        // neither is positive, nothing is emitted.
        const float rate = config_.emissionRate > 0 ? config_.emissionRate
                           : config_.life > 0        ? float(config_.maxParticles) / config_.life
                                                     : 0;
        if (rate > 0 && !isFull()) {
            const float interval = 1.0f / rate;
            // Unspent time carries over, which keeps the rate independent of the frame length: at
            // 50 per second and dt 0.05, two particles are emitted and 0.01 s remains. Frames that
            // begin with a full system add no time, so they build up no backlog.
            emitCounter_ += dt;
            while (!isFull() && emitCounter_ > interval) {
                emitParticle();
                emitCounter_ -= interval;
            }
        }
        elapsed_ += dt;
        // Tested after emission, so a burst shorter than one frame still emits. The infinite
        // duration is -1 and would count as expired without the first check.
        if (config_.duration != ParticleConfig::kDurationInfinity && config_.duration < elapsed_) stopSystem();
    }

    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the list but does not
            // preserve drawing order. The index stays put so the moved particle is stepped too.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (config_.mode == ParticleConfig::EmitterMode::kGravity) {
            Vec2 radial;
            const float len = p.pos.length();
            // At the exact origin there is no outward direction; radial stays zero and only
            // gravity accelerates the particle.
            if (len > 0) radial = p.pos / len;
            // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + config_.gravity;
            // Velocity is updated first, and the move then uses the new value; swapping the two
            // lines would change every path.
            p.velocity += accel * dt;
            p.pos += p.velocity * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Rounding or a long last step could push the size below zero, so it is held there.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Removal waits for both the end of emission and the last particle, and needs a parent to be
    // removed from.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && parent_ != nullptr) {
        // Kept alive until the end of the frame: this call is still running.
        retain();
        autorelease();
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

Vec2 ParticleSystemQuad::drawPosition(const Particle& p) const {
    switch (config_.positionType) {
        case ParticleConfig::PositionType::kFree: return p.pos;  // origin applied by the caller
        // Subtracts how far the system has moved since emission. Emitted at x 100 with the system
        // now at 130, the particle shifts by -30 and so stays put in the parent.
        case ParticleConfig::PositionType::kRelative: return p.pos + (p.origin - position_);
        case ParticleConfig::PositionType::kGrouped: break;
    }
    return p.pos;
}

// Uses the same position formulas as draw; a change to one must be made in the other.
std::vector<Vec2> ParticleSystemQuad::particlePositions() const {
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    const bool free = config_.positionType == ParticleConfig::PositionType::kFree;
    const AffineTransform worldToNode = free ? getWorldToNodeTransform() : AffineTransform();
    for (const Particle& p : particles_) out.push_back(free ? worldToNode.apply(p.origin) + p.pos : drawPosition(p));
    return out;
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty() || hasZeroScale()) return;
    const bool free = config_.positionType == ParticleConfig::PositionType::kFree;
    // Inverted once for all particles. The zero-scale return above matters here, since such a
    // transform has no inverse.
    const AffineTransform worldToNode = free ? nodeToWorld.invert() : AffineTransform();
    const std::uint8_t nodeOpacity = getDisplayedOpacity();
    const Color3B nodeColor = getDisplayedColor();
    QuadDesc quad;
    quad.texture = texture_.get();
    if (texture_) {
        quad.textureRect = Rect(0, 0, float(texture_->getPixelsWide()), float(texture_->getPixelsHigh()));
    }
    quad.blend = config_.blend;
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        // Only the origin is converted from world space; the offset is already in the system's
        // space, so the node's scale and rotation still act on it.
        const Vec2 at = free ? worldToNode.apply(p.origin) + p.pos : drawPosition(p);
        quad.size = Size(p.size, p.size);
        // Centres the quad on the particle, so it spins and shrinks around its middle.
        quad.offset = Vec2(-p.size / 2, -p.size / 2);
        quad.color = Color3B(std::uint8_t(toByte(p.color.r) * nodeColor.r / 255),
                             std::uint8_t(toByte(p.color.g) * nodeColor.g / 255),
                             std::uint8_t(toByte(p.color.b) * nodeColor.b / 255));
        // Both factors are bytes, and dividing by 255 brings the product back to a byte: 128 times
        // 128 gives 64.
        quad.opacity = std::uint8_t(toByte(p.color.a) * nodeOpacity / 255);
        if (quad.opacity == 0) continue;
        // Clockwise spin in a y-up space, then the move to the particle.
        const float s = std::sin(degToRad(p.rotation)), c = std::cos(degToRad(p.rotation));
        AffineTransform local;
        local.a = c;
        local.b = -s;
        local.c = s;
        local.d = c;
        local.tx = at.x;
        local.ty = at.y;
        // The local transform applies first, spinning the quad and moving it to its place, and
        // then the node's transform takes it to the world.
        renderer.drawQuad(quad, nodeToWorld.concat(local));
    }
}

// A count without "active" means emission has stopped while particles may still be in flight.
std::string ParticleSystemQuad::describe() const {
    return describeAs("ParticleSystemQuad") + format(" particles=%zu%s", particles_.size(), active_ ? " active" : "");
}

}  // namespace bw
