// The board as a player sees it: drawn headless after several descents, the
// rows, the gaps between them and the floor line are where the geometry says.
#include "GameTestSupport.h"
#include "platform/HeadlessView.h"
#include "scene/Director.h"

#include <cmath>
#include <cstdlib>

namespace yb::test {
namespace {

constexpr int screenWidth = 1080;
constexpr int screenHeight = 1920;
constexpr float scale = screenHeight / 2208.0f;
constexpr Color4B backdrop { 30, 35, 44, 255 };
constexpr Color4B background { 44, 48, 55, 255 };
constexpr int descents = 6;

class BoardPictureTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        std::unique_ptr<HeadlessView> view = HeadlessView::create(screenWidth, screenHeight);
        ASSERT_NE(view, nullptr);
        m_view = view.get();
        Director::instance().setView(std::move(view));
    }

    /// The colour drawn at design point (x, y).
    [[nodiscard]] Color4B colourAt(float x, float y) const
    {
        const auto px = static_cast<int>(std::lround(x * scale));
        const auto py = static_cast<int>(std::lround(screenHeight - y * scale));
        return m_view->pixelAt(px, py).value_or(Color4B { 0, 0, 0, 0 });
    }

    static bool near(Color4B a, Color4B b)
    {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    }

    HeadlessView* m_view = nullptr;
};

TEST_F(BoardPictureTest, RowsComeDownOnePitchAtATimeAboveTheFloorLine)
{
    // Every row: extra ball in column 0, a brick in every cell the draws reach.
    scriptDraws({ 0, 0, 20, 20, 20, 20, 20 });
    GameScene* game = runGame();
    ASSERT_NE(game, nullptr);
    stepFrames(31);
    for (int stage = 2; stage <= descents; ++stage) {
        scriptDraws({ 0, 0, 20, 20, 20, 20, 20 });
        if (stage % 2 == 1 && stage % 3 != 1) {
            scriptDraws({ 20 });
        }
        game->SetBricks();
        stepFrames(31);
    }
    stepFrames(60);

    for (int k = 1; k <= descents; ++k) {
        const float centre = 2208 - 308.5f - 175.5f * static_cast<float>(k);
        // Column 3 holds a brick in every row; between rows the backdrop shows.
        EXPECT_FALSE(near(colourAt(621 - 60, centre), backdrop)) << "no brick drawn at row " << k;
        EXPECT_TRUE(near(colourAt(621 - 60, centre - 175.5f / 2), backdrop)) << "no gap below row " << k;
    }
    // Nothing above the newest row but the backdrop, up to its top at H - 214.
    EXPECT_TRUE(near(colourAt(621 - 60, 1899.5f), backdrop));
    EXPECT_TRUE(near(colourAt(621 - 60, 2208 - 220), backdrop));
    EXPECT_TRUE(near(colourAt(621 - 60, 2208 - 208), background));
    // The floor line: backdrop above 414, the background below.
    EXPECT_TRUE(near(colourAt(900, 418), backdrop));
    EXPECT_TRUE(near(colourAt(900, 410), background));
}

} // namespace
} // namespace yb::test
