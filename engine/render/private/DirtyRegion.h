#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace yb {

class DrawList;

/// The pixels of a target that a frame must redraw, found by comparing its
/// recorded drawing with the frame before's. Kept as a grid of square
/// tiles; handed out as rectangles.
///
/// A pixel outside the region is touched, in the same order, by commands
/// that draw the same as last frame's, so it already shows this frame:
/// every command of either frame that finds no equal in the other, in an
/// order-keeping match, marks its bounds.
class DirtyRegion {
public:
    static constexpr int tileSize = 32;

    /// A clean region for a `width` × `height` target.
    void reset(int width, int height);
    /// The whole target.
    void markAll();
    void mark(const SDL_Rect& rect);
    /// Marks the bounds of every command that differs between the frames.
    void markChanges(const DrawList& before, const DrawList& now);
    /// The region as rectangles inside the target, grown so that no command
    /// of `now` that must be drawn whole is cut by one, and merged where
    /// they overlap.
    [[nodiscard]] std::vector<SDL_Rect> rectangles(const DrawList& now) const;

private:
    /// The first command of `before` from `from` on that draws what command
    /// `index` of `now` draws.
    [[nodiscard]] std::optional<std::size_t> findLater(
        const DrawList& now, std::size_t index, const DrawList& before, std::size_t from) const;
    void markCommandsNotMatched(const DrawList& list, const std::vector<bool>& matched);
    [[nodiscard]] std::vector<SDL_Rect> tileRuns() const;

    int m_width = 0;
    int m_height = 0;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::uint8_t> m_tiles;
    /// Scratch kept for its storage: last frame's commands as (shape hash,
    /// index), sorted, and which commands of either frame found their match.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_oldByShape;
    std::vector<bool> m_matchedOld;
    std::vector<bool> m_matchedNow;
};

} // namespace yb
