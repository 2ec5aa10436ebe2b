// The turn cycle: the loss-line test after each descent, the end of a game
// with the revive offer or the game-over dialog, the revival, the coin bonus
// offer, pause and replay.
#include "BonusLayer.h"
#include "Brick.h"
#include "EndLayer.h"
#include "GameScene.h"
#include "OverLayer.h"
#include "PauseLayer.h"
#include "PlayObserver.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "VolleyControls.h"
#include "base/Log.h"
#include "physics/PhysicsBody.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"
#include "sound/SoundEngine.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

#include <algorithm>

namespace {

/// The revival clears what lies below these.
constexpr float clearedRowsTop = 1000;
constexpr int clearedRows = 3;
constexpr int dialogZ = 100;

} // namespace

void GameScene::CheckGameOver()
{
    // With no volley in flight the board on screen is the one between
    // volleys; otherwise the volley was fired before this test, and the board
    // its turn left is judged and stored.
    if (!m_volleyOpen) {
        settleBoard();
    }
    if (m_settled.isLost()) {
        m_playing = false;
        GameOver(nullptr);
    } else {
        // Pickups that reach the line vanish without consequence.
        for (const yb::RefPtr<yb::Node>& pickup : m_settled.sunkPickups()) {
            if (pickup->getParent() == m_board) {
                m_board->removeChild(pickup.get(), true);
            }
        }
    }
    if (m_playing && !m_settledStored) {
        storeSettledGame(resumableAngle());
    }
    if (SDKManager::isHaveVideo && opensDialogs()) {
        yb::log("getHasGoldenBrick!!!!%d", m_hasGoldenBrick);
        OpenBonusLayer();
    }
}

void GameScene::GameOver(yb::Node*)
{
    m_ready = false;
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setInt(keys::isOver, 1);
    store.setInt(keys::topPoint, m_topPoint);
    // No restart fires this game's volleys again: what they took is the
    // player's now, and what the balls still flying take is stored as taken.
    m_volleyResumable = false;
    commitWithCoins(takeUnstoredCoins());
    // A volley fired before the test may still fly, sped up: the dialogs
    // and their timers run at 1.
    m_volleyControls->turnEnded();
    if (m_observer) {
        m_observer->gameLost(m_steps);
    }
    // One revival a game, and only while a video can pay for it.
    if (!opensDialogs()) {
        // A recording that plays says itself whether the game goes on.
    } else if (store.getInt(keys::connect, 0) <= 0 && SDKManager::isHaveVideo) {
        ShowEndLayer();
    } else {
        ShowOverLayer();
    }
    recallEffects(m_coinEffects);
}

void GameScene::ShowOverLayer()
{
    m_pauseMenu->setEnabled(false);
    OverLayer* dialog = OverLayer::create(m_stage);
    if (dialog == nullptr) {
        return;
    }
    m_overDialog = dialog;
    addDialog(dialog);
}

void GameScene::ShowEndLayer()
{
    m_pauseMenu->setEnabled(false);
    if (EndLayer* dialog = EndLayer::create(m_stage)) {
        addDialog(dialog);
    }
}

void GameScene::OpenBonusLayer()
{
    const int isOver = yb::SettingsStore::current().getInt(keys::isOver, 0);
    // One offer at a time: a volley fired before the test that opened it
    // can break another golden brick, and its own test comes while the
    // first offer still waits for its video.
    if (m_hasGoldenBrick != 1 || isOver > 0 || showsBonusOffer()) {
        return;
    }
    yb::log("OpenBonusLayer!!!!");
    recallEffects(m_coinEffects);
    ShowBonusLayer();
}

void GameScene::ShowBonusLayer()
{
    if (BonusLayer* dialog = BonusLayer::create()) {
        addDialog(dialog);
    }
}

void GameScene::addDialog(yb::Node* dialog)
{
    dialog->setPosition(0, 0);
    addChild(dialog, dialogZ);
}

