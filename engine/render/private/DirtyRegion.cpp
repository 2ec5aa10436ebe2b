#include "DirtyRegion.h"

#include "DrawList.h"

#include <algorithm>
#include <optional>

namespace yb {
namespace {

/// Candidates of one hash tried before a command counts as new.
constexpr int triesPerCommand = 4;

bool overlap(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w
        && inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
}

/// Grows `area` over every command that may not be drawn in part and that
/// it cuts; true when it grew.
bool growOverWholeCommands(SDL_Rect& area, const DrawList& list)
{
    bool grew = false;
    for (bool again = true; again;) {
        again = false;
        for (const DrawCommand& command : list.commands()) {
            if (!command.exactWhenClipped && overlap(command.bounds, area) && !contains(area, command.bounds)) {
                area = unite(area, command.bounds);
                again = grew = true;
            }
        }
    }
    return grew;
}

/// Merges overlapping rectangles into their union; true when any did.
bool mergeOverlapping(std::vector<SDL_Rect>& areas)
{
    bool merged = false;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (std::size_t j = i + 1; j < areas.size();) {
            if (overlap(areas[i], areas[j])) {
                areas[i] = unite(areas[i], areas[j]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                j = i + 1;
            } else {
                ++j;
            }
        }
    }
    return merged;
}

} // namespace

void DirtyRegion::reset(int width, int height)
{
    m_width = width;
    m_height = height;
    m_columns = (width + tileSize - 1) / tileSize;
    m_rows = (height + tileSize - 1) / tileSize;
    m_tiles.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), 0);
}

void DirtyRegion::markAll()
{
    std::fill(m_tiles.begin(), m_tiles.end(), std::uint8_t { 1 });
}

void DirtyRegion::mark(const SDL_Rect& rect)
{
    const int left = std::max(rect.x, 0) / tileSize;
    const int top = std::max(rect.y, 0) / tileSize;
    const int right = std::min(rect.x + rect.w, m_width);
    const int bottom = std::min(rect.y + rect.h, m_height);
    if (right <= 0 || bottom <= 0 || rect.w <= 0 || rect.h <= 0) {
        return;
    }
    for (int row = top; row <= (bottom - 1) / tileSize; ++row) {
        for (int column = left; column <= (right - 1) / tileSize; ++column) {
            m_tiles[static_cast<std::size_t>(row * m_columns + column)] = 1;
        }
    }
}

void DirtyRegion::markChanges(const DrawList& before, const DrawList& now)
{
    const std::vector<DrawCommand>& old = before.commands();
    const std::vector<DrawCommand>& current = now.commands();
    m_oldByShape.clear();
    for (std::size_t i = 0; i < old.size(); ++i) {
        m_oldByShape.push_back({ shapeHash(old[i]), static_cast<std::uint32_t>(i) });
    }
    std::sort(m_oldByShape.begin(), m_oldByShape.end());
    m_matchedOld.assign(old.size(), false);
    m_matchedNow.assign(current.size(), false);
    // The match keeps order: each command of this frame takes the first
    // equal one of the last frame after the previous match. Mostly that is
    // the very next one.
    std::size_t next = 0;
    for (std::size_t i = 0; i < current.size(); ++i) {
        const std::optional<std::size_t> match = next < old.size() && now.sameDrawing(i, before, next)
            ? std::optional<std::size_t>(next)
            : findLater(now, i, before, next);
        if (match) {
            m_matchedOld[*match] = true;
            m_matchedNow[i] = true;
            next = *match + 1;
        }
    }
    markCommandsNotMatched(before, m_matchedOld);
    markCommandsNotMatched(now, m_matchedNow);
}

std::optional<std::size_t> DirtyRegion::findLater(
    const DrawList& now, std::size_t index, const DrawList& before, std::size_t from) const
{
    const std::pair<std::uint64_t, std::uint32_t> first { shapeHash(now.commands()[index]),
        static_cast<std::uint32_t>(from) };
    auto candidate = std::lower_bound(m_oldByShape.begin(), m_oldByShape.end(), first);
    for (int tries = 0; candidate != m_oldByShape.end() && candidate->first == first.first && tries < triesPerCommand;
         ++candidate, ++tries) {
        if (now.sameDrawing(index, before, candidate->second)) {
            return candidate->second;
        }
    }
    return std::nullopt;
}

void DirtyRegion::markCommandsNotMatched(const DrawList& list, const std::vector<bool>& matched)
{
    for (std::size_t i = 0; i < matched.size(); ++i) {
        if (!matched[i]) {
            mark(list.commands()[i].bounds);
        }
    }
}

std::vector<SDL_Rect> DirtyRegion::tileRuns() const
{
    // Runs of marked tiles along each tile row, stacked where a run repeats
    // on the row below.
    std::vector<SDL_Rect> runs;
    std::vector<std::size_t> openRuns;
    for (int row = 0; row < m_rows; ++row) {
        std::vector<std::size_t> continued;
        for (int column = 0; column < m_columns;) {
            if (m_tiles[static_cast<std::size_t>(row * m_columns + column)] == 0) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < m_columns && m_tiles[static_cast<std::size_t>(row * m_columns + column)] != 0) {
                ++column;
            }
            const SDL_Rect run { start * tileSize, row * tileSize, (column - start) * tileSize, tileSize };
            const auto above = std::find_if(openRuns.begin(), openRuns.end(),
                [&](std::size_t open) { return runs[open].x == run.x && runs[open].w == run.w; });
            if (above != openRuns.end()) {
                runs[*above].h += tileSize;
                continued.push_back(*above);
            } else {
                runs.push_back(run);
                continued.push_back(runs.size() - 1);
            }
        }
        openRuns = std::move(continued);
    }
    const SDL_Rect target { 0, 0, m_width, m_height };
    for (SDL_Rect& run : runs) {
        SDL_IntersectRect(&run, &target, &run);
    }
    return runs;
}

std::vector<SDL_Rect> DirtyRegion::rectangles(const DrawList& now) const
{
    std::vector<SDL_Rect> areas = tileRuns();
    for (bool changed = true; changed;) {
        changed = false;
        for (SDL_Rect& area : areas) {
            changed = growOverWholeCommands(area, now) || changed;
        }
        changed = mergeOverlapping(areas) || changed;
    }
    return areas;
}

} // namespace yb
