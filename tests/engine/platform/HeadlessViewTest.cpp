#include "platform/HeadlessView.h"
#include "ViewTestSupport.h"
#include "platform/ScreenMapping.h"
#include "scene/Director.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

using namespace yb::test;

constexpr Size design { 1242, 2208 };

class HeadlessViewTest : public test::EngineFixture, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        const Size frame = GetParam();
        auto view = HeadlessView::create(static_cast<int>(frame.width), static_cast<int>(frame.height));
        ASSERT_NE(view, nullptr);
        m_view = view.get();
        Director& director = Director::instance();
        director.setView(std::move(view));
        director.setDesignResolution(design);
        director.runWithScene(knownScene());
        director.mainLoop(1.0f / 60);
        ASSERT_FALSE(m_dir.path().empty());
    }

    /// The pixel that shows design point `point`.
    [[nodiscard]] std::pair<int, int> pixelOf(Vec2 point) const
    {
        const Vec2 pixel = ScreenMapping::pixelFromDesign(point, m_view->frameSize(), Director::instance().getFit());
        return { static_cast<int>(pixel.x), static_cast<int>(pixel.y) };
    }
    // Empty when the pixel lies outside the frame.
    [[nodiscard]] std::optional<Color4B> shown(Vec2 point) const
    {
        const auto [x, y] = pixelOf(point);
        return m_view->pixelAt(x, y);
    }

    HeadlessView* m_view = nullptr;
    TempDir m_dir;
};

TEST_P(HeadlessViewTest, DrawsTheSceneWhereTheFitPutsIt)
{
    EXPECT_EQ(shown({ 20, 2190 }), backdrop);
    EXPECT_EQ(shown({ patchRect.minX() + 100, patchRect.minY() + 100 }), patch);
    // Just outside the patch's corner the backdrop shows: y is up, not down.
    EXPECT_EQ(shown({ patchRect.maxX() + 8, patchRect.maxY() + 8 }), backdrop);
    // 16 units to either side of the centre fall in the sprite's two differently coloured halves,
    // so a mirrored sprite would be caught.
    EXPECT_EQ(shown({ spriteCentre.x - 16, spriteCentre.y }), spriteLeft);
    EXPECT_EQ(shown({ spriteCentre.x + 16, spriteCentre.y }), spriteRight);
    EXPECT_EQ(m_view->pixelAt(-1, 0), std::nullopt);
}

// Reads the pixels back from the file instead of the view. The image must have the size of the
// frame, not of the design.
TEST_P(HeadlessViewTest, AScreenshotHoldsTheSamePixels)
{
    const std::filesystem::path file = m_dir.path() / "frame.png";
    ASSERT_TRUE(m_view->saveScreenshot(file.string()));
    int width = 0;
    int height = 0;
    const auto [x, y] = pixelOf({ spriteCentre.x + 16, spriteCentre.y });
    EXPECT_EQ(pngPixel(file, x, y, &width, &height), spriteRight);
    EXPECT_EQ(width, static_cast<int>(GetParam().width));
    EXPECT_EQ(height, static_cast<int>(GetParam().height));
    const auto [px, py] = pixelOf({ patchRect.minX() + 100, patchRect.minY() + 100 });
    EXPECT_EQ(pngPixel(file, px, py), patch);
}

// 1080x1920 has the design's proportions, as 1080/1242 and 1920/2208 are both about 0.87. 2340 is
// taller, so there the fit has to cope with a different shape.
INSTANTIATE_TEST_SUITE_P(Screens, HeadlessViewTest, ::testing::Values(Size(1080, 1920), Size(1080, 2340)));

// A suite of its own, so these tests can run at a single size; the TEST_P cases of the base class
// are not repeated for it.
class HeadlessShotTest : public HeadlessViewTest { };

TEST_P(HeadlessShotTest, ARequestedShotShowsTheFrameItWasAskedFor)
{
    // Changed before the frame: the shot must show the change, not the previous frame.
    Director::instance().getRunningScene()->getChildren().front()->setColor({ 200, 100, 50 });
    const std::filesystem::path file = m_dir.path() / "next.png";
    // Only files the request; the picture is taken by the frame that follows.
    m_view->requestScreenshot(file.string());
    Director::instance().mainLoop(1.0f / 60);
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto [x, y] = pixelOf({ 20, 2190 });
    EXPECT_EQ(pngPixel(file, x, y), Color4B(200, 100, 50, 255));
}

TEST_P(HeadlessShotTest, InTheBackgroundAShotShowsTheLastDrawnFrame)
{
    Director& director = Director::instance();
    director.stopAnimation();
    // The first child is the backdrop. With the animation stopped its new colour is never drawn,
    // so the shot must still show the old one.
    director.getRunningScene()->getChildren().front()->setColor({ 200, 100, 50 });
    const std::filesystem::path file = m_dir.path() / "away.png";
    m_view->requestScreenshot(file.string());
    director.mainLoop(1.0f / 60);
    // No frame is drawn while stopped, so the pending shot has to be out by the end of this call.
    m_view->frameFinished();
    const auto [x, y] = pixelOf({ 20, 2190 });
    EXPECT_EQ(pngPixel(file, x, y), backdrop);
    EXPECT_EQ(m_view->failedScreenshots(), 0);
}

TEST_P(HeadlessShotTest, AShotThatCannotBeWrittenIsCountedNotFatal)
{
    m_view->requestScreenshot((m_dir.path() / "missing-dir" / "shot.png").string());
    Director::instance().mainLoop(1.0f / 60);
    EXPECT_EQ(m_view->failedScreenshots(), 1);
    // A failed shot is dropped, not tried again: finishing another frame leaves the count at 1.
    m_view->frameFinished();
    EXPECT_EQ(m_view->failedScreenshots(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, HeadlessShotTest, ::testing::Values(Size(1080, 1920)));

struct BadSize {
    int width;
    int height;
};

class HeadlessViewRefuses : public ::testing::TestWithParam<BadSize> { };

TEST_P(HeadlessViewRefuses, SizesOutOfRange)
{
    EXPECT_EQ(HeadlessView::create(GetParam().width, GetParam().height), nullptr);
}

// Zero and negative sides, and the first value above the limit, yield no view at all.
INSTANTIATE_TEST_SUITE_P(Sizes, HeadlessViewRefuses,
    ::testing::Values(
        BadSize { 0, 100 }, BadSize { 100, 0 }, BadSize { -5, 100 }, BadSize { HeadlessView::maxSide + 1, 100 }));

} // namespace
} // namespace yb
