#pragma once

#include "ui/ParticleConfig.h"

#include <cstddef>
#include <functional>
#include <random>
#include <vector>

namespace yb {

/// One live particle, in the emitter's space (the emitter sits at the origin).
struct Particle {
    Vec2 position;
    ColorF color;
    ColorF colorDelta;
    float size = 0;
    float sizeDelta = 0;
    /// Degrees, clockwise.
    float rotation = 0;
    float rotationDelta = 0;
    float timeLeft = 0;

    // Gravity emitters.
    Vec2 velocity;
    float radialAcceleration = 0;
    float tangentialAcceleration = 0;

    // Radius emitters: the particle circles `centre`.
    Vec2 centre;
    /// Radians, counter-clockwise from +x.
    float angle = 0;
    float angleDelta = 0;
    float radius = 0;
    float radiusDelta = 0;
};

/// The particle simulation without any drawing: emits at the configured
/// rate for the configured duration and moves, fades and resizes the live
/// particles. Deterministic for a given random source and frame sequence.
class ParticleEmitter {
public:
    /// Returns a uniform draw in [-1, 1].
    using RandomSource = std::function<float()>;

    explicit ParticleEmitter(ParticleConfig config);

    /// Replaces the default (fixed-seed) random draws.
    void setRandomSource(RandomSource source) { m_random = std::move(source); }

    /// Advances by dt seconds: emits what is due, then moves every particle.
    void update(float dt);
    /// Ends emission; live particles run out their lives.
    void stopEmitting() { m_emitting = false; }
    /// Drops every particle and starts emitting from the beginning.
    void restart();

    [[nodiscard]] bool isEmitting() const { return m_emitting; }
    /// Emission has ended and the last particle has died.
    [[nodiscard]] bool isFinished() const { return !m_emitting && m_particles.empty(); }
    [[nodiscard]] const std::vector<Particle>& particles() const { return m_particles; }
    /// Particles emitted since the start (or the last restart).
    [[nodiscard]] std::size_t emittedCount() const { return m_emitted; }
    [[nodiscard]] const ParticleConfig& config() const { return m_config; }

private:
    void emit(double seconds);
    void spawnParticle();
    void initMotion(Particle& particle);
    void advance(Particle& particle, float dt) const;
    [[nodiscard]] float draw();
    [[nodiscard]] float vary(float base, float variance) { return base + variance * draw(); }
    [[nodiscard]] ColorF varyColor(const ColorF& base, const ColorF& variance);

    ParticleConfig m_config;
    std::vector<Particle> m_particles;
    RandomSource m_random;
    std::minstd_rand m_engine;
    std::uniform_real_distribution<float> m_uniform { -1.0f, 1.0f };
    double m_elapsed = 0;
    double m_emitCredit = 0;
    std::size_t m_emitted = 0;
    bool m_emitting = true;
};

} // namespace yb
