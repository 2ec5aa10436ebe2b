// The invite row's reward: ready or cooling down with its countdown, paid
// once a day and never during the cool-down, also when the answer comes
// after the leaderboard closed.
#include "MainScene.h"
#include "RankLayer.h"
#include "RankTestSupport.h"
#include "text/BitmapLabel.h"
#include "text/SystemLabel.h"
#include "ui/Button.h"

#include <climits>

namespace yb::test {
namespace {

// The cool-down's length in seconds. The tests come at it from both sides: right after a payment a
// full 86400 seconds are left, which reads "24:00", and with none left the invite is ready.
constexpr int day = 86400;
constexpr const char* rewardEvent = "成功领取邀请好友奖励";

// Each test seeds the store, opens the leaderboard through openWithInvite, plays the host's part
// through invite, and then compares coins, reward time, sent commands and countdown text. The
// button and the host's answer are separate steps, so a test can let time pass or close the screen
// between them.
class RankInviteTest : public RankTest {
protected:
    /// Logged in, the last reward paid at `lastReward`, `coins` in the
    /// balance: the leaderboard with a friends list of two.
    RankLayer* openWithInvite(std::int64_t lastReward, int coins = 0)
    {
        // The settings are written before the leaderboard opens, because the invite row is built
        // from the stored time. The store takes an int, hence the cast.
        store().setInt("timeAppInvite", static_cast<int>(lastReward));
        store().setInt("coinNum", coins);
        RankLayer* rank = openLoggedIn();
        if (rank != nullptr) {
            rank->showFriendsScrollview(friendsAnswer(players(2)));
        }
        // May be null when the leaderboard didn't open, so callers assert on it before going on.
        return rank;
    }

    /// The invite button tapped and the host's answer "invitecb" with `invited`.
    void invite(RankLayer& rank, const std::string& invited)
    {
        tap(*rank.getInviteButton());
        host().answer("invitecb", invited);
    }

    static std::string countdown(const RankLayer& rank)
    {
        return rank.getCountdownLabel() ? rank.getCountdownLabel()->getString() : "<none>";
    }

