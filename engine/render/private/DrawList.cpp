#include "DrawList.h"

#include <algorithm>
#include <cstring>

namespace yb {
namespace {

std::uint64_t hashBytes(std::uint64_t hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
    }
    return hash;
}

} // namespace

void DrawList::clear()
{
    m_commands.clear();
    m_vertices.clear();
    m_indices.clear();
}

void DrawList::addMesh(DrawCommand command, std::span<const SDL_Vertex> vertices, std::span<const int> indices)
{
    static_assert(sizeof(SDL_Vertex) == 20, "vertices are compared byte by byte: no padding");
    command.kind = DrawCommand::Kind::Geometry;
    command.firstVertex = static_cast<std::uint32_t>(m_vertices.size());
    command.vertexCount = static_cast<std::uint32_t>(vertices.size());
    command.firstIndex = static_cast<std::uint32_t>(m_indices.size());
    command.indexCount = static_cast<std::uint32_t>(indices.size());
    const std::uint64_t vertexHash = hashBytes(0xcbf29ce484222325ULL, vertices.data(), vertices.size_bytes());
    command.geometryHash = hashBytes(vertexHash, indices.data(), indices.size_bytes());
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    m_indices.insert(m_indices.end(), indices.begin(), indices.end());
    m_commands.push_back(command);
}

std::span<const SDL_Vertex> DrawList::vertices(const DrawCommand& command) const
{
    return std::span(m_vertices).subspan(command.firstVertex, command.vertexCount);
}

std::span<const int> DrawList::indices(const DrawCommand& command) const
{
    return std::span(m_indices).subspan(command.firstIndex, command.indexCount);
}

bool DrawList::sameDrawing(std::size_t index, const DrawList& other, std::size_t otherIndex) const
{
    const DrawCommand& mine = m_commands[index];
    const DrawCommand& theirs = other.m_commands[otherIndex];
    if (!sameShape(mine, theirs)) {
        return false;
    }
    if (mine.kind != DrawCommand::Kind::Geometry) {
        return true;
    }
    const auto myVertices = vertices(mine);
    const auto theirVertices = other.vertices(theirs);
    const auto myIndices = indices(mine);
    const auto theirIndices = other.indices(theirs);
    return std::memcmp(myVertices.data(), theirVertices.data(), myVertices.size_bytes()) == 0
        && std::equal(myIndices.begin(), myIndices.end(), theirIndices.begin());
}

void DrawList::swap(DrawList& other) noexcept
{
    m_commands.swap(other.m_commands);
    m_vertices.swap(other.m_vertices);
    m_indices.swap(other.m_indices);
}

} // namespace yb
