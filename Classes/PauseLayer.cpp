#include "PauseLayer.h"

#include "GameScene.h"
#include "MainScene.h"
#include "MenuWidgets.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/MenuItemImage.h"

PauseLayer* PauseLayer::create()
{
    return createWith<PauseLayer>();
}

bool PauseLayer::init()
{
    if (!InGameDialog::init()) {
        return false;
    }
    const float w = m_visibleSize.width;
    const float h = m_visibleSize.height;
    addCover(230);

    m_title = menus::fileSprite("ui/pauselogo.png");
    m_title->setPosition(w / 2, partOf(0.7, h));
    addChild(m_title, 0);

    m_continueItem = yb::MenuItemImage::create(
        "ui/p_continue.png", "ui/p_continue_pressed.png", [this](yb::Ref*) { continueGame(); });
    m_continueItem->setPosition(w / 2, partOf(0.55, h));
    m_replayItem
        = yb::MenuItemImage::create("ui/p_replay.png", "ui/p_replay_pressed.png", [this](yb::Ref*) { onRestart(); });
    m_replayItem->setPosition(w / 2, partOf(0.45, h));
    m_menuItem = yb::MenuItemImage::create("ui/p_menu.png", "ui/p_menu_pressed.png", [this](yb::Ref*) { onHome(); });
    m_menuItem->setPosition(w / 2, partOf(0.35, h));
    addMenu({ m_continueItem, m_replayItem, m_menuItem }, 2);
    return true;
}

void PauseLayer::continueGame()
{
    menus::playClick();
    if (GameScene* game = parentGame()) {
        // PauseGame() is a toggle, called here to undo the pause. It runs before
        // removeFromParent(), while the dialog is still attached to the game.
        game->PauseGame();
    }
    removeFromParent();
}

void PauseLayer::onRestart()
{
    menus::playClick();
    if (GameScene* game = parentGame()) {
        game->ResetGame();
    }
    removeFromParent();
}

void PauseLayer::onHome()
{
    yb::Director& director = yb::Director::instance();
    // The director outlives this scene, so without this call the menu would start on a director
    // that is still paused.
    director.resume();
    menus::playClick();
    // The dialog goes with the game scene it replaces.
    if (yb::Scene* menu = MainScene::createScene()) {
        director.replaceScene(menu);
    }
}

yb::Node* PauseLayer::focusBackWidget() const
{
    return m_continueItem;
}
