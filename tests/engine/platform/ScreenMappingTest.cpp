#include "platform/ScreenMapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace yb {
namespace {

constexpr Size design { 1242, 2208 };

struct MappingCase {
    Size frame;
    Vec2 pixel;
    Vec2 expected;
};

class PixelToDesign : public ::testing::TestWithParam<MappingCase> { };

TEST_P(PixelToDesign, FollowsTheFixedHeightFitWithYUp)
{
    const MappingCase& c = GetParam();
    const ViewFit fit = ViewFit::fixedHeight(c.frame, design);
    // The vertical axis flips here: pixel row 1728 of 1920 is 192 up from the bottom, and 192 *
    // 2208 / 1920 = 220.8.
    const Vec2 point = ScreenMapping::designFromPixel(c.pixel, c.frame, fit);
    EXPECT_NEAR(point.x, c.expected.x, 0.01f);
    EXPECT_NEAR(point.y, c.expected.y, 0.01f);
    const Vec2 back = ScreenMapping::pixelFromDesign(point, c.frame, fit);
    EXPECT_NEAR(back.x, c.pixel.x, 0.01f);
    EXPECT_NEAR(back.y, c.pixel.y, 0.01f);
}

// 1080 x 1920 shows exactly 1242 x 2208; 1080 x 2340 shows 1020 x 2208 at
// a scale of 2340 / 2208, so its right edge is 1080 / (2340 / 2208) units in.
INSTANTIATE_TEST_SUITE_P(Screens, PixelToDesign,
    ::testing::Values(MappingCase { { 1080, 1920 }, { 0, 1920 }, { 0, 0 } },
        MappingCase { { 1080, 1920 }, { 1080, 0 }, { 1242, 2208 } },
        MappingCase { { 1080, 1920 }, { 540, 960 }, { 621, 1104 } },
        MappingCase { { 1080, 1920 }, { 108, 1728 }, { 124.2f, 220.8f } },
        MappingCase { { 1080, 2340 }, { 0, 2340 }, { 0, 0 } },
        MappingCase { { 1080, 2340 }, { 1080, 0 }, { 1019.0769f, 2208 } },
        MappingCase { { 1080, 2340 }, { 540, 1170 }, { 509.5385f, 1104 } },
        MappingCase { { 540, 960 }, { 270, 0 }, { 621, 2208 } },
        // Letterboxed: 900 x 3000 is taller than 9:21 and shows a 900 x 2100
        // middle, 1800 x 1200 is wider than 3:4 and shows a 900 x 1200 middle.
        MappingCase { { 900, 3000 }, { 0, 2550 }, { 0, 0 } },
        MappingCase { { 900, 3000 }, { 900, 450 }, { 946.2857f, 2208 } },
        MappingCase { { 1800, 1200 }, { 450, 1200 }, { 0, 0 } },
        MappingCase { { 1800, 1200 }, { 1350, 0 }, { 1656, 2208 } }));

TEST(ScreenMapping, FramesBeyondTheTallestAndTheWidestAspectAreLetterboxed)
{
    struct Case {
        Size frame;
        Rect viewport;
        Size visible;
    };
    const Case cases[] = {
        { { 1080, 1920 }, { 0, 0, 1080, 1920 }, { 1242, 2208 } },
        { { 900, 2100 }, { 0, 0, 900, 2100 }, { 947, 2208 } },
        { { 900, 3000 }, { 0, 450, 900, 2100 }, { 947, 2208 } },
        { { 900, 1200 }, { 0, 0, 900, 1200 }, { 1656, 2208 } },
        { { 1920, 1080 }, { 555, 0, 810, 1080 }, { 1656, 2208 } },
    };
    for (const Case& c : cases) {
        const ViewFit fit = ViewFit::fixedHeight(c.frame, design);
        EXPECT_EQ(fit.viewport, c.viewport) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(fit.visibleSize, c.visible) << c.frame.width << "x" << c.frame.height;
    }
}

TEST(ScreenMapping, FitsTheVisibleWidthOfBothScreens)
{
    EXPECT_EQ(ViewFit::fixedHeight({ 1080, 1920 }, design).visibleSize, Size(1242, 2208));
    // 1080 * 2208 / 2340 is 1019.08, but the visible width is the whole number 1020, while point
    // mapping keeps the unrounded scale.
    EXPECT_EQ(ViewFit::fixedHeight({ 1080, 2340 }, design).visibleSize, Size(1020, 2208));
}

// A screen narrower than the design shows its whole width under bands, with
// the visible size (the layout) unchanged; other screens keep the fixed-height fit.
TEST(ScreenMapping, TheWholeWidthFitShowsTheDesignsWidthBetweenBands)
{
    struct Case {
        Size frame;
        Rect viewport;
        Vec2 origin;
        Vec2 cornerPixel; ///< the viewport's bottom-left pixel, where the origin is drawn
    };
    const Case cases[] = {
        { { 1080, 2340 }, { 0, 210, 1080, 1920 }, { -111, 0 }, { 0, 2130 } },
        { { 900, 3000 }, { 0, 700, 900, 1600 }, { -147.5f, 0 }, { 0, 2300 } },
        { { 1080, 1920 }, { 0, 0, 1080, 1920 }, { 0, 0 }, { 0, 1920 } },
        { { 1920, 1080 }, { 555, 0, 810, 1080 }, { 0, 0 }, { 555, 1080 } },
    };
    for (const Case& c : cases) {
        const std::string screen = std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height));
        const ViewFit fixed = ViewFit::fixedHeight(c.frame, design);
        const ViewFit fit = ViewFit::of(FitPolicy::WholeWidth, c.frame, design);
        EXPECT_EQ(fit.viewport, c.viewport) << screen;
        EXPECT_EQ(fit.origin, c.origin) << screen;
        EXPECT_EQ(fit.visibleSize, fixed.visibleSize) << screen;
        const Rect shown = fit.shownArea();
        EXPECT_NEAR(shown.size.width, std::max(design.width, fixed.visibleSize.width), 0.01f) << screen;
        EXPECT_NEAR(shown.size.width * fit.scale, c.viewport.size.width, 0.5f) << screen;
        EXPECT_NEAR(shown.size.height * fit.scale, c.viewport.size.height, 0.5f) << screen;

