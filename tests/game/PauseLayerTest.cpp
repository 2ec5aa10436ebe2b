// The pause dialog: opened by the game's pause toggle over a frozen game,
// its continue, replay and main-menu buttons.
#include "PauseLayer.h"
#include "GameScene.h"
#include "InGameDialogTestSupport.h"
#include "MainScene.h"
#include "SettingsKeys.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

namespace yb::test {
namespace {

// Each test begins with a running game that has just been paused, so the dialog is open and the
// director stands still.
class PauseLayerTest : public InGameDialogTest {
protected:
    void SetUp() override
    {
        InGameDialogTest::SetUp();
        game()->PauseGame();
        m_dialog = dialog<PauseLayer>();
        ASSERT_NE(m_dialog, nullptr);
    }

    // Non-owning, and stale once the dialog closes or another game starts.
    PauseLayer* m_dialog = nullptr;
};

TEST_F(PauseLayerTest, ThePauseToggleOpensTheDialogOverAFrozenGame)
{
    EXPECT_TRUE(Director::instance().isPaused());
    // The director and the game layer are paused separately, so both are checked here, and both
    // again after continuing.
    EXPECT_TRUE(game()->isPaused());
    EXPECT_FALSE(game()->getPauseMenu()->isEnabled());
    EXPECT_EQ(m_dialog->getLocalZOrder(), 100);
    EXPECT_EQ(m_dialog->getPosition(), Vec2(0, 0));
}

TEST_F(PauseLayerTest, ContinueResumesTheGameAndTheDialogGoes)
{
    // Drops the sounds made so far, so that the count below covers the continue tap alone.
    sounds().clearCalls();
    tap(*m_dialog->getContinueItem());
    EXPECT_FALSE(Director::instance().isPaused());
    EXPECT_FALSE(game()->isPaused());
    EXPECT_TRUE(game()->getPauseMenu()->isEnabled());
    EXPECT_EQ(dialog<PauseLayer>(), nullptr);
    int clicks = 0;
    for (const SoundCall& call : sounds().calls()) {
        // The conditional applies to the whole && expression, so a call adds 1 only if it is a
        // play of the button sound.
        clicks += call.kind == SoundCall::Kind::Play && call.effect.name == "music/button.wav" ? 1 : 0;
    }
    EXPECT_EQ(clicks, 2) << "the dialog's click and the toggle's";

    // The pause button works again.
    game()->PauseGame();
    EXPECT_NE(dialog<PauseLayer>(), nullptr);
}

TEST_F(PauseLayerTest, ReplayStartsANewGameAndKeepsTheBestScore)
{
    // A game that began with a best of 40 on record.
    store().setInt(keys::topPoint, 40);
    // Replaces the game from SetUp, which began before the 40 was stored. Its dialog goes with it,
    // so the new one is looked up below instead of using m_dialog.
    startGame();
    game()->PauseGame();
    const Scene* paused = Director::instance().getRunningScene();

    scriptDraws(firstRow);
    tap(*dialog<PauseLayer>()->getReplayItem());
    // Read before another frame runs: the tap itself must have flushed these values, ahead of the
    // new scene. The -1 defaults expose a key that was never written.
    EXPECT_EQ(flushedInt(keys::topPoint, -1), 40);
    EXPECT_EQ(flushedInt(keys::nowStage, -1), 0);
    EXPECT_EQ(flushedInt(keys::isOver, -1), 0);
    stepFrames(1);
    ASSERT_NE(game(), nullptr);
    EXPECT_NE(Director::instance().getRunningScene(), paused);
    EXPECT_FALSE(Director::instance().isPaused());
    EXPECT_FALSE(game()->isPaused());
    EXPECT_EQ(dialog<PauseLayer>(), nullptr);
    EXPECT_EQ(game()->getTopPoint(), 40);
    EXPECT_EQ(game()->getBallCount(), 1);
    // Half of the stage width of 1242.
    EXPECT_EQ(game()->getLaunchPoint().x, 621) << "a new game starts at the centre";
}

TEST_F(PauseLayerTest, MainMenuResumesTheDriverAndLeavesTheStoredGameAsItWas)
{
    // The board and stage are copied before the tap, so that leaving for the menu can be shown to
    // have changed neither.
    const std::string board = store().getText(keys::brickData, "");
    const int stage = store().getInt(keys::nowStage, 0);
    tap(*m_dialog->getMenuItem());
    stepFrames(1);
    EXPECT_FALSE(Director::instance().isPaused());
    EXPECT_EQ(game(), nullptr);
    EXPECT_NE(runningMenu(), nullptr);
    EXPECT_EQ(store().getText(keys::brickData, ""), board);
    EXPECT_EQ(store().getInt(keys::nowStage, 0), stage);
}

} // namespace
} // namespace yb::test
