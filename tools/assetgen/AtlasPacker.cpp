/*
 * Packs rectangles by keeping a skyline, the list of horizontal segments that bounds the used area
 * from below, ordered from left to right. Each rectangle goes to the segment start where it rests
 * highest on the page, and the skyline is then rebuilt around it. Every pack call starts from an
 * empty page.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace yb::assetgen {

AtlasPacker::AtlasPacker(int pageWidth, int spacing) : m_pageWidth(pageWidth), m_spacing(spacing) {}

bool AtlasPacker::pack(const std::vector<std::pair<int, int>>& sizes, std::vector<Placement>& places)
{
    // With width 512 and spacing 4 this is one segment from x 4, y 4, 508 wide, which leaves the
    // left and top margins free.
    m_skyline = {{m_spacing, m_spacing, m_pageWidth - m_spacing}};
    m_usedHeight = m_spacing;
    places.assign(sizes.size(), {});
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties in height go to the wider one; full ties keep input order because the sort is stable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].second != sizes[b].second)
            return sizes[a].second > sizes[b].second;
        return sizes[a].first > sizes[b].first;
    });
    for (size_t index : order)
        if (!place(sizes[index].first, sizes[index].second, places[index]))
            return false;
    return true;
}

int AtlasPacker::restingTop(size_t i, int width) const
{
    int left = m_skyline[i].x;
    if (left + width > m_pageWidth)
        return -1;
    int top = 0;
    // The rectangle may span several segments and must clear the lowest-reaching one, hence the
    // maximum y.
    for (size_t j = i; j < m_skyline.size() && m_skyline[j].x < left + width; ++j)
        top = std::max(top, m_skyline[j].y);
    return top;
}

bool AtlasPacker::place(int width, int height, Placement& where)
{
    // Spacing is added on the right and bottom only; the left and top gaps come from the neighbour
    // or the page margin.
    const int w = width + m_spacing;
    const int h = height + m_spacing;
    size_t best = m_skyline.size();
    int bestTop = 0;
    for (size_t i = 0; i < m_skyline.size(); ++i) {
        int top = restingTop(i, w);
        // The strict comparison keeps the leftmost of equally good spots.
        if (top >= 0 && (best == m_skyline.size() || top < bestTop)) {
            best = i;
            bestTop = top;
        }
    }
    if (best == m_skyline.size())
        return false;
    where = {m_skyline[best].x, bestTop};
    const int left = where.x;
    const int right = left + w;
    std::vector<Segment> next;
    // Segments outside the span are kept and overlapped ones are cut. A 100 x 50 rectangle with
    // spacing 4 on {4, 4, 508} leaves {4, 58, 104} and {108, 4, 404}.
    for (const Segment& segment : m_skyline) {
        int segmentRight = segment.x + segment.width;
        if (segmentRight <= left || segment.x >= right) {
            next.push_back(segment);
            continue;
        }
        if (segment.x < left)
            next.push_back({segment.x, segment.y, left - segment.x});
        // True only at the first overlapped segment: once the new one is added, its right end lies
        // beyond `left`.
        if (next.empty() || next.back().x + next.back().width <= left)
            next.push_back({left, bestTop + h, w});
        if (segmentRight > right)
            next.push_back({right, segment.y, segmentRight - right});
    }
    m_skyline = std::move(next);
    m_usedHeight = std::max(m_usedHeight, bestTop + h);
    return true;
}

} // namespace yb::assetgen
