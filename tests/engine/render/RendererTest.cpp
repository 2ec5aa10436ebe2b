#include "support/RenderTestSupport.h"

#include "base/AutoreleasePool.h"
#include "base/RefPtr.h"
#include "render/Renderer.h"
#include "render/Texture.h"

#include <array>

namespace yb::test {
namespace {

// The six numbers are a, b, c, d, tx, ty, with x' = a x + c y + tx and y' = b x + d y + ty.
Affine translate(float x, float y)
{
    return {1, 0, 0, 1, x, y};
}

Affine scale(float sx, float sy)
{
    return {sx, 0, 0, sy, 0, 0};
}

/// Clockwise by `degrees` in a y-up space.
Affine rotateClockwise(float degrees)
{
    // At 90 degrees the point (1, 0) goes to (0, -1), which is clockwise when y points up.
    const float r = degrees * 3.14159265f / 180;
    return {std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
}

/// Left half red, right half blue.
Painter leftRedRightBlue(int width)
{
    // With a width of 20, columns 0 to 9 are red and 10 to 19 blue, whatever the row.
    return [width](int x, int) { return x < width / 2 ? red : blue; };
}

class RendererTest : public RenderFixture {
protected:
    // As a member of the derived class, the canvas is destroyed before the base fixture clears the
    // caches and drains the pool, so textures still held there outlive this renderer.
    OffscreenCanvas canvas{100, 100};
};

TEST_F(RendererTest, MapsDesignUnitsYUpThroughTheFitScale)
{
    OffscreenCanvas wide(200, 100);
    Texture* texture = makeTexture(10, 10, solid(red));
    wide.begin(2);
    wide.renderer().drawTexture(*texture, Rect(0, 0, 10, 10), Size(10, 10), translate(5, 5), white);
    wide.end();
    // World x 5..15, y 5..15 at two pixels a unit; y flips from the bottom edge.
    EXPECT_TRUE(colorNear(wide.pixel(20, 80), red));
    // This and the next check are the top-left and bottom-right corner pixels of the square,
    // columns 10 to 29 and rows 70 to 89.
    EXPECT_TRUE(colorNear(wide.pixel(10, 70), red));
    EXPECT_TRUE(colorNear(wide.pixel(29, 89), red));
    // The four black checks lie one pixel outside the left, right, top and bottom edges, so a
    // shift or growth by a single pixel fails.
    EXPECT_TRUE(colorNear(wide.pixel(9, 80), black));
    EXPECT_TRUE(colorNear(wide.pixel(30, 80), black));
    EXPECT_TRUE(colorNear(wide.pixel(20, 69), black));
    EXPECT_TRUE(colorNear(wide.pixel(20, 90), black));
    EXPECT_EQ(wide.renderer().stats().plainCopies, 1u);
    EXPECT_EQ(wide.renderer().stats().rotatedCopies, 0u);
}

TEST_F(RendererTest, RotationIsClockwiseAboutThePivot)
{
    Texture* texture = makeTexture(20, 10, leftRedRightBlue(20));
    canvas.begin();
    // The matrices apply from right to left: the picture's centre moves to the origin, turns there
    // and moves to (50, 50). The middle of the left edge goes from (0, 5) to (-10, 0), then (0,
    // 10), then (50, 60).
    canvas.renderer().drawTexture(*texture, Rect(0, 0, 20, 10), Size(20, 10),
                                  translate(50, 50) * rotateClockwise(90) * translate(-10, -5), white);
    canvas.end();
    // The left (red) half turns to the top; the 20 x 10 picture stands 10 x 20.
    EXPECT_TRUE(colorNear(canvas.pixel(50, 44), red));
    EXPECT_TRUE(colorNear(canvas.pixel(50, 56), blue));
    // Column 43 and row 38 would be covered by the unturned picture's width or a larger one; the
    // turned picture spans columns 45 to 54 and rows 40 to 59.
    EXPECT_TRUE(colorNear(canvas.pixel(43, 50), black));
    EXPECT_TRUE(colorNear(canvas.pixel(50, 38), black));
    EXPECT_EQ(canvas.renderer().stats().rotatedCopies, 1u);
}

TEST_F(RendererTest, NegativeScaleMirrors)
{
    Texture* texture = makeTexture(20, 10, leftRedRightBlue(20));
    canvas.begin();
    // The middle of the left edge goes from (0, 5) to (-10, 0), is mirrored to (10, 0) and ends at
    // (60, 50), so red lies on the right.
    canvas.renderer().drawTexture(*texture, Rect(0, 0, 20, 10), Size(20, 10),
                                  translate(50, 50) * scale(-1, 1) * translate(-10, -5), white);
    canvas.end();
    EXPECT_TRUE(colorNear(canvas.pixel(55, 50), red));
    EXPECT_TRUE(colorNear(canvas.pixel(45, 50), blue));
}

TEST_F(RendererTest, SkewFallsBackToAMesh)
{
    Texture* texture = makeTexture(20, 20, solid(green));
    canvas.begin();
    // x' = x + 0.5 y: the top edge shifts right by half the height.
    canvas.renderer().drawTexture(*texture, Rect(0, 0, 20, 20), Size(20, 20), Affine{1, 0, 0.5f, 1, 10, 10}, white);
    canvas.end();
    // A skewed quad is no longer a rectangle, so a rectangle copy cannot draw it.
    EXPECT_EQ(canvas.renderer().stats().geometryCalls, 1u);
    EXPECT_TRUE(colorNear(canvas.pixel(15, 88), green));  // near the bottom-left corner
    // The pixel's centre is at height 27.5, where the left edge has moved to 10 + 0.5 * 17.5 =
    // 18.75.
    EXPECT_TRUE(colorNear(canvas.pixel(12, 72), black));  // left of the shifted top
    // Without the skew the square would end at x = 30, so green here proves the shift.
    EXPECT_TRUE(colorNear(canvas.pixel(35, 72), green));
}

TEST_F(RendererTest, TintAndOpacityModulateAndUnchangedStateIsNotResent)
{
    Texture* texture = makeTexture(10, 10, solid(white));
    Renderer& renderer = canvas.renderer();
    // An opaque picture at full alpha is copied without blending: one change, once.
    canvas.begin();
    renderer.drawTexture(*texture, Rect(0, 0, 10, 10), Size(10, 10), translate(0, 0), white);
    renderer.drawTexture(*texture, Rect(0, 0, 10, 10), Size(10, 10), translate(20, 0), white);
    canvas.end();
    EXPECT_EQ(renderer.stats().textureStateChanges, 1u);
    EXPECT_TRUE(colorNear(canvas.pixel(25, 95), white));
    canvas.begin();
    renderer.drawTexture(*texture, Rect(0, 0, 10, 10), Size(10, 10), translate(40, 0), Color4B(255, 128, 0, 255));
    renderer.drawTexture(*texture, Rect(0, 0, 10, 10), Size(10, 10), translate(60, 0), Color4B(255, 128, 0, 255));
    canvas.end();
    EXPECT_EQ(renderer.stats().textureStateChanges, 1u);
    EXPECT_TRUE(colorNear(canvas.pixel(45, 95), Color4B(255, 128, 0, 255)));
    // Half alpha: the colour returns to white, alpha drops and blending comes back.
    canvas.begin();
    renderer.drawTexture(*texture, Rect(0, 0, 10, 10), Size(10, 10), translate(80, 0), Color4B(255, 255, 255, 128));
    canvas.end();
    EXPECT_EQ(renderer.stats().textureStateChanges, 3u);
    EXPECT_TRUE(colorNear(canvas.pixel(85, 95), Color4B(128, 128, 128, 255)));
}

TEST_F(RendererTest, TransparentAndFlatQuadsDrawNothing)
{
    Texture* texture = makeTexture(10, 10, solid(white));
    Renderer& renderer = canvas.renderer();
    canvas.begin();
    // All three draws cover no visible area or have alpha 0, and they must be counted as skipped
    // without reaching SDL.
    renderer.drawTexture(*texture, Rect(0, 0, 10, 10), Size(10, 10), translate(10, 10), Color4B(255, 255, 255, 0));
    // A label squashed to scale y 0 before it unfolds.
    renderer.drawTexture(*texture, Rect(0, 0, 10, 10), Size(10, 10), translate(30, 30) * scale(1.5f, 0), white);
    renderer.drawRect(translate(0, 0), Size(100, 100), Color4B(255, 0, 0, 0));
    canvas.end();
    EXPECT_EQ(renderer.stats().drawCalls, 0u);
    EXPECT_EQ(renderer.stats().skipped, 3u);
    // Lies where the squashed label would appear at full height.
    EXPECT_TRUE(colorNear(canvas.pixel(35, 65), black));
}

TEST_F(RendererTest, RectanglesBlendByAlpha)
{
    canvas.begin(1, white);
    canvas.renderer().drawRect(translate(10, 10), Size(30, 20), Color4B(0, 0, 255, 128));
    canvas.renderer().drawRect(translate(50, 50) * rotateClockwise(45), Size(20, 20), red);
    canvas.end();
    // Blue at alpha 128 leaves 127/255 of the white below: red and green fall to 127, and blue
    // stays at 255.
    EXPECT_TRUE(colorNear(canvas.pixel(20, 80), Color4B(127, 127, 255, 255)));
    EXPECT_TRUE(colorNear(canvas.pixel(5, 80), white));
    EXPECT_TRUE(colorNear(canvas.pixel(20, 65), white));
    // Turned 45 degrees clockwise about its origin corner, the square's centre lies right of it.
    EXPECT_TRUE(colorNear(canvas.pixel(64, 50), red));
    // The upright rectangle counts as a fill, the turned one as geometry.
    EXPECT_EQ(canvas.renderer().stats().fills, 1u);
    EXPECT_EQ(canvas.renderer().stats().geometryCalls, 1u);
}

TEST_F(RendererTest, TrianglesTakeVertexColoursNotTheTexturesLastTint)
{
    Texture* texture = makeTexture(8, 8, solid(white));
    Renderer& renderer = canvas.renderer();
    canvas.begin();
    // Leaves the texture's modulation at red.
    renderer.drawTexture(*texture, Rect(0, 0, 8, 8), Size(8, 8), translate(0, 0), red);
    // The second pair is the texture position, with v = 1 at the lower edge because picture rows
    // run downwards while y runs up.
    const std::array<Vertex, 4> quad{Vertex{Vec2(20, 20), Vec2(0, 1), green}, Vertex{Vec2(60, 20), Vec2(1, 1), green},
                                     Vertex{Vec2(60, 60), Vec2(1, 0), green}, Vertex{Vec2(20, 60), Vec2(0, 0), green}};
    // Two triangles share the diagonal from corner 0 to corner 2.
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture, quad, indices);
    const std::array<Vertex, 3> flat{Vertex{Vec2(70, 10), Vec2(), blue}, Vertex{Vec2(95, 10), Vec2(), blue},
                                     Vertex{Vec2(95, 35), Vec2(), blue}};
    // With no texture, the vertex colours are drawn as they are.
    renderer.drawTriangles(nullptr, flat, std::array<int, 3>{0, 1, 2});
    canvas.end();
    // Had the red tint still applied, red times green would give black.
    EXPECT_TRUE(colorNear(canvas.pixel(40, 60), green));
    EXPECT_TRUE(colorNear(canvas.pixel(90, 80), blue));
    // The slanted side follows y = x - 60; this point is at height 29.5, above the 15.5 reached
    // there.
    EXPECT_TRUE(colorNear(canvas.pixel(75, 70), black));
    EXPECT_EQ(renderer.stats().geometryCalls, 2u);
}

TEST_F(RendererTest, ClipsNestAndAnEmptyClipHidesEverything)
{
    Renderer& renderer = canvas.renderer();
    canvas.begin();
    renderer.pushClip(Rect(10, 10, 40, 40));
    renderer.drawRect(translate(0, 0), Size(100, 100), blue);
    // Nested clips intersect: x 10 to 50 and x 30 to 130 leave 30 to 50, and the height stays at
    // 10 to 50.
    renderer.pushClip(Rect(30, 0, 100, 100));
    renderer.drawRect(translate(0, 0), Size(100, 100), red);
    // Every push needs its pop, or the clip would also cut the draws that follow.
    renderer.popClip();
    renderer.popClip();
    // Disjoint clips leave an empty one; SDL alone would then draw everywhere.
    renderer.pushClip(Rect(0, 0, 10, 10));
    renderer.pushClip(Rect(60, 60, 10, 10));
    renderer.drawRect(translate(0, 0), Size(100, 100), green);
    renderer.popClip();
    renderer.popClip();
    canvas.end();
    EXPECT_TRUE(colorNear(canvas.pixel(40, 70), red));   // inside both
    EXPECT_TRUE(colorNear(canvas.pixel(20, 70), blue));  // inside the outer only
    EXPECT_TRUE(colorNear(canvas.pixel(5, 70), black));
    // Inside the second clip but above the first, so it would be red if the inner clip replaced
    // the outer.
    EXPECT_TRUE(colorNear(canvas.pixel(40, 30), black));
    // Inside the last clip on its own, so it would be green if the disjoint outer clip were
    // forgotten.
    EXPECT_TRUE(colorNear(canvas.pixel(65, 35), black));
    EXPECT_EQ(renderer.stats().skipped, 1u);
}

TEST_F(RendererTest, NeighbouringTilesMeetWithoutGapsAtAFractionalScale)
{
    OffscreenCanvas screen(540, 120);
    Texture* texture = makeTexture(162, 162, solid(red));
    const float fit = 960.0f / 2208; // a 540 x 960 screen on the 1242 x 2208 design
    screen.begin(fit);
    // A tile is about 70.43 pixels wide, so the seams fall inside pixels, at 70.43, 140.87 and so
    // on, where rounding could leave a dark column.
    for (int column = 0; column < 7; ++column) {
        screen.renderer().drawTexture(*texture, Rect(0, 0, 162, 162), Size(162, 162),
                                      translate(162.0f * column, 10), white);
    }
    screen.end();
    // Seven tiles end at about 493.04, so last is 492 and the loop checks columns 0 to 491,
    // leaving out the right edge.
    const int last = static_cast<int>(7 * 162 * fit) - 1;
    for (int x = 0; x < last; ++x) {
        ASSERT_TRUE(colorNear(screen.pixel(x, 100), red)) << "column " << x;
    }
}

TEST_F(RendererTest, TexturesOutliveTheirRendererAndMoveToTheNextOne)
{
    // The reference keeps the texture alive through all the canvases below.
    RefPtr<Texture> texture(makeTexture(10, 10, solid(green)));
    {
        // This canvas goes away at the end of the block. SDL textures belong to the renderer that
        // created them, so whatever was uploaded for it cannot serve the next one.
        OffscreenCanvas first(50, 50);
        first.begin();
        first.renderer().drawTexture(*texture, Rect(0, 0, 10, 10), Size(10, 10), translate(0, 0), white);
        first.end();
    }
    OffscreenCanvas second(50, 50);
    OffscreenCanvas third(50, 50);
    // Going back to second after third checks that a texture can return to a renderer it has left.
    for (OffscreenCanvas* target : {&second, &third, &second}) {
        target->begin();
        target->renderer().drawTexture(*texture, Rect(0, 0, 10, 10), Size(10, 10), translate(0, 0), white);
        target->end();
        EXPECT_TRUE(colorNear(target->pixel(5, 45), green));
    }
}

TEST_F(RendererTest, SteadyScaledTintedCopiesAreBakedAndLookTheSame)
{
    // Quadrants of four colours, drawn 1.5 times larger and tinted.
    Texture* texture = makeTexture(20, 20, [](int x, int y) {
        // Clockwise from the top left: red, blue, half-transparent white, green.
        return x < 10 ? (y < 10 ? red : green) : (y < 10 ? blue : Color4B(255, 255, 255, 128));
    });
    const Color4B tint(200, 180, 160, 255);
    const auto frame = [&] {
        canvas.begin(1, white);
        canvas.renderer().drawTexture(*texture, Rect(0, 0, 20, 20), Size(20, 20), translate(20, 20) * scale(1.5f, 1.5f),
                                      tint);
        canvas.end();
        // At 1.5 times the size the picture covers columns 20 to 49 and rows 50 to 79, with the
        // quadrants meeting at column 35 and row 65. The samples lie well inside them, away from
        // blended edges.
        return std::array<Color4B, 4>{canvas.pixel(27, 57), canvas.pixel(42, 57), canvas.pixel(27, 72),
                                      canvas.pixel(42, 72)};
    };
    // The order matters: the first frame draws directly, and the second, with size and tint
    // unchanged, must use a baked copy.
    const auto first = frame();
    EXPECT_EQ(canvas.renderer().stats().bakedCopies, 0u);
    const auto second = frame();
    EXPECT_EQ(canvas.renderer().stats().bakedCopies, 1u);
    // Baking is a shortcut, so it may change a channel by no more than 2.
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(colorNear(second[i], first[i], 2)) << "quadrant " << i;
    }
    EXPECT_TRUE(colorNear(second[0], Color4B(200, 0, 0, 255)));
    // Tinted white at alpha 128 over white: 200 * 128/255 + 127 is about 227, and 180 and 160 give
    // 217 and 207 in the same way.
    EXPECT_TRUE(colorNear(second[3], Color4B(227, 217, 207, 255)));
}

TEST_F(RendererTest, SizesThatChangeEveryFrameAreNotBaked)
{
    Texture* texture = makeTexture(20, 20, solid(red));
    for (int frame = 0; frame < 5; ++frame) {
        canvas.begin();
        // The drawn side grows through 20, 22, 24, 26 and 28 pixels, so no size is seen twice and
        // a baked copy would never be reused.
        const float grow = 1 + 0.1f * static_cast<float>(frame);
        canvas.renderer().drawTexture(*texture, Rect(0, 0, 20, 20), Size(20, 20), scale(grow, grow), white);
        canvas.end();
        EXPECT_EQ(canvas.renderer().stats().bakedCopies, 0u);
        // Samples near the growing right edge, at columns 19, 20, 22, 24 and 26, so a copy kept
        // from a smaller frame would tend to show as black.
        EXPECT_TRUE(colorNear(canvas.pixel(static_cast<int>(19 * grow), 99), red));
    }
}

TEST_F(RendererTest, ABakedTextureCanGoAway)
{
    for (int frame = 0; frame < 3; ++frame) {
        RefPtr<Texture> texture(makeTexture(10, 10, solid(white)));
        // Two equal frames are enough to have the texture baked.
        for (int draw = 0; draw < 2; ++draw) {
            canvas.begin();
            canvas.renderer().drawTexture(*texture, Rect(0, 0, 10, 10), Size(10, 10), scale(2, 2), blue);
            canvas.end();
        }
        // Expected to be 1 in every round, so the count covers the latest frame and not the
        // canvas's whole life.
        EXPECT_EQ(canvas.renderer().stats().bakedCopies, 1u);
        // Drops the pool's hold; the RefPtr lets go at the end of the round. The same canvas then
        // draws a new texture, which must not be mistaken for the one that has gone.
        AutoreleasePool::current().drain();
    }
    EXPECT_TRUE(colorNear(canvas.pixel(10, 90), blue));
}

} // namespace
} // namespace yb::test