bool GameScene::showsBonusOffer() const
{
    const std::vector<yb::Node*>& children = getChildren();
    return std::any_of(children.begin(), children.end(),
        [](const yb::Node* child) { return dynamic_cast<const BonusLayer*>(child) != nullptr; });
}

bool GameScene::hasDialog() const
{
    const std::vector<yb::Node*>& children = getChildren();
    return !children.empty() && children.back()->getLocalZOrder() >= dialogZ;
}

void GameScene::ContinueGame()
{
    if (m_observer) {
        m_observer->revived(m_steps);
    }
    // Committed with the cleared board below, together with the revival's
    // "connect": a revival lands whole or not at all.
    yb::SettingsStore::current().setInt(keys::isOver, 0);
    m_pauseMenu->setEnabled(true);
    if (m_overDialog != nullptr) {
        m_overDialog->removeFromParent(true);
        m_overDialog = nullptr;
    }
    m_playing = true;
    clearLowestRows();
    SaveBricksToDB();
    // A game lost while its volley was still in flight has a turn to end:
    // at once when its balls have come down meanwhile, else at the last
    // landing. Aiming before that would leave balls flying that no turn counts.
    if (!m_volleyOpen) {
        m_ready = true;
    } else if (m_returnedBalls == m_ballCount) {
        endTurn();
    }
}

void GameScene::clearLowestRows()
{
    const float rowsTop = floorLine() + cellPitch() * clearedRows;
    // Taken first: each explodes once and leaves the board.
    std::vector<yb::RefPtr<yb::Node>> cleared;
    for (yb::Node* child : m_board->getChildren()) {
        const yb::PhysicsBody* body = child->getPhysicsBody();
        const float bodyY = body != nullptr ? body->getPosition().y : child->getPositionY();
        if (child->getTag() >= firstBrickTag && child->getPositionY() < clearedRowsTop && bodyY < rowsTop) {
            cleared.emplace_back(child);
        }
    }
    for (const yb::RefPtr<yb::Node>& node : cleared) {
        if (auto* brick = dynamic_cast<Brick*>(node.get())) {
            brick->playParticle();
        } else {
            Brick::explodeAt(*m_board, node->getPosition());
            node->removeFromParent(true);
        }
    }
    if (m_volleyOpen) {
        // The board between volleys loses the same rows; with no volley in
        // flight it is the one on screen.
        m_settled.clearBelow(rowsTop);
    }
}

void GameScene::ResetGame()
{
    yb::Director& director = yb::Director::instance();
    director.resume();
    // The new game fires no volley of this one again: what they took is the player's.
    clearStoredGame(m_topPoint, takeUnstoredCoins());
    director.replaceScene(createScene());
}

yb::Node* GameScene::focusBackWidget() const
{
    return m_pauseButton;
}

void GameScene::PauseGame()
{
    yb::SoundEngine::instance().playEffect("music/button.wav", false, 1.0f, 0.0f, 1.0f);
    yb::Director& director = yb::Director::instance();
    if (!m_paused) {
        m_paused = true;
        director.pause();
        restBodies(true);
        m_pauseMenu->setEnabled(false);
        if (PauseLayer* dialog = PauseLayer::create()) {
            addDialog(dialog);
        }
        return;
    }
    m_paused = false;
    m_pauseMenu->setEnabled(true);
    director.resume();
    restBodies(false);
}

void GameScene::restBodies(bool resting)
{
    for (yb::Node* child : getChildren()) {
        if (yb::PhysicsBody* body = child->getPhysicsBody()) {
            body->setResting(resting);
        }
    }
}

void GameScene::clearGoldenBrickFlag()
{
    setGoldenBrick(0, m_countGoldenBrick);
}

void GameScene::clearGoldenBrickCount()
{
    setGoldenBrick(m_hasGoldenBrick, 0);
}

void GameScene::setGoldenBrick(int flag, int count)
{
    m_hasGoldenBrick = flag;
    m_countGoldenBrick = count;
    if (m_observer) {
        m_observer->goldenChanged(m_steps, flag, count);
    }
}
