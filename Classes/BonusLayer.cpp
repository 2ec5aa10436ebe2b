#include "BonusLayer.h"

#include "GameScene.h"
#include "MainScene.h"
#include "MenuWidgets.h"
#include "SDKManager.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "render/Sprite.h"
#include "ui/MenuItemImage.h"

namespace actions = yb::actions;

namespace {

constexpr int bonusWatchedEvent = 16;
constexpr int bonusMissedEvent = 17;

} // namespace

BonusLayer* BonusLayer::create()
{
    return createWith<BonusLayer>();
}

bool BonusLayer::init()
{
    if (!InGameDialog::init()) {
        return false;
    }
    addCover(230);
    addPictures();
    addButtons();
    return true;
}

void BonusLayer::addPictures()
{
    const float w = m_visibleSize.width;
    const float h = m_visibleSize.height;
    yb::Sprite* rays = menus::fileSprite("ui/getcoins_sunshine.png");
    rays->setPosition(w / 2, partOf(0.7, h));
    addChild(rays, 0);
    rays->runAction(actions::repeatForever(actions::rotateBy(3, 360)));

    yb::Sprite* coins = menus::fileSprite("ui/getcoins_coins.png");
    coins->setPosition(w / 2, partOf(0.7, h));
    addChild(coins, 0);

    // "+10" whatever the golden-brick count: that is what the video pays.
    m_amount = menus::frameSprite("10coins.png");
    m_amount->setPosition(w / 2, partOf(0.58, h));
    addChild(m_amount, 0);
}

void BonusLayer::addButtons()
{
    const float w = m_visibleSize.width;
    const float h = m_visibleSize.height;
    m_coinsItem = yb::MenuItemImage::create(
        "ui/btn_getcoins.png", "ui/btn_getcoins_pressed.png", [this](yb::Ref*) { continueGame(); });
    m_coinsItem->setPosition(w / 2, partOf(0.35, h));
    constexpr float beat = 0.6f;
    m_coinsItem->runAction(actions::repeatForever(actions::sequence({ actions::scaleTo(beat, 1.1f),
        actions::scaleTo(beat, 1.0f), actions::scaleTo(beat, 0.9f), actions::scaleTo(beat, 1.0f) })));

    m_closeItem = yb::MenuItemImage::create(
        "ui/btn_getcoins_close.png", "ui/btn_getcoins_close.png", [this](yb::Ref*) { onRestart(); });
    m_closeItem->setPosition(partOf(0.8, w), partOf(0.85, h));
    addMenu({ m_coinsItem, m_closeItem }, 2);
}

void BonusLayer::onEnter()
{
    InGameDialog::onEnter();
    logGoldenCount();
}

void BonusLayer::logGoldenCount() const
{
    const GameScene* game = parentGame();
    yb::log("countGoldenbrick is now :%d", game ? game->getcountGoldenBrick() : 0);
}

void BonusLayer::continueGame()
{
    yb::log("BonusLayer::continueGame()");
    // Dead at the first tap, so a second one cannot start another video.
    m_coinsItem->setEnabled(false);
    m_closeItem->setEnabled(false);
    menus::playClick();
    SDKManager::PlayVid([this, shown = shownCheck()](int result) {
        // The offer may have gone with its game meanwhile: the player still
        // earned the coins, but nothing of the offer is touched.
        const bool onStage = shown();
        if (onStage) {
            logGoldenCount();
        }
        settleVideo(result);
        if (onStage) {
            close();
        }
    });
    if (GameScene* game = parentGame()) {
        game->clearGoldenBrickFlag();
    }
}

void BonusLayer::settleVideo(int result)
{
    if (result == 1) {
        MainScene::setCoinNumberAdd(videoReward);
        SDKManager::SetEvent(bonusWatchedEvent, "");
        SDKManager::VidRequest();
        return;
    }
    SDKManager::SetEvent(bonusMissedEvent, "");
    yb::log("failed to finish vid");
}

void BonusLayer::close()
{
    if (GameScene* game = parentGame()) {
        game->clearGoldenBrickCount();
    }
    removeFromParent();
}

void BonusLayer::onRestart()
{
    yb::log("BonusLayer::onRestart()");
    menus::playClick();
    if (GameScene* game = parentGame()) {
        game->clearGoldenBrickFlag();
    }
    close();
}

yb::Node* BonusLayer::focusBackWidget() const
{
    return m_closeItem;
}
