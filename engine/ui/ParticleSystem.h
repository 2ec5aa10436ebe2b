#pragma once

#include "base/RefPtr.h"
#include "render/RenderTypes.h"
#include "scene/Node.h"
#include "ui/ParticleEmitter.h"

#include <memory>
#include <string_view>
#include <vector>

namespace yb {

class Texture;

/// A node that emits and draws particles from a particle-designer plist.
/// Particles live in the node's space, so they move with it; each is a
/// textured square drawn in one batch.
///
/// A missing or broken plist or texture logs its name and leaves the
/// system empty: it draws nothing, counts as finished, and removes itself
/// when auto-remove is on.
class ParticleSystem : public Node {
public:
    /// From a package plist; the texture is looked for next to the plist.
    /// Never null except on allocation failure; owned by the frame's pool.
    [[nodiscard]] static ParticleSystem* create(std::string_view plistFile);
    /// From settings and a texture (retained; null leaves the system empty).
    [[nodiscard]] static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture* texture);

    /// Removes the node (with clean-up) once emission has ended and the last
    /// particle has died. Off by default.
    void setAutoRemoveOnFinish(bool enabled) { m_autoRemove = enabled; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    /// Additive blending makes overlapping particles glow; the file's blend
    /// function sets the default.
    void setBlendAdditive(bool additive) { m_additive = additive; }
    [[nodiscard]] bool isBlendAdditive() const { return m_additive; }
    /// Replaces the random draws (uniform in [-1, 1]) for reproducible runs.
    void setRandomSource(ParticleEmitter::RandomSource source);

    /// Ends emission; live particles run out their lives.
    void stopSystem();
    /// Starts emitting afresh, dropping live particles.
    void resetSystem();
    /// Still emitting.
    [[nodiscard]] bool isActive() const { return m_emitter && m_emitter->isEmitting(); }
    [[nodiscard]] std::size_t getParticleCount() const { return m_emitter ? m_emitter->particles().size() : 0; }
    /// Non-owning; null for an empty system.
    [[nodiscard]] const ParticleEmitter* getEmitter() const { return m_emitter.get(); }
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }

    void update(float dt) override;
    void draw(const DrawContext& context) override;

protected:
    friend class Node;
    ParticleSystem() = default;
    bool init() override;

private:
    void setup(const ParticleConfig& config, Texture* texture);

    std::unique_ptr<ParticleEmitter> m_emitter;
    RefPtr<Texture> m_texture;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
    bool m_autoRemove = false;
    bool m_additive = false;
};

} // namespace yb