    // Counts the timer's runs by the log line each run leaves. The log keeps growing during a
    // test, so later checks compare with an earlier count.
    [[nodiscard]] int timerCalls() const { return countLogContaining("updateAppInviteLabel "); }
    [[nodiscard]] int coins() { return store().getInt("coinNum", 0); }
    [[nodiscard]] std::int64_t lastReward() { return store().getInt("timeAppInvite", 0); }
};

TEST_F(RankInviteTest, NeverRewardedTheInviteIsReadyWithoutACountdown)
{
    RankLayer* rank = openWithInvite(0);
    ASSERT_NE(rank, nullptr);
    EXPECT_TRUE(rank->isInviteReady());
    EXPECT_EQ(rank->getCountdownLabel(), nullptr);
    EXPECT_TRUE(childrenOf<SystemLabel>(*rank->getInviteButton()).empty());
    // Three seconds would bring three ticks if a timer had been started.
    pass(3);
    EXPECT_EQ(timerCalls(), 0);
}

TEST_F(RankInviteTest, ThreeHoursAfterARewardTheCountdownReads21HoursAndTicksEachSecond)
{
    // 86400 - 10800 leaves 75600 seconds, which is 21 hours and no minutes.
    RankLayer* rank = openWithInvite(now() - 3 * 3600);
    ASSERT_NE(rank, nullptr);
    EXPECT_FALSE(rank->isInviteReady());
    ASSERT_NE(rank->getCountdownLabel(), nullptr);
    const SystemLabel& label = *rank->getCountdownLabel();
    EXPECT_EQ(label.getString(), "21:00");
    EXPECT_EQ(label.getParent(), rank->getInviteButton());
    EXPECT_EQ(label.getPosition(), Vec2(180, 20));
    EXPECT_EQ(label.getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(label.getFontSize(), 24);
    EXPECT_EQ(label.getColor(), Color3B(255, 212, 24));
    EXPECT_EQ(timerCalls(), 1) << "once at once";

    // Sixty frames make a second: 59 bring no tick and the sixtieth does.
    stepFrames(59);
    EXPECT_EQ(timerCalls(), 1) << "the first tick comes after a second";
    stepFrames(1);
    EXPECT_EQ(timerCalls(), 2);
    // The clock jumps without any frames, yet the count then rises by only one. The timer runs on
    // frames, while the text comes from the clock: 62 seconds on, 75538 are left, so 20 hours and
    // 58 whole minutes.
    advanceClock(61);
    pass(1);
    EXPECT_EQ(timerCalls(), 3);
    EXPECT_EQ(label.getString(), "20:58");
    pass(5);
    EXPECT_EQ(timerCalls(), 8);
}

TEST_F(RankInviteTest, AnInvitationDuringTheCooldownPaysNothingAndTheCountdownGoesOn)
{
    const std::int64_t paid = now() - 3 * 3600;
    RankLayer* rank = openWithInvite(paid, 5);
    ASSERT_NE(rank, nullptr);
    invite(*rank, "2");
    // The tap still reaches the host during the cool-down; it is the reward that is held back when
    // the answer arrives.
    EXPECT_EQ(countCommands("fbInviteFriends", ""), 1);
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(lastReward(), paid);
    EXPECT_EQ(countCommands("traceSimpleEvent", rewardEvent), 0);
    EXPECT_FALSE(rank->isInviteReady());
    pass(60);
    EXPECT_EQ(countdown(*rank), "20:59");
}

TEST_F(RankInviteTest, AReadyInvitationPays50OnceAndStartsTheCooldown)
{
    RankLayer* rank = openWithInvite(0, 10);
    ASSERT_NE(rank, nullptr);
    invite(*rank, "3");
    EXPECT_EQ(coins(), 60);
    EXPECT_EQ(lastReward(), now());
    EXPECT_EQ(countCommands("traceSimpleEvent", rewardEvent), 1);
    EXPECT_FALSE(rank->isInviteReady());
    EXPECT_EQ(countdown(*rank), "24:00");
    EXPECT_EQ(runningMenu()->getCoinLabel()->getString(), "60") << "the menu heard CoinChange";

    // The reward and its time were written out together.
    const std::unique_ptr<SettingsStore> reopened = reopenStore();
    EXPECT_EQ(reopened->getInt("coinNum", 0), 60);
    EXPECT_EQ(reopened->getInt("timeAppInvite", 0), now());

    // An answer without a tap before it must not pay either.
    host().answer("invitecb", "1");
    pass(1);
    invite(*rank, "4");
    EXPECT_EQ(coins(), 60) << "no second reward the same day";
    EXPECT_EQ(countCommands("traceSimpleEvent", rewardEvent), 1);
    // One second after the payment 86399 seconds are left. Minutes are rounded down, so "24:00"
    // turns into "23:59" at once.
    EXPECT_EQ(countdown(*rank), "23:59");
}

TEST_F(RankInviteTest, ARefusedInvitationPaysNothingAndLeavesTheInviteReady)
{
    RankLayer* rank = openWithInvite(0, 10);
    ASSERT_NE(rank, nullptr);
    // "0" is the answer that pays nothing. "1", "2" and "3" each pay the same 50 in these tests,
    // so the number doesn't scale the reward.
    invite(*rank, "0");
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(lastReward(), 0);
    EXPECT_TRUE(rank->isInviteReady());
    EXPECT_EQ(rank->getCountdownLabel(), nullptr);
}

TEST_F(RankInviteTest, WhenTheCooldownRunsOutTheInviteIsReadyAgainWithoutCountdownOrTimer)
{
    // Leaves 90 seconds, then 60 after the first pass, and both read "00:01". The next 60 seconds
    // use up the rest.
    RankLayer* rank = openWithInvite(now() - day + 90);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(countdown(*rank), "00:01");
    pass(30);
    EXPECT_EQ(countdown(*rank), "00:01");
    pass(60);
    EXPECT_TRUE(rank->isInviteReady());
    EXPECT_EQ(rank->getCountdownLabel(), nullptr);
    EXPECT_TRUE(childrenOf<SystemLabel>(*rank->getInviteButton()).empty());
    // Earlier ticks are already in the log, so a stopped timer shows as a count that no longer
    // grows.
    const int calls = timerCalls();
    pass(3);
    EXPECT_EQ(timerCalls(), calls) << "the timer stopped";

    invite(*rank, "1");
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(countdown(*rank), "24:00");
}

TEST_F(RankInviteTest, ExactlyADayAfterARewardTheInviteIsReady)
{
    // The boundary: with exactly 0 seconds left the invite counts as ready, not as cooling down.
    RankLayer* rank = openWithInvite(now() - day);
    ASSERT_NE(rank, nullptr);
    EXPECT_TRUE(rank->isInviteReady());
    EXPECT_EQ(rank->getCountdownLabel(), nullptr);
}

TEST_F(RankInviteTest, ARewardTimeAheadOfTheClockKeepsTheInviteCoolingDown)
{
    // A time one hour ahead adds to the wait: 86400 + 3600 is 90000 seconds, or 25 hours.
    RankLayer* rank = openWithInvite(now() + 3600, 1);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(countdown(*rank), "25:00");
    invite(*rank, "1");
    EXPECT_EQ(coins(), 1);

    store().setInt("timeAppInvite", INT_MAX);
    // Called directly, so the label takes up the changed setting without a second being stepped.
    // INT_MAX plus a day doesn't fit an int, which is why the expected value below is worked out
    // in 64 bits.
    rank->updateAppInviteLabel(0);
    // Far ahead the hours run past two digits; nothing overflows.
    const std::int64_t remaining = std::int64_t { INT_MAX } + day - now();
    const std::int64_t minutes = remaining % 3600 / 60;
    EXPECT_EQ(
        countdown(*rank), std::to_string(remaining / 3600) + ":" + (minutes < 10 ? "0" : "") + std::to_string(minutes));
}

TEST_F(RankInviteTest, AnInvitationAnsweredAfterTheLeaderboardClosedStillPaysOnceADay)
{
    RankLayer* rank = openWithInvite(0, 10);
    ASSERT_NE(rank, nullptr);
    // The request has to go out while the button still exists; the answer comes only after the
    // layer is closed. From then on the test looks at the store, the host and the menu, and no
    // longer at the layer.
    tap(*rank->getInviteButton());
    closeLeaderboard(*rank);
    stepFrames(1);
    host().answer("invitecb", "2");
    EXPECT_EQ(coins(), 60);
    EXPECT_EQ(lastReward(), now());
    EXPECT_EQ(countCommands("traceSimpleEvent", rewardEvent), 1);
    EXPECT_EQ(runningMenu()->getCoinLabel()->getString(), "60");

    host().answer("invitecb", "2");
    EXPECT_EQ(coins(), 60) << "the cool-down holds without the screen too";
}

TEST_F(RankInviteTest, LeavingTheStageStopsTheCountdown)
{
    RankLayer* rank = openWithInvite(now() - 3600);
    ASSERT_NE(rank, nullptr);
    // Checked before closing too, so that the later false proves closing took the timer away.
    EXPECT_TRUE(rank->isScheduled("updateAppInviteLabel"));
    closeLeaderboard(*rank);
    EXPECT_FALSE(rank->isScheduled("updateAppInviteLabel"));
    EXPECT_FALSE(RankLayer::isOnStage());
    const int calls = timerCalls();
    pass(2);
    EXPECT_EQ(timerCalls(), calls);
}

} // namespace
} // namespace yb::test
