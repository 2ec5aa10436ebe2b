#include "EndLayer.h"

#include "GameScene.h"
#include "MenuWidgets.h"
#include "OverLayer.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "actions/Actions.h"
#include "render/ColorLayer.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "settings/SettingsStore.h"
#include "sound/SoundEngine.h"
#include "ui/MenuItemImage.h"
#include "ui/ProgressFromTo.h"
#include "ui/ProgressTimer.h"

namespace actions = yb::actions;

namespace {

constexpr int countdownZ = 3;
constexpr int revivedEvent = 14;

} // namespace

EndLayer* EndLayer::create(int score)
{
    return createWith<EndLayer>(score);
}

bool EndLayer::init()
{
    if (!InGameDialog::init()) {
        return false;
    }
    const float w = m_visibleSize.width;
    const float h = m_visibleSize.height;
    addCover(230)->setOpacity(191);
    const OverLayer::ScoreLabels labels = OverLayer::addScoreLabels(*this, m_visibleSize, m_score);
    m_bestLabel = labels.best;
    m_scoreLabel = labels.score;

    m_reviveItem = yb::MenuItemImage::create(
        "ui/btn_revive.png", "ui/btn_revive_pressed.png", [this](yb::Ref*) { ContinueGame(); });
    m_reviveItem->setPosition(w / 2, partOf(0.4, h));
    addMenu({ m_reviveItem }, 2);

    m_tick = yb::SoundEngine::instance().playEffect("music/countdown.WAV", true, 1.0f, 0.0f, 1.0f);
    addCountdown();
    return true;
}

void EndLayer::addCountdown()
{
    const float w = m_visibleSize.width;
    const float h = m_visibleSize.height;
    yb::Sprite* ringBack = menus::fileSprite("ui/countdownbg.png");
    ringBack->setPosition(w / 2, partOf(0.5, h) + 10);
    addChild(ringBack, countdownZ);

    m_countdownRing = yb::ProgressTimer::create(yb::Sprite::create("ui/countdown.png"));
    m_countdownRing->setPosition(w / 2, partOf(0.5, h));
    addChild(m_countdownRing, countdownZ);
    m_countdownRing->setType(yb::ProgressTimer::Type::Radial);
    m_countdownRing->setPercentage(100);
    m_countdownRing->setReverseDirection(true);
    m_countdownRing->runAction(actions::sequence(
        { yb::actions::progressFromTo(countdownSeconds, 100, 0), actions::call([this] { timeOut(); }) }));
}

void EndLayer::timeOut()
{
    m_reviveItem->setEnabled(false);
    m_reviveItem->setVisible(false);
    m_countdownRing->setVisible(false);
    yb::SoundEngine::instance().stopAllEffects();
    if (GameScene* game = parentGame()) {
        game->ShowOverLayer();
    }
    removeFromParent();
}

void EndLayer::ContinueGame()
{
    yb::SoundEngine::instance().stopAllEffects();
    // Removal ends the countdown, so the time-out never comes.
    removeFromParent();
    SDKManager::PlayVid(&EndLayer::onVideoPlayed);
}

void EndLayer::onVideoPlayed(int result)
{
    const bool running = yb::Director::instance().getRunningScene() != nullptr;
    if (result == 1) {
        if (running) {
            yb::SettingsStore& store = yb::SettingsStore::current();
            store.setInt(keys::connect, 1);
            yb::SoundEngine::instance().stopAllEffects();
            menus::playClick();
            if (GameScene* game = runningGame()) {
                // Its save commits "connect" with the cleared board: a kill
                // leaves the game revived or lost with its revival unused.
                game->ContinueGame();
            } else {
                store.flush();
            }
        }
        SDKManager::SetEvent(revivedEvent, "");
        SDKManager::VidRequest();
        return;
    }
    if (running) {
        yb::SoundEngine::instance().stopAllEffects();
        if (GameScene* game = runningGame()) {
            game->ShowOverLayer();
        }
    }
}

void EndLayer::onExit()
{
    yb::SoundEngine::instance().stopEffect(m_tick);
    m_tick = 0;
    InGameDialog::onExit();
}
