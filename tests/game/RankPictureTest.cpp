// The leaderboard as a player sees it: drawn headless, the podium rows, the
// invite button in the fifth row and the global list's trend arrows show
// where the layout puts them, inside the list's window.
#include "RankLayer.h"
#include "RankTestSupport.h"
#include "platform/HeadlessView.h"
#include "scene/Director.h"

#include <cmath>
#include <cstdlib>

namespace yb::test {
namespace {

constexpr int screenWidth = 1080;
constexpr int screenHeight = 1920;
constexpr float scale = screenHeight / 2208.0f;
/// The list window's top edge and a row's middle line below a row's top, in design units.
constexpr float listTop = 1626;
constexpr float rowPitch = 166;
constexpr float rowMiddle = 81;
/// Across the screen: the invite button, the trend, and a bare stretch of the row frames.
constexpr float inviteX = 117 + 850;
constexpr float trendX = 117 + 900;
constexpr float frameX = 117 + 990;

constexpr Color4B podiumRow { 78, 112, 171, 255 };
constexpr Color4B plainRow { 233, 238, 246, 255 };
/// The invite button and the upward trend.
constexpr Color4B green { 41, 192, 36, 255 };
constexpr Color4B trendLevel { 120, 128, 140, 255 };
constexpr Color4B trendDown { 224, 72, 72, 255 };

class RankPictureTest : public RankTest {
protected:
    void SetUp() override
    {
        RankTest::SetUp();
        std::unique_ptr<HeadlessView> view = HeadlessView::create(screenWidth, screenHeight);
        ASSERT_NE(view, nullptr);
        m_view = view.get();
        Director::instance().setView(std::move(view));
    }

    /// The colour drawn in the middle of list slot `slot` at design x.
    [[nodiscard]] Color4B colourInSlot(int slot, float x) const
    {
        const float y = listTop - static_cast<float>(slot) * rowPitch - rowMiddle;
        const auto px = static_cast<int>(std::lround(x * scale));
        const auto py = static_cast<int>(std::lround((2208 - y) * scale));
        return m_view->pixelAt(px, py).value_or(Color4B { 0, 0, 0, 0 });
    }

    static bool near(Color4B a, Color4B b)
    {
        return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
    }

    HeadlessView* m_view = nullptr;
};

TEST_F(RankPictureTest, BothListsAreDrawnWhereTheirSlotsAre)
{
    RankLayer* rank = openLoggedIn();
    ASSERT_NE(rank, nullptr);
    rank->showFriendsScrollview(friendsAnswer(players(6)));
    stepFrames(2);
    EXPECT_TRUE(near(colourInSlot(0, frameX), podiumRow));
    EXPECT_TRUE(near(colourInSlot(2, frameX), podiumRow));
    EXPECT_TRUE(near(colourInSlot(3, frameX), plainRow));
    EXPECT_TRUE(near(colourInSlot(4, inviteX), green)) << "the invite button in the fifth row";
    EXPECT_TRUE(near(colourInSlot(6, frameX), plainRow)) << "the last entry in the seventh";

    std::vector<ListedPlayer> listed = players(3);
    listed[0].status = -4;
    listed[1].status = 0;
    listed[2].status = 9;
    rank->showGlobalScrollview(globalAnswer(listed, 9, 9));
    rank->switchTab(1);
    stepFrames(2);
    EXPECT_TRUE(near(colourInSlot(0, trendX), trendDown));
    EXPECT_TRUE(near(colourInSlot(1, trendX), trendLevel));
    EXPECT_TRUE(near(colourInSlot(2, trendX), green));
    EXPECT_FALSE(near(colourInSlot(4, inviteX), green)) << "the friends panel is hidden";
}

} // namespace
} // namespace yb::test
