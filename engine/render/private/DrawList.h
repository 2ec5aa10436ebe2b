#pragma once

#include "DrawCommand.h"

#include <SDL.h>

#include <cstddef>
#include <span>
#include <vector>

namespace yb {

/// One frame's recorded drawing: its commands in order, and the vertices
/// and indices of its meshes. Cleared and refilled every frame; its storage
/// is kept.
class DrawList {
public:
    void clear();
    void add(const DrawCommand& command) { m_commands.push_back(command); }
    /// Adds a Geometry command drawing `indices` (three at a time) of
    /// `vertices`, both copied; fills in the command's mesh fields.
    void addMesh(DrawCommand command, std::span<const SDL_Vertex> vertices, std::span<const int> indices);

    [[nodiscard]] const std::vector<DrawCommand>& commands() const { return m_commands; }
    [[nodiscard]] std::span<const SDL_Vertex> vertices(const DrawCommand& command) const;
    [[nodiscard]] std::span<const int> indices(const DrawCommand& command) const;
    /// Command `index` draws exactly the pixels that command `otherIndex` of
    /// `other` draws.
    [[nodiscard]] bool sameDrawing(std::size_t index, const DrawList& other, std::size_t otherIndex) const;

    void swap(DrawList& other) noexcept;

private:
    std::vector<DrawCommand> m_commands;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace yb