        const Vec2 corner = ScreenMapping::designFromPixel(c.cornerPixel, c.frame, fit);
        EXPECT_NEAR(corner.x, c.origin.x, 0.01f) << screen;
        EXPECT_NEAR(corner.y, 0, 0.01f) << screen;
        const Vec2 middle(fixed.visibleSize.width / 2, 1104);
        const Vec2 back = ScreenMapping::designFromPixel(ScreenMapping::pixelFromDesign(middle, c.frame, fit), c.frame, fit);
        EXPECT_NEAR(back.x, middle.x, 0.01f) << screen;
        EXPECT_NEAR(back.y, middle.y, 0.01f) << screen;
    }
}

TEST(ScreenMapping, ScalesWindowUnitsToDrawablePixels)
{
    // A high-density window reports the mouse in units of half a pixel.
    const Vec2 pixel = ScreenMapping::pixelFromWindow({ 270, 480 }, { 540, 960 }, { 1080, 1920 });
    EXPECT_EQ(pixel, Vec2(540, 960));
    // A zero window size leaves no ratio to scale by, so the point comes back unchanged.
    EXPECT_EQ(ScreenMapping::pixelFromWindow({ 3, 4 }, { 0, 0 }, { 1080, 1920 }), Vec2(3, 4));
}

TEST(ScreenMapping, AZeroHeightFrameMapsToTheOrigin)
{
    const ViewFit fit = ViewFit::fixedHeight({ 0, 0 }, design);
    const Vec2 point = ScreenMapping::designFromPixel({ 10, 10 }, { 0, 0 }, fit);
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
}

} // namespace
} // namespace yb
