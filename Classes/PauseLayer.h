#pragma once

#include "InGameDialog.h"

namespace yb {
class MenuItemImage;
class Sprite;
} // namespace yb

/// The dialog shown while a game is paused: a dark cover, the pause title
/// and three stacked buttons (continue, replay, main menu). The game's pause
/// toggle opens it with the scene driver already paused; touches still work.
class PauseLayer : public InGameDialog {
public:
    /// Owned by the frame's pool; null if its creation step fails.
    [[nodiscard]] static PauseLayer* create();

    /// Continue: the game's pause toggle resumes the game, then the dialog goes.
    void continueGame();
    /// Replay: a new game from scratch (the best score is kept).
    void onRestart();
    /// Main menu: the scene driver runs again and the menu replaces the game.
    void onHome();

    /// The back key continues the game.
    [[nodiscard]] yb::Node* focusBackWidget() const override;

    // State, for the tests ------------------------------------------------
    /// Non-owning; children of the dialog's menu (the title: of the dialog).
    [[nodiscard]] yb::Sprite* getTitle() const { return m_title; }
    [[nodiscard]] yb::MenuItemImage* getContinueItem() const { return m_continueItem; }
    [[nodiscard]] yb::MenuItemImage* getReplayItem() const { return m_replayItem; }
    [[nodiscard]] yb::MenuItemImage* getMenuItem() const { return m_menuItem; }

protected:
    friend class yb::Node;
    PauseLayer() = default;
    bool init() override;

private:
    yb::Sprite* m_title = nullptr;
    yb::MenuItemImage* m_continueItem = nullptr;
    yb::MenuItemImage* m_replayItem = nullptr;
    yb::MenuItemImage* m_menuItem = nullptr;
};
