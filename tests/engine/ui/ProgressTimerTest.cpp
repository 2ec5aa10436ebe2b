/*
 * Checks how a progress timer turns a percentage into a triangle mesh, into pixels and into a
 * value that actions can animate. The fixture puts a 100 x 100 two-colour timer on the running
 * scene; mesh tests set its type, direction or percentage before asking buildMesh() for the
 * result. The radial and bar tests pair the total area with bounds on the vertices, since either
 * check alone would accept a wrong shape. Others build their own timers from atlas frames or step
 * frames to drive progressFromTo.
 */
#include "UiFixture.h"

#include "actions/Actions.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "ui/ProgressFromTo.h"
#include "ui/ProgressTimer.h"

#include <cmath>

namespace yb::test {
namespace {


// Adds half the absolute cross product of two edges for each index triple. Taking the absolute
// value per triangle makes the winding irrelevant, but overlapping triangles count twice, so an
// overlap shows up as too much area.
float meshArea(const ProgressMesh& mesh)
{
    float area = 0;
    // Written as i + 2 < size() because size() - 2 would wrap round for an empty index list; an
    // empty mesh therefore has area 0.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec2 a = mesh.vertices[mesh.indices[i]].position;
        const Vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

class ProgressTimerTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // Left half red, right half green.
        writePicture("ring.png", 100, 100, red, green);
        m_timer = ProgressTimer::create(Sprite::create("ring.png"));
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use m_timer
        // without checking it.
        ASSERT_NE(m_timer, nullptr);
        m_timer->setPosition(100, 100);
        scene().addChild(m_timer);
    }

