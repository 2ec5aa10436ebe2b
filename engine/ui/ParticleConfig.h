#pragma once

#include "base/Color.h"
#include "base/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace yb {

class PlistValue;

/// A colour with float channels in 0..1, as particle files store them.
struct ColorF {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
};

/// One emitter's settings, read from a particle-designer plist.
struct ParticleConfig {
    enum class EmitterType { Gravity, Radius };

    int maxParticles = 0;
    /// Seconds of emission; negative means for ever.
    float duration = -1;
    /// Particles a second; the file's "emissionRate", or maxParticles / lifespan.
    float emissionRate = 0;
    EmitterType emitterType = EmitterType::Gravity;

    float angle = 0;
    float angleVariance = 0;
    float lifespan = 0;
    float lifespanVariance = 0;
    float startSize = 0;
    float startSizeVariance = 0;
    /// Negative keeps each particle at its start size.
    float finishSize = -1;
    float finishSizeVariance = 0;
    float rotationStart = 0;
    float rotationStartVariance = 0;
    float rotationEnd = 0;
    float rotationEndVariance = 0;
    ColorF startColor;
    ColorF startColorVariance;
    ColorF finishColor;
    ColorF finishColorVariance;
    Vec2 sourcePositionVariance;

    // Gravity emitters.
    Vec2 gravity;
    float speed = 0;
    float speedVariance = 0;
    float radialAcceleration = 0;
    float radialAccelerationVariance = 0;
    float tangentialAcceleration = 0;
    float tangentialAccelerationVariance = 0;

    // Radius emitters: particles spiral from the start radius to the end radius.
    float startRadius = 0;
    float startRadiusVariance = 0;
    float endRadius = 0;
    float endRadiusVariance = 0;
    /// Degrees a second.
    float rotatePerSecond = 0;
    float rotatePerSecondVariance = 0;

    /// As written in the file: relative to the plist's folder.
    std::string textureFileName;
    /// True when the file's blend function adds the source onto the destination.
    bool additiveBlending = false;

    /// Parses plist text; nothing (and one log line naming `name`) when it is
    /// not a particle plist.
    [[nodiscard]] static std::optional<ParticleConfig> parse(std::string_view plistText, std::string_view name);
    /// Reads a package file found through FileLookup; nothing (and one log
    /// line) when it is missing or not a particle plist.
    [[nodiscard]] static std::optional<ParticleConfig> load(std::string_view file);
    [[nodiscard]] static std::optional<ParticleConfig> fromPlist(const PlistValue& root, std::string_view name);
};

} // namespace yb
