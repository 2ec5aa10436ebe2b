/*
 * Simulates particles frame by frame. update turns elapsed time into emission credit, emit spends
 * one credit per particle while the pool has room, and spawnParticle draws the start values and
 * turns start-to-finish differences into rates per second. advance applies those rates until
 * timeLeft runs out. Credit and elapsed time carry over between frames, and the draws come from
 * one running sequence, so results depend on both the frame times and the order of the draws.
 */
#include "ui/ParticleEmitter.h"

#include <algorithm>
#include <numbers>

namespace yb {

namespace {

constexpr float degreesToRadians = std::numbers::pi_v<float> / 180.0f;
// Absorbs the rounding of summed frame times so that, e.g., 0.4 s at 25 a
// second emits 10 particles and not 9.
constexpr double emitTolerance = 1e-6;
constexpr std::minstd_rand::result_type defaultSeed = 20240601;

float clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Needs a positive life; spawnParticle returns early for others.
ColorF perSecond(const ColorF& from, const ColorF& to, float life)
{
    return { (to.r - from.r) / life, (to.g - from.g) / life, (to.b - from.b) / life, (to.a - from.a) / life };
}

// A zero vector stays zero instead of being divided by zero, so a particle exactly at the origin
// gets no radial or tangential push.
Vec2 normalised(Vec2 v)
{
    const float length = v.length();
    return length > 0 ? v / length : Vec2();
}

} // namespace

ParticleEmitter::ParticleEmitter(ParticleConfig config)
    : m_config(std::move(config))
    , m_engine(defaultSeed)
{
    // Room for the full pool up front, so spawning does not reallocate. The count must not be
    // negative, as the cast would make it huge.
    m_particles.reserve(static_cast<std::size_t>(m_config.maxParticles));
}

// The random source is not reset, so a second run continues the sequence and differs from the
// first.
void ParticleEmitter::restart()
{
    m_particles.clear();
    m_elapsed = 0;
    m_emitCredit = 0;
    m_emitted = 0;
    m_emitting = true;
}

void ParticleEmitter::update(float dt)
{
    if (dt <= 0) {
        return;
    }
    if (m_emitting) {
        double emitSeconds = dt;
        // The last frame counts only up to the end: with duration 1, 0.9 elapsed and dt 0.3, only
        // 0.1 seconds emit. A duration of 0 emits nothing and stops at the first update.
        if (m_config.duration >= 0) {
            emitSeconds = std::min<double>(dt, m_config.duration - m_elapsed);
        }
        emit(std::max(0.0, emitSeconds));
        m_elapsed += dt;
        if (m_config.duration >= 0 && m_elapsed >= m_config.duration) {
            m_emitting = false;
        }
    }
    // New particles are in the list already, so they age by the whole dt too. A dead one is
    // overwritten by the last, and i stays put so that the moved particle is also updated this
    // frame. The order of particles is therefore not kept.
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& particle = m_particles[i];
        particle.timeLeft -= dt;
        if (particle.timeLeft <= 0) {
            particle = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        advance(particle, dt);
        ++i;
    }
}

void ParticleEmitter::emit(double seconds)
{
    m_emitCredit += seconds * m_config.emissionRate;
    const auto capacity = static_cast<std::size_t>(m_config.maxParticles);
    // Fractions carry over: at 25 a second, a 0.1 second frame earns 2.5 credits, spawns 2 and
    // leaves 0.5 for the next.
    while (m_emitCredit >= 1.0 - emitTolerance && m_particles.size() < capacity) {
        spawnParticle();
        m_emitCredit -= 1.0;
    }
    // A full pool drops what was due rather than bursting once it drains.
    m_emitCredit = std::min(m_emitCredit, 1.0);
}

void ParticleEmitter::spawnParticle()
{
    const float life = vary(m_config.lifespan, m_config.lifespanVariance);
    // Such a particle would divide by zero or run backwards below. It still counts as emitted and
    // costs its credit, so the loop in emit ends.
    if (life <= 0) {
        ++m_emitted;
        return;
    }
    Particle particle;
    particle.timeLeft = life;
    particle.position = { m_config.sourcePositionVariance.x * draw(), m_config.sourcePositionVariance.y * draw() };

    // Each draw advances the sequence; reordering these reads changes the result for the same
    // source.
    const ColorF start = varyColor(m_config.startColor, m_config.startColorVariance);
    const ColorF finish = varyColor(m_config.finishColor, m_config.finishColorVariance);
    particle.color = start;
    particle.colorDelta = perSecond(start, finish, life);

    particle.size = std::max(0.0f, vary(m_config.startSize, m_config.startSizeVariance));
    // When skipped, sizeDelta stays 0. Otherwise 10 growing to 30 over 2 seconds gives 10 a
    // second.
    if (m_config.finishSize >= 0) {
        const float finishSize = std::max(0.0f, vary(m_config.finishSize, m_config.finishSizeVariance));
        particle.sizeDelta = (finishSize - particle.size) / life;
    }
    particle.rotation = vary(m_config.rotationStart, m_config.rotationStartVariance);
    particle.rotationDelta = (vary(m_config.rotationEnd, m_config.rotationEndVariance) - particle.rotation) / life;

    initMotion(particle);
    m_particles.push_back(particle);
    ++m_emitted;
}

// Expects position and timeLeft to be set: the position becomes the circle's centre, and timeLeft
// still holds the full life that the radius change is divided by.
void ParticleEmitter::initMotion(Particle& particle)
{
    const float angle = vary(m_config.angle, m_config.angleVariance) * degreesToRadians;
    if (m_config.emitterType == ParticleConfig::EmitterType::Gravity) {
        const float speed = vary(m_config.speed, m_config.speedVariance);
        particle.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        particle.radialAcceleration = vary(m_config.radialAcceleration, m_config.radialAccelerationVariance);
        particle.tangentialAcceleration
            = vary(m_config.tangentialAcceleration, m_config.tangentialAccelerationVariance);
        return;
    }
    particle.centre = particle.position;
    particle.angle = angle;
    particle.angleDelta = vary(m_config.rotatePerSecond, m_config.rotatePerSecondVariance) * degreesToRadians;
    particle.radius = vary(m_config.startRadius, m_config.startRadiusVariance);
    const float endRadius = vary(m_config.endRadius, m_config.endRadiusVariance);
    particle.radiusDelta = (endRadius - particle.radius) / particle.timeLeft;
    particle.position = particle.centre + Vec2(std::cos(angle), std::sin(angle)) * particle.radius;
}

void ParticleEmitter::advance(Particle& particle, float dt) const
{
    if (m_config.emitterType == ParticleConfig::EmitterType::Gravity) {
        // Measured from the emitter's origin, not from where the particle started. The tangent is
        // this direction turned a quarter counter-clockwise: (1, 0) gives (0, 1).
        const Vec2 radial = normalised(particle.position);
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration
            = m_config.gravity + radial * particle.radialAcceleration + tangential * particle.tangentialAcceleration;
        // Velocity first, so this frame's acceleration already affects this frame's movement.
        particle.velocity += acceleration * dt;
        particle.position += particle.velocity * dt;
    } else {
        particle.angle += particle.angleDelta * dt;
        particle.radius += particle.radiusDelta * dt;
        // Rebuilt from angle and radius each time, so position errors do not add up.
        particle.position
            = particle.centre + Vec2(std::cos(particle.angle), std::sin(particle.angle)) * particle.radius;
    }
    particle.color = { clamp01(particle.color.r + particle.colorDelta.r * dt),
        clamp01(particle.color.g + particle.colorDelta.g * dt), clamp01(particle.color.b + particle.colorDelta.b * dt),
        clamp01(particle.color.a + particle.colorDelta.a * dt) };
    particle.size = std::max(0.0f, particle.size + particle.sizeDelta * dt);
    particle.rotation += particle.rotationDelta * dt;
}

float ParticleEmitter::draw()
{
    // An empty random source falls back to the built-in engine.
    return m_random ? m_random() : m_uniform(m_engine);
}

ColorF ParticleEmitter::varyColor(const ColorF& base, const ColorF& variance)
{
    // Clamped after the variance: base 0.9 with variance 0.3 and a draw of 1 gives 1, not 1.2.
    return { clamp01(vary(base.r, variance.r)), clamp01(vary(base.g, variance.g)), clamp01(vary(base.b, variance.b)),
        clamp01(vary(base.a, variance.a)) };
}

} // namespace yb