    // Not owned by the fixture; the scene holds the timer once SetUp has added it.
    ProgressTimer* m_timer = nullptr;
};

struct RadialCase {
    float percentage;
    bool reverse;
    // One triangle for each stretch of outline between the points passed: 50 % goes from the top
    // middle over two corners to the bottom middle, which makes 3.
    std::size_t triangles;
    float area;
    /// The quadrants the sweep reaches: x range and y range of its vertices.
    Rect bounds;
};

class ProgressRadialTest : public ProgressTimerTest, public ::testing::WithParamInterface<RadialCase> { };

TEST_P(ProgressRadialTest, SweepsFromTwelveOClock)
{
    const RadialCase& c = GetParam();
    m_timer->setReverseDirection(c.reverse);
    m_timer->setPercentage(c.percentage);
    const ProgressMesh mesh = m_timer->buildMesh();
    EXPECT_EQ(mesh.indices.size(), c.triangles * 3);
    EXPECT_NEAR(meshArea(mesh), c.area, 0.01f);
    for (const Vertex& vertex : mesh.vertices) {
        EXPECT_GE(vertex.position.x, c.bounds.minX() - 1e-3f);
        EXPECT_LE(vertex.position.x, c.bounds.maxX() + 1e-3f);
        EXPECT_GE(vertex.position.y, c.bounds.minY() - 1e-3f);
        EXPECT_LE(vertex.position.y, c.bounds.maxY() + 1e-3f);
        // A whole picture: u runs with x, v against y.
        EXPECT_NEAR(vertex.uv.x, vertex.position.x / 100, 1e-5f);
        EXPECT_NEAR(vertex.uv.y, 1 - vertex.position.y / 100, 1e-5f);
    }
}

// The sweep passes corners at 12.5, 37.5, 62.5 and 87.5 %. At 12.5 % the one triangle is (50, 50),
// (50, 100), (100, 100) with area 50 * 50 / 2 = 1250; at 75 % four triangles give 1250 + 2500 +
// 2500 + 1250 = 7500. Reversed cases mirror the bounds in x and keep the counts.
INSTANTIATE_TEST_SUITE_P(Percentages, ProgressRadialTest,
    ::testing::Values(RadialCase { 0, false, 0, 0, Rect(0, 0, 0, 0) },
        RadialCase { 12.5f, false, 1, 1250, Rect(50, 50, 50, 50) },
        RadialCase { 25, false, 2, 2500, Rect(50, 50, 50, 50) },
        RadialCase { 50, false, 3, 5000, Rect(50, 0, 50, 100) },
        RadialCase { 75, false, 4, 7500, Rect(0, 0, 100, 100) },
        RadialCase { 100, false, 5, 10000, Rect(0, 0, 100, 100) },
        RadialCase { 25, true, 2, 2500, Rect(0, 50, 50, 50) }, RadialCase { 50, true, 3, 5000, Rect(0, 0, 50, 100) },
        RadialCase { 100, true, 5, 10000, Rect(0, 0, 100, 100) }));

TEST_F(ProgressTimerTest, PercentageIsClamped)
{
    m_timer->setPercentage(140);
    EXPECT_EQ(m_timer->getPercentage(), 100);
    m_timer->setPercentage(-3);
    EXPECT_EQ(m_timer->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, DrawsTheSweptPartOfThePicture)
{
    m_timer->setPercentage(25);
    OffscreenCanvas canvas(200, 200);
    canvas.drawFrame(scene());
    // The timer's box spans (50, 50)-(150, 150); 25 % is its top-right quarter.
    EXPECT_EQ(canvas.pixelYUp(130, 130), green);
    EXPECT_EQ(canvas.pixelYUp(70, 130), black);
    EXPECT_EQ(canvas.pixelYUp(130, 70), black);
    m_timer->setReverseDirection(true);
    canvas.drawFrame(scene());
    EXPECT_EQ(canvas.pixelYUp(70, 130), red);
    EXPECT_EQ(canvas.pixelYUp(130, 130), black);
    // Two frames have been drawn by now and the expected count is still one.
    EXPECT_EQ(canvas.renderer().stats().geometryCalls, 1u);
}

struct BarCase {
    Vec2 midpoint;
    // How far each axis changes with the percentage; 0 leaves that axis at full length.
    Vec2 rate;
    Rect shown;
};

class ProgressBarTest : public ProgressTimerTest, public ::testing::WithParamInterface<BarCase> { };

TEST_P(ProgressBarTest, ShowsTheSpanGrowingFromTheMidpoint)
{
    m_timer->setType(ProgressTimer::Type::Bar);
    m_timer->setMidpoint(GetParam().midpoint);
    m_timer->setBarChangeRate(GetParam().rate);
    m_timer->setPercentage(50);
    const ProgressMesh mesh = m_timer->buildMesh();
    const Rect& shown = GetParam().shown;
    EXPECT_NEAR(meshArea(mesh), shown.size.width * shown.size.height, 0.01f);
    for (const Vertex& vertex : mesh.vertices) {
        // The origin moves by 1e-3 and the size grows by twice that, which gives the same slack on
        // all four sides.
        EXPECT_TRUE(Rect(shown.origin - Vec2(1e-3f, 1e-3f), Size(shown.size.width + 2e-3f, shown.size.height + 2e-3f))
                        .contains(vertex.position));
    }
}

// At 50 % with rate 1 the span is 50 long. Midpoint 0 grows it from the left or bottom edge, 1
// from the right edge, and 0.5 puts 25 on either side of the centre, so it runs from 25 to 75.
INSTANTIATE_TEST_SUITE_P(Bars, ProgressBarTest,
    ::testing::Values(BarCase { { 0, 0 }, { 1, 0 }, Rect(0, 0, 50, 100) },
        BarCase { { 1, 0 }, { 1, 0 }, Rect(50, 0, 50, 100) },
        BarCase { { 0.5f, 0.5f }, { 1, 0 }, Rect(25, 0, 50, 100) },
        BarCase { { 0, 0 }, { 0, 1 }, Rect(0, 0, 100, 50) }));

TEST_F(ProgressTimerTest, AtlasFrameCoordinatesCoverOnlyTheFrame)
{
    // A 60 x 40 picture stored turned clockwise at (20, 10) of a 100 x 100 page.
    Texture* page = TextureCache::instance().addImage("ring.png");
    // The rectangle gives the upright size. On the page the turned picture takes 40 across and 60
    // down, so u runs from 0.2 to 0.6 and v from 0.1 to 0.7.
    SpriteFrame* frame = SpriteFrame::create(page, Rect(20, 10, 60, 40), true, Vec2(), Size(60, 40));
    ASSERT_NE(frame, nullptr);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrame(frame));
    timer->setPercentage(100);
    const ProgressMesh mesh = timer->buildMesh();
    ASSERT_FALSE(mesh.vertices.empty());
    for (const Vertex& vertex : mesh.vertices) {
        // Turned clockwise, the picture's top edge runs down the stored
        // region's right edge: x maps to v and y to u.
        EXPECT_NEAR(vertex.uv.x, (20 + vertex.position.y) / 100, 1e-5f);
        EXPECT_NEAR(vertex.uv.y, (10 + vertex.position.x) / 100, 1e-5f);
    }
}

TEST_F(ProgressTimerTest, TrimmedFrameKeepsTheSweepInsideThePicture)
{
    // A 100 x 100 box whose picture is the 50 x 100 right half, trimmed.
    Texture* page = TextureCache::instance().addImage("ring.png");
    // The offset of 25 moves the picture's centre from x 50 to 75, so its width of 50 covers x 50
    // to 100.
    SpriteFrame* frame = SpriteFrame::create(page, Rect(50, 0, 50, 100), false, Vec2(25, 0), Size(100, 100));
    ASSERT_NE(frame, nullptr);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrame(frame));
    timer->setPercentage(100);
    const ProgressMesh mesh = timer->buildMesh();
    EXPECT_NEAR(meshArea(mesh), 5000, 0.01f);
    for (const Vertex& vertex : mesh.vertices) {
        EXPECT_GE(vertex.position.x, 50 - 1e-3f);
        EXPECT_GE(vertex.uv.x, 0.5f - 1e-5f);
    }
}

