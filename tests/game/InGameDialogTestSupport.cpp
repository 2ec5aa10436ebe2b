/*
 * Brings a running game to the moment a dialog opens, then reads what the dialog did. SetUp starts
 * a game on the menu fixture, and lose moves a brick and lets the game's own check decide. The
 * other helpers step time and search host commands, playing effects and flushed settings.
 */
#include "InGameDialogTestSupport.h"

#include "GameScene.h"
#include "SDKManager.h"
#include "scene/Director.h"
#include "scene/Scene.h"

#include <cmath>

namespace yb::test {

void InGameDialogTest::SetUp()
{
    MenuTest::SetUp();
    startGame();
}

void InGameDialogTest::startGame()
{
    scriptDraws(firstRow);
    ASSERT_NE(runGame(), nullptr);
    stepFrames(1);
}

GameScene* InGameDialogTest::game()
{
    return gameLayerOf(Director::instance().getRunningScene());
}

void InGameDialogTest::lose(bool videoReady)
{
    SDKManager::isHaveVideo = videoReady;
    GameScene* layer = game();
    // A brick brought down to the row that crosses the loss line.
    for (Node* child : layer->getBoard()->getChildren()) {
        if (child->getTag() >= GameScene::firstBrickTag && child->getTag() <= GameScene::lastBrickTag) {
            child->setPositionY(lossRowY);
            // One brick at the loss row is enough, so the rest keep their places.
            break;
        }
    }
    layer->CheckGameOver();
}

void InGameDialogTest::stepSeconds(float seconds)
{
    // Rounding matters: 1.5 s should give 90 frames, but a float quotient just below 90 would
    // truncate to 89.
    stepFrames(static_cast<int>(std::lround(seconds / frameTime)));
}

int InGameDialogTest::countCommandsNamed(std::string_view name)
{
    int count = 0;
    for (const DesktopHost::Command& command : host().commands()) {
        count += command.name == name ? 1 : 0;
    }
    return count;
}

bool InGameDialogTest::isPlaying(const std::string& effect)
{
    for (const auto& [id, playing] : sounds().playing()) {
        if (playing.effect.name == effect) {
            return true;
        }
    }
    return false;
}

int InGameDialogTest::flushedInt(const std::string& key, int fallback) const
{
    return reopenStore()->getInt(key, fallback);
}

} // namespace yb::test
