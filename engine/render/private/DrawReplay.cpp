#include "DrawReplay.h"

#include "render/Texture.h"

#include "BakedCopies.h"
#include "BlendedColours.h"
#include "SdlBlend.h"

#include <optional>

namespace yb {
namespace {

bool contains(const SDL_Rect& outer, const SDL_Rect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w
        && inner.y + inner.h <= outer.y + outer.h;
}

std::size_t areaOf(const SDL_Rect& rect)
{
    return static_cast<std::size_t>(rect.w) * static_cast<std::size_t>(rect.h);
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

/// Adds the parts of `area` outside `hole` (which lies inside it): up to four.
void appendDifference(const SDL_Rect& area, const SDL_Rect& hole, std::vector<SDL_Rect>& out)
{
    const int right = area.x + area.w;
    const int bottom = area.y + area.h;
    const int holeRight = hole.x + hole.w;
    const int holeBottom = hole.y + hole.h;
    const SDL_Rect pieces[] = {
        { area.x, area.y, area.w, hole.y - area.y },
        { area.x, holeBottom, area.w, bottom - holeBottom },
        { area.x, hole.y, hole.x - area.x, hole.h },
        { holeRight, hole.y, right - holeRight, hole.h },
    };
    for (const SDL_Rect& piece : pieces) {
        if (piece.w > 0 && piece.h > 0) {
            out.push_back(piece);
        }
    }
}

bool isOpaqueFill(const DrawCommand& command)
{
    return (command.kind == DrawCommand::Kind::Clear || command.kind == DrawCommand::Kind::Fill)
        && command.blend == BlendMode::Opaque;
}

} // namespace

DrawReplay::DrawReplay(SDL_Renderer* renderer, BakedCopies* baked, BlendedColours* colours, RenderStats& stats)
    : m_renderer(renderer)
    , m_baked(baked)
    , m_colours(colours)
    , m_stats(stats)
{
}

std::size_t DrawReplay::firstShown(const DrawList& list, const SDL_Rect& region)
{
    const std::vector<DrawCommand>& commands = list.commands();
    for (std::size_t i = commands.size(); i-- > 0;) {
        if (commands[i].covers && contains(commands[i].cover, region)) {
            return i;
        }
    }
    return 0;
}

void DrawReplay::play(const DrawList& list, const SDL_Rect& region)
{
    m_stats.redrawnPixels += areaOf(region);
    const std::vector<DrawCommand>& commands = list.commands();
    const std::size_t first = firstShown(list, region);
    for (std::size_t i = first; i < commands.size(); ++i) {
        const DrawCommand& command = commands[i];
        SDL_Rect area;
        if (SDL_IntersectRect(&command.bounds, &region, &area) != SDL_TRUE) {
            continue;
        }
        if (command.kind == DrawCommand::Kind::Clear || command.kind == DrawCommand::Kind::Fill) {
            fill(list, first, i, area);
            continue;
        }
        // The bounds hold the command's own clip, so this clip is both.
        setClip(area);
        issue(list, command);
    }
}

void DrawReplay::finish()
{
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_clipSet = false;
}

void DrawReplay::fill(const DrawList& list, std::size_t first, std::size_t index, const SDL_Rect& area)
{
    // The largest part of the area that a later opaque command covers is
    // left out: that command replaces those pixels anyway.
    const std::vector<DrawCommand>& commands = list.commands();
    SDL_Rect hidden {};
    std::size_t hiddenArea = 0;
    for (std::size_t j = index + 1; j < commands.size(); ++j) {
        SDL_Rect overlap;
        if (commands[j].covers && SDL_IntersectRect(&commands[j].cover, &area, &overlap) == SDL_TRUE
            && areaOf(overlap) > hiddenArea) {
            hidden = overlap;
            hiddenArea = areaOf(overlap);
        }
    }
    std::vector<SDL_Rect> pieces;
    if (hiddenArea == 0) {
        pieces.push_back(area);
    } else {
        appendDifference(area, hidden, pieces);
    }
    const DrawCommand& command = commands[index];
    for (const SDL_Rect& piece : pieces) {
        if (m_colours && command.blend == BlendMode::Alpha) {
            foldOver(list, first, index, piece);
        } else {
            // The clear is not counted as a draw.
            fillPiece(piece, command.color, command.blend, command.kind == DrawCommand::Kind::Fill);
        }
    }
}

void DrawReplay::foldOver(const DrawList& list, std::size_t first, std::size_t index, const SDL_Rect& piece)
{
    // Walking down from the fill, the first command that reaches a pixel
    // decides it: an opaque fill leaves one known colour there, which the
    // translucent fills passed on the way (an earlier veil) changed in a
    // known way; anything else leaves the pixels to be blended.
    const std::vector<DrawCommand>& commands = list.commands();
    m_open.assign(1, OpenArea { piece, {}, 0 });
    m_blended.clear();
    for (std::size_t j = index; j-- > first && !m_open.empty();) {
        const DrawCommand& below = commands[j];
        m_next.clear();
        for (const OpenArea& open : m_open) {
            SDL_Rect overlap;
            if (SDL_IntersectRect(&open.rect, &below.bounds, &overlap) != SDL_TRUE) {
                m_next.push_back(open);
                continue;
            }
            const bool seeThrough = below.kind == DrawCommand::Kind::Fill && below.blend == BlendMode::Alpha
                && open.veilCount < static_cast<int>(open.veils.size());
            if (seeThrough) {
                OpenArea deeper { overlap, open.veils, open.veilCount + 1 };
                deeper.veils[static_cast<std::size_t>(open.veilCount)] = below.color;
                m_next.push_back(deeper);
            } else if (const auto folded
                = isOpaqueFill(below) ? colourUnder(open, below.color, commands[index].color) : std::nullopt) {
                fillPiece(overlap, *folded, BlendMode::Opaque, true);
            } else {
                m_blended.push_back(overlap);
            }
            m_rest.clear();
            appendDifference(open.rect, overlap, m_rest);
            for (const SDL_Rect& part : m_rest) {
                m_next.push_back(OpenArea { part, open.veils, open.veilCount });
            }
        }
        m_open.swap(m_next);
    }
    for (const OpenArea& open : m_open) {
        m_blended.push_back(open.rect);
    }
    for (const SDL_Rect& rect : m_blended) {
        fillPiece(rect, commands[index].color, BlendMode::Alpha, true);
    }
}

std::optional<Color4B> DrawReplay::colourUnder(const OpenArea& open, Color4B solid, Color4B veil)
{
    std::optional<Color4B> colour = solid;
    // The deepest veil was drawn first.
    for (int k = open.veilCount; k-- > 0 && colour;) {
        colour = m_colours->blend(*colour, open.veils[static_cast<std::size_t>(k)]);
    }
    return colour ? m_colours->blend(*colour, veil) : std::nullopt;
}

void DrawReplay::fillPiece(const SDL_Rect& piece, Color4B colour, BlendMode blend, bool counted)
{
    setClip(piece);
    SDL_SetRenderDrawBlendMode(m_renderer, toSdlBlendMode(blend));
    SDL_SetRenderDrawColor(m_renderer, colour.r, colour.g, colour.b, colour.a);
    const SDL_FRect rect { static_cast<float>(piece.x), static_cast<float>(piece.y), static_cast<float>(piece.w),
        static_cast<float>(piece.h) };
    SDL_RenderFillRectF(m_renderer, &rect);
    m_stats.filledPixels += areaOf(piece);
    if (blend != BlendMode::Opaque) {
        m_stats.blendedPixels += areaOf(piece);
    }
    if (counted) {
        ++m_stats.fills;
        ++m_stats.drawCalls;
    }
}

void DrawReplay::issue(const DrawList& list, const DrawCommand& command)
{
    switch (command.kind) {
    case DrawCommand::Kind::Copy:
        copy(command);
        break;
    case DrawCommand::Kind::RotatedCopy:
        applyTextureState(*command.texture, command.device, command.color, command.blend);
        SDL_RenderCopyExF(
            m_renderer, command.device, &command.source, &command.target, command.angle, nullptr, command.flip);
        ++m_stats.rotatedCopies;
        ++m_stats.drawCalls;
        break;
    case DrawCommand::Kind::Geometry:
        mesh(list, command);
        break;
    case DrawCommand::Kind::Clear:
    case DrawCommand::Kind::Fill:
        break;
    }
}

void DrawReplay::copy(const DrawCommand& command)
{
    if (command.baked) {
        m_baked->applyState(
            *command.texture, command.device, command.color.a, command.blend, m_stats.textureStateChanges);
        SDL_RenderCopyF(m_renderer, command.device, nullptr, &command.target);
        ++m_stats.bakedCopies;
    } else {
        applyTextureState(*command.texture, command.device, command.color, command.blend);
        SDL_RenderCopyF(m_renderer, command.device, &command.source, &command.target);
    }
    ++m_stats.plainCopies;
    ++m_stats.drawCalls;
}

void DrawReplay::mesh(const DrawList& list, const DrawCommand& command)
{
    // Vertex colours carry the tint; the texture's own modulation stays neutral.
    if (command.texture) {
        applyTextureState(*command.texture, command.device, Color4B(), command.blend);
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, toSdlBlendMode(command.blend));
    }
    const auto vertices = list.vertices(command);
    const auto indices = list.indices(command);
    SDL_RenderGeometry(m_renderer, command.device, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
        static_cast<int>(indices.size()));
    ++m_stats.geometryCalls;
    ++m_stats.drawCalls;
}

void DrawReplay::setClip(const SDL_Rect& clip)
{
    if (!m_clipSet || !sameRect(clip, m_clip)) {
        SDL_RenderSetClipRect(m_renderer, &clip);
        m_clip = clip;
        m_clipSet = true;
    }
}

void DrawReplay::applyTextureState(Texture& texture, SDL_Texture* device, Color4B tint, BlendMode blend)
{
    const Color4B current = texture.m_deviceTint;
    if (current.r != tint.r || current.g != tint.g || current.b != tint.b) {
        SDL_SetTextureColorMod(device, tint.r, tint.g, tint.b);
        ++m_stats.textureStateChanges;
    }
    if (current.a != tint.a) {
        SDL_SetTextureAlphaMod(device, tint.a);
        ++m_stats.textureStateChanges;
    }
    texture.m_deviceTint = tint;
    if (texture.m_deviceBlend != blend) {
        SDL_SetTextureBlendMode(device, toSdlBlendMode(blend));
        texture.m_deviceBlend = blend;
        ++m_stats.textureStateChanges;
    }
}

} // namespace yb
