#pragma once

#include <string>
#include <vector>

namespace yb::assetgen {

/// Places rectangles on a page of fixed width, lowest spot first (skyline
/// packing). Deterministic: the same sizes in the same order give the same
/// places.
class AtlasPacker {
public:
    struct Placement {
        int x = 0;
        int y = 0;
    };

    /// spacing is left free between neighbours and at the page's edges.
    AtlasPacker(int pageWidth, int spacing);

    /// Packs all sizes (sorted tallest first internally) and returns their
    /// places in input order; false when one is wider than the page.
    [[nodiscard]] bool pack(const std::vector<std::pair<int, int>>& sizes, std::vector<Placement>& places);
    int pageWidth() const { return m_pageWidth; }
    /// Height used by the last pack, spacing included.
    int usedHeight() const { return m_usedHeight; }

private:
    struct Segment {
        int x;
        int y;
        int width;
    };

    bool place(int width, int height, Placement& where);
    /// Top of a rectangle of this width resting on the skyline from segment i, or -1.
    int restingTop(size_t i, int width) const;

    int m_pageWidth;
    int m_spacing;
    int m_usedHeight = 0;
    std::vector<Segment> m_skyline;
};

} // namespace yb::assetgen
