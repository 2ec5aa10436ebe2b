/*
 * Turns the live particles of an emitter into one batch of textured quads at each draw. Both
 * factories lead to setup(), which creates the emitter only when it gets a texture, so a null
 * m_emitter marks an empty system and the methods that use it test for that first. update()
 * advances the emitter and handles auto-removal, while draw() rebuilds the vertex and index
 * buffers from the particles' current state.
 */
#include "ui/ParticleSystem.h"

#include "base/Log.h"
#include "render/PackagePath.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace yb {

namespace {

std::uint8_t channel(float unit, std::uint8_t scale)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * static_cast<float>(scale)));
}

} // namespace

ParticleSystem* ParticleSystem::create(std::string_view plistFile)
{
    ParticleSystem* system = createWith<ParticleSystem>();
    if (!system) {
        return nullptr;
    }
    const std::optional<ParticleConfig> config = ParticleConfig::load(plistFile);
    if (!config) {
        return system;
    }
    const std::optional<std::string> texture = siblingPackageFile(plistFile, config->textureFileName);
    if (!texture) {
        // A string_view need not end in a null character, so its length is passed along with %.*s.
        logTagged("particles", "%.*s: no usable textureFileName \"%s\"", static_cast<int>(plistFile.size()),
            plistFile.data(), config->textureFileName.c_str());
        return system;
    }
    Texture* picture = TextureCache::instance().addImage(*texture);
    if (!picture) {
        logTagged("particles", "%.*s: texture %s missing, the system stays empty", static_cast<int>(plistFile.size()),
            plistFile.data(), texture->c_str());
        return system;
    }
    system->setup(*config, picture);
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* texture)
{
    ParticleSystem* system = createWith<ParticleSystem>();
    if (system) {
        system->setup(config, texture);
    }
    return system;
}

bool ParticleSystem::init()
{
    if (!Node::init()) {
        return false;
    }
    // Scheduled even for a system that stays empty, since update() is also what carries out
    // auto-removal.
    scheduleUpdate();
    return true;
}

void ParticleSystem::setup(const ParticleConfig& config, Texture* texture)
{
    // Without its picture a system would emit invisible particles; it stays empty instead.
    if (!texture) {
        return;
    }
    m_texture = texture;
    m_emitter = std::make_unique<ParticleEmitter>(config);
    m_additive = config.additiveBlending;
    const auto capacity = static_cast<std::size_t>(config.maxParticles);
    // Matches what draw() adds per particle, four vertices and six indices, so a frame with up to
    // maxParticles particles fills the buffers without reallocating.
    m_vertices.reserve(capacity * 4);
    m_indices.reserve(capacity * 6);
}

void ParticleSystem::setRandomSource(ParticleEmitter::RandomSource source)
{
    // On an empty system the source is dropped, not kept for later.
    if (m_emitter) {
        m_emitter->setRandomSource(std::move(source));
    }
}

void ParticleSystem::stopSystem()
{
    if (m_emitter) {
        m_emitter->stopEmitting();
    }
}

void ParticleSystem::resetSystem()
{
    if (m_emitter) {
        m_emitter->restart();
    }
}

void ParticleSystem::update(float dt)
{
    if (m_emitter) {
        m_emitter->update(dt);
    }
    if (m_autoRemove && (!m_emitter || m_emitter->isFinished())) {
        removeFromParent();
    }
}

void ParticleSystem::draw(const DrawContext& context)
{
    if (!m_emitter || m_emitter->particles().empty()) {
        return;
    }
    // Clearing keeps the reserved capacity, so the buffers are reused from draw to draw.
    m_vertices.clear();
    m_indices.clear();
    constexpr Vec2 cornerUv[] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    constexpr Vec2 cornerSide[] = { { -1, 1 }, { 1, 1 }, { 1, -1 }, { -1, -1 } };
    for (const Particle& particle : m_emitter->particles()) {
        const float half = particle.size / 2;
        const float radians = particle.rotation * std::numbers::pi_v<float> / 180.0f;
        // Half the size is folded into both factors, so one step rotates and scales a corner. With
        // size 10 and rotation 90, cosine is 0 and sine 5, which moves the top-left side (-1, 1)
        // to (5, 5), the top-right.
        const float cosine = std::cos(radians) * half;
        const float sine = std::sin(radians) * half;
        const Color4B color(channel(particle.color.r, context.color.r), channel(particle.color.g, context.color.g),
            channel(particle.color.b, context.color.b), channel(particle.color.a, context.opacity));
        const int first = static_cast<int>(m_vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            const Vec2 side = cornerSide[corner];
            // Clockwise rotation in a y-up space.
            const Vec2 offset(side.x * cosine + side.y * sine, -side.x * sine + side.y * cosine);
            m_vertices.push_back({ context.transform.apply(particle.position + offset), cornerUv[corner], color });
        }
        // Two triangles share the diagonal from first to first + 2. The second particle starts at
        // vertex 4 and adds 4, 5, 6 and 4, 6, 7.
        m_indices.insert(m_indices.end(), { first, first + 1, first + 2, first, first + 2, first + 3 });
    }
    context.renderer.drawTriangles(
        m_texture.get(), m_vertices, m_indices, m_additive ? BlendMode::Additive : BlendMode::Alpha);
}

} // namespace yb
