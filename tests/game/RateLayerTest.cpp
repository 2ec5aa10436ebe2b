// The rate prompt: when the game-over dialog opens it, its stars and hand,
// and rate and close.
#include "RateLayer.h"
#include "GameScene.h"
#include "InGameDialogTestSupport.h"
#include "OverLayer.h"
#include "SettingsKeys.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/MenuItemImage.h"

namespace yb::test {
namespace {

class RateLayerTest : public InGameDialogTest {
protected:
    /// The game-over dialog of a game that ended with `score` after a best
    /// of `oldBest`, laid on the game as the game lays it.
    OverLayer* endGame(int score, int oldBest)
    {
        // The game stores the larger of the two before the dialog opens.
        store().setInt(keys::topPoint, std::max(score, oldBest));
        OverLayer* over = OverLayer::create(score);
        game()->addChild(over, 100);
        return over;
    }

    [[nodiscard]] static RateLayer* promptOn(const OverLayer& over) { return childOf<RateLayer>(over); }
};

struct RateCase {
    const char* name;
    int score;
    int oldBest;
    int hasRated;
    bool opens;
};

class RateConditionTest : public RateLayerTest, public ::testing::WithParamInterface<RateCase> { };

TEST_P(RateConditionTest, OpensOnlyForANewBestAboveTwentyBeforeRating)
{
    store().setInt(keys::hasRated, GetParam().hasRated);
    const OverLayer* over = endGame(GetParam().score, GetParam().oldBest);
    const RateLayer* prompt = promptOn(*over);
    EXPECT_EQ(prompt != nullptr, GetParam().opens);
    if (prompt != nullptr) {
        EXPECT_EQ(prompt->getLocalZOrder(), 100);
        EXPECT_EQ(prompt->getPosition(), Vec2(0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Conditions, RateConditionTest,
    ::testing::Values(RateCase { "TwentyOneOverFifteen", 21, 15, 0, true },
        RateCase { "TwentyOneEqualsTheBest", 21, 21, 0, true }, RateCase { "TwentyIsNeverEnough", 20, 15, 0, false },
        RateCase { "BelowTheOldBest", 25, 40, 0, false }, RateCase { "AlreadyRated", 21, 15, 1, false },
        RateCase { "NothingScored", 0, 0, 0, false }, RateCase { "RatedBelowZeroCountsAsNot", 30, 10, -1, true }),
    [](const ::testing::TestParamInfo<RateCase>& test) { return std::string(test.param.name); });

TEST_F(RateLayerTest, AfterRatingThePromptNeverOpensAgain)
{
    OverLayer* over = endGame(21, 15);
    RateLayer* prompt = promptOn(*over);
    ASSERT_NE(prompt, nullptr);
    tap(*prompt->getRateButton());
    EXPECT_EQ(countCommands("reviewUsGooglestore", ""), 1);
    EXPECT_EQ(store().getInt(keys::hasRated, 0), 1);
    // The store's review page sends the app to the background, where it may be killed.
    EXPECT_EQ(reopenStore()->getInt(keys::hasRated, 0), 1) << "flushed at once";
    EXPECT_EQ(promptOn(*over), nullptr);
    EXPECT_EQ(countGameLine("rateusBtn is clicked"), 1);

    EXPECT_EQ(promptOn(*endGame(30, 21)), nullptr);
}

TEST_F(RateLayerTest, AfterClosingTheNextQualifyingGameOpensItAgain)
{
    OverLayer* over = endGame(21, 15);
    tap(*promptOn(*over)->getCloseButton());
    EXPECT_EQ(promptOn(*over), nullptr);
    EXPECT_EQ(store().getInt(keys::hasRated, 0), 0);
    EXPECT_EQ(countCommands("reviewUsGooglestore", ""), 0);

    EXPECT_NE(promptOn(*endGame(22, 21)), nullptr);
}

TEST_F(RateLayerTest, TheStarsLightOneAfterAnotherAndGoDarkTogether)
{
    const RateLayer* prompt = promptOn(*endGame(21, 15));
    ASSERT_NE(prompt, nullptr);
    const auto opacity = [prompt](int star) { return static_cast<int>(prompt->getStar(star)->getOpacity()); };
    // The second 1.2 s cycle, 0.45 s in: stars 2 and 3 have lit, star 4 is
    // lighting, star 5 waits.
    stepSeconds(1.65f);
    EXPECT_EQ(opacity(0), 255);
    EXPECT_EQ(opacity(1), 255);
    EXPECT_EQ(opacity(2), 255);
    EXPECT_GT(opacity(3), 0);
    EXPECT_LT(opacity(3), 255);
    EXPECT_EQ(opacity(4), 0);
    stepSeconds(0.45f);
    for (int star = 0; star < RateLayer::starCount; ++star) {
        EXPECT_EQ(opacity(star), 255) << "star " << star + 1;
    }
    // The end of the cycle, before star 2 lights again.
    stepSeconds(0.3f);
    EXPECT_EQ(opacity(0), 255) << "the first star is always lit";
    for (int star = 1; star < RateLayer::starCount; ++star) {
        EXPECT_EQ(opacity(star), 0) << "star " << star + 1;
    }
}

TEST_F(RateLayerTest, TheHandLightsEveryStarForGoodAndGoes)
{
    OverLayer* over = endGame(21, 15);
    RateLayer* prompt = promptOn(*over);
    stepSeconds(1.1f);
    tap(*prompt->getHandButton());
    EXPECT_FALSE(prompt->getHandButton()->isVisible());
    tap(*prompt->getHandButton());
    EXPECT_EQ(countGameLine("rateHand is clicked"), 1) << "a hidden hand takes no taps";
    stepSeconds(3);
    for (int star = 0; star < RateLayer::starCount; ++star) {
        EXPECT_EQ(prompt->getStar(star)->getOpacity(), 255);
        EXPECT_TRUE(prompt->getStar(star)->isVisible());
    }
    EXPECT_EQ(promptOn(*over), prompt) << "the prompt stays open";
}

TEST_F(RateLayerTest, TheGameOverButtonsBelowCannotBeReached)
{
    OverLayer* over = endGame(21, 15);
    const Scene* scene = Director::instance().getRunningScene();
    // Replay lies under the panel, share below it (main menu lies under the rate button).
    tap(*over->getReplayItem());
    tap(*over->getShareItem());
    stepFrames(1);
    EXPECT_EQ(Director::instance().getRunningScene(), scene);
    EXPECT_EQ(countCommandsNamed("fbShare"), 0);
    EXPECT_NE(promptOn(*over), nullptr);
}

} // namespace
} // namespace yb::test