TEST_F(ProgressTimerTest, MissingPictureGivesAnEmptyTimer)
{
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("no_ring.png"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(logged("no_ring.png"));
    timer->setPercentage(100);
    EXPECT_TRUE(timer->buildMesh().indices.empty());
    scene().addChild(timer);
    OffscreenCanvas canvas(50, 50);
    // Drawing has no expectation of its own: it passes if no engine assertion fires for a timer
    // with nothing to show.
    canvas.drawFrame(scene());
}

TEST_F(ProgressTimerTest, ProgressFromToReachesExactlyItsEnd)
{
    m_timer->setPercentage(100);
    m_timer->runAction(actions::progressFromTo(5, 100, 0));
    EXPECT_EQ(m_timer->getPercentage(), 100);
    // 150 frames are 2.5 s of 5, half way. One frame moves 100 / 300 = 0.33 %, so the tolerance of
    // 0.5 allows for being one frame off.
    frames(150);
    EXPECT_NEAR(m_timer->getPercentage(), 50, 0.5f);
    // One frame more than the 300 needed in all, so rounding in the summed frame times cannot
    // leave the action unfinished.
    frames(151);
    EXPECT_EQ(m_timer->getPercentage(), 0);
    EXPECT_EQ(m_timer->getNumberOfRunningActions(), 0u);
}

TEST_F(ProgressTimerTest, CallAfterTheCountdownSeesTheEndValue)
{
    // Outside the 0 to 100 range, so it cannot be mistaken for a value read from the timer.
    float seen = -1;
    int calls = 0;
    m_timer->runAction(actions::sequence({ actions::progressFromTo(1, 30, 70), actions::call([&] {
                                              seen = m_timer->getPercentage();
                                              ++calls;
                                          }) }));
    // 59 frames fall just short of the 1 s countdown; the three further on carry it past the end.
    frames(59);
    EXPECT_EQ(calls, 0);
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 70);
}

TEST_F(ProgressTimerTest, ReverseAndCloneOfProgressFromTo)
{
    // Held by a RefPtr because this action is never run itself: only its reverse and its clone
    // are, each needing 30 of the 40 frames given.
    const RefPtr<Action> forward(actions::progressFromTo(0.5f, 10, 90));
    m_timer->runAction(forward->reverse());
    frames(40);
    EXPECT_EQ(m_timer->getPercentage(), 10);
    m_timer->runAction(forward->clone());
    frames(40);
    EXPECT_EQ(m_timer->getPercentage(), 90);
}

} // namespace
} // namespace yb::test
