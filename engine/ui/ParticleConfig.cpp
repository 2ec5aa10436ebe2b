/*
 * Turns a particle plist into a ParticleConfig. Both parse and load obtain a root value and hand
 * it to fromPlist, which checks maxParticles, reads the shared settings, then only the group that
 * fits the emitter type. Each read goes through Settings, which supplies defaults and bounds
 * numbers, so a missing key is not an error except for maxParticles. The emission rate is worked
 * out last because it may depend on the capped particle count and the lifespan.
 */
#include "ui/ParticleConfig.h"

#include "base/Log.h"
#include "render/PlistValue.h"

#include <algorithm>
#include <string>

namespace yb {

namespace {

// Blend factors as the files write them (OpenGL enum values).
constexpr int blendOne = 1;

// A hostile file must not make us reserve gigabytes of particles.
constexpr int maxParticlesLimit = 20000;
// Applies in both directions: 1e9 in a file reads as 1e7, and -1e9 as -1e7.
constexpr double valueLimit = 1e7;

/// Typed reads of the top-level dictionary with the file format's defaults.
class Settings {
public:
    // Keeps a reference, so the plist must outlive this object.
    explicit Settings(const PlistValue& root)
        : m_root(root)
    {
    }

    [[nodiscard]] bool has(const char* key) const { return m_root.find(key) != nullptr; }

    [[nodiscard]] float number(const char* key, float fallback = 0) const
    {
        const PlistValue* value = m_root.find(key);
        const double number = value ? value->toNumber(fallback) : fallback;
        // Huge values would overflow the simulation into infinities.
        return static_cast<float>(std::clamp(number, -valueLimit, valueLimit));
    }

    [[nodiscard]] std::string text(const char* key) const
    {
        const PlistValue* value = m_root.find(key);
        const std::string* string = value ? value->asString() : nullptr;
        return string ? *string : std::string();
    }

    // The channel name is appended to the prefix, so "startColor" reads "startColorRed" and so on.
    // Missing channels are 0. Values are not limited to 0..1 here; the emitter clamps them after
    // adding the variance.
    [[nodiscard]] ColorF color(const std::string& prefix) const
    {
        return { number((prefix + "Red").c_str()), number((prefix + "Green").c_str()),
            number((prefix + "Blue").c_str()), number((prefix + "Alpha").c_str()) };
    }

private:
    const PlistValue& m_root;
};

void readShared(const Settings& dict, ParticleConfig& config)
{
    // A missing duration reads as -1, which means endless emission rather than none.
    config.duration = dict.number("duration", -1);
    config.angle = dict.number("angle");
    config.angleVariance = dict.number("angleVariance");
    // Never negative, so the rate calculation in fromPlist only has to treat zero apart.
    config.lifespan = std::max(0.0f, dict.number("particleLifespan"));
    config.lifespanVariance = dict.number("particleLifespanVariance");
    config.startSize = dict.number("startParticleSize");
    config.startSizeVariance = dict.number("startParticleSizeVariance");
    // A missing finish size must differ from 0, which would shrink the particles to nothing.
    config.finishSize = dict.number("finishParticleSize", -1);
    config.finishSizeVariance = dict.number("finishParticleSizeVariance");
    config.rotationStart = dict.number("rotationStart");
    config.rotationStartVariance = dict.number("rotationStartVariance");
    config.rotationEnd = dict.number("rotationEnd");
    config.rotationEndVariance = dict.number("rotationEndVariance");
    config.startColor = dict.color("startColor");
    config.startColorVariance = dict.color("startColorVariance");
    config.finishColor = dict.color("finishColor");
    config.finishColorVariance = dict.color("finishColorVariance");
    config.sourcePositionVariance = { dict.number("sourcePositionVariancex"), dict.number("sourcePositionVariancey") };
}

void readGravity(const Settings& dict, ParticleConfig& config)
{
    config.gravity = { dict.number("gravityx"), dict.number("gravityy") };
    config.speed = dict.number("speed");
    config.speedVariance = dict.number("speedVariance");
    config.radialAcceleration = dict.number("radialAcceleration");
    // The variance keys are spelled with "Accel", the base keys with "Acceleration"; both
    // spellings must stay as they are for the lookups to match.
    config.radialAccelerationVariance = dict.number("radialAccelVariance");
    config.tangentialAcceleration = dict.number("tangentialAcceleration");
    config.tangentialAccelerationVariance = dict.number("tangentialAccelVariance");
}

void readRadius(const Settings& dict, ParticleConfig& config)
{
    // The file's maximum is the start and its minimum the end: maxRadius 100 with minRadius 0
    // moves particles inwards.
    config.startRadius = dict.number("maxRadius");
    config.startRadiusVariance = dict.number("maxRadiusVariance");
    config.endRadius = dict.number("minRadius");
    config.endRadiusVariance = dict.number("minRadiusVariance");
    config.rotatePerSecond = dict.number("rotatePerSecond");
    config.rotatePerSecondVariance = dict.number("rotatePerSecondVariance");
}

} // namespace

std::optional<ParticleConfig> ParticleConfig::parse(std::string_view plistText, std::string_view name)
{
    const std::optional<PlistValue> root = PlistValue::parse(plistText, name);
    return root ? fromPlist(*root, name) : std::nullopt;
}

std::optional<ParticleConfig> ParticleConfig::load(std::string_view file)
{
    const std::optional<PlistValue> root = PlistValue::load(file);
    return root ? fromPlist(*root, file) : std::nullopt;
}

std::optional<ParticleConfig> ParticleConfig::fromPlist(const PlistValue& root, std::string_view name)
{
    const Settings dict(root);
    const float maxParticles = dict.number("maxParticles");
    // A missing count reads as 0 and is refused here, as is a fraction such as 0.5.
    if (!root.asDict() || maxParticles < 1) {
        logTagged("particles", "%.*s: no particle settings (maxParticles)", static_cast<int>(name.size()), name.data());
        return std::nullopt;
    }

    ParticleConfig config;
    // Capped before the conversion to int, which drops fractions: 50000 becomes 20000, and 1.9
    // becomes 1.
    config.maxParticles = static_cast<int>(std::min(maxParticles, static_cast<float>(maxParticlesLimit)));
    readShared(dict, config);
    // Only exactly 1 selects Radius; a missing key or another number gives Gravity. The group that
    // is not read keeps its defaults.
    config.emitterType = dict.number("emitterType") == 1 ? EmitterType::Radius : EmitterType::Gravity;
    if (config.emitterType == EmitterType::Gravity) {
        readGravity(dict, config);
    } else {
        readRadius(dict, config);
    }
    const float fileRate = dict.number("emissionRate");
    if (fileRate > 0) {
        config.emissionRate = fileRate;
    } else {
        // Enough to keep the pool full: 100 particles living 2 seconds need 50 a second. A zero
        // lifespan cannot be divided by, so the count itself becomes the rate.
        config.emissionRate = config.lifespan > 0 ? static_cast<float>(config.maxParticles) / config.lifespan
                                                  : static_cast<float>(config.maxParticles);
    }
    config.textureFileName = dict.text("textureFileName");
    // The destination factor alone decides; a missing key reads as 0 and leaves additive blending
    // off.
    config.additiveBlending = static_cast<int>(dict.number("blendFuncDestination")) == blendOne;
    // Not a failure: the configuration is still returned, with an empty texture name.
    if (config.textureFileName.empty() && dict.has("textureImageData")) {
        logTagged("particles", "%.*s: embedded textureImageData is not supported", static_cast<int>(name.size()),
            name.data());
    }
    return config;
}

} // namespace yb
