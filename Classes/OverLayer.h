#pragma once

#include "InGameDialog.h"

#include <string>

namespace yb {
class BitmapLabel;
class Button;
class MenuItemImage;
class Sprite;
} // namespace yb

/// The dialog that ends a game: the final score large with the best score
/// under it, replay, main-menu and share buttons, the rate prompt on top when
/// this game set a best of more than 20 and the player has not rated yet,
/// and a pulsing sister-game icon when the host has a promotion to offer.
/// Making it reports the score to the ranking server.
class OverLayer : public InGameDialog {
public:
    /// Scores above this that set or equal the best open the rate prompt.
    static constexpr int rateScoreThreshold = 20;
    /// The place the promotion is opened from, for the host.
    static constexpr int sisterGamePlace = 2;

    /// The dialog for a game that ended with `score`; owned by the frame's
    /// pool, null if its creation step fails.
    [[nodiscard]] static OverLayer* create(int score);

    /// The best-score line and the large score (non-owning; the dialog's children).
    struct ScoreLabels {
        yb::BitmapLabel* best = nullptr;
        yb::BitmapLabel* score = nullptr;
    };
    /// The best-score line (the stored best) and the large `score`, as the
    /// game-over dialog and the revive offer show them, added to `dialog`
    /// and laid out on `visible`.
    static ScoreLabels addScoreLabels(yb::Node& dialog, yb::Size visible, int score);
    /// The address of the picture a share shows; empty without a content server.
    [[nodiscard]] static std::string sharePictureAddress();

    /// Replay: a new game replaces this one.
    void startGame();
    /// Main menu: the menu replaces the game.
    void onHome();
    /// Opens the host's share flow; the dialog stays.
    void onShare();

    /// The answer to the promotion request: the icon's address brings the
    /// icon (downloaded, then shown while the dialog stands); the empty text
    /// means no promotion.
    void iconCallback(const std::string& text);

    void onEnter() override;

    // State, for the tests ------------------------------------------------
    /// Non-owning; children of the dialog (the items: of its menu). The
    /// sister-game button is null until a promotion picture arrives and
    /// again once the host closed it.
    [[nodiscard]] yb::BitmapLabel* getBestLabel() const { return m_bestLabel; }
    [[nodiscard]] yb::BitmapLabel* getScoreLabel() const { return m_scoreLabel; }
    [[nodiscard]] yb::Button* getSisterGameButton() const { return m_sisterGameButton; }
    [[nodiscard]] yb::MenuItemImage* getReplayItem() const { return m_replayItem; }
    /// The back key goes to the main menu.
    [[nodiscard]] yb::Node* focusBackWidget() const override;

    [[nodiscard]] yb::MenuItemImage* getMenuItem() const { return m_menuItem; }
    [[nodiscard]] yb::MenuItemImage* getShareItem() const { return m_shareItem; }

protected:
    friend class yb::Node;
    explicit OverLayer(int score)
        : m_score(score)
    {
    }
    bool init() override;

private:
    /// Opens the rate prompt over this dialog when this game earned it.
    void offerRating();
    void addButtons();
    /// The sister-game button with `icon` (null: nothing) on it, pulsing.
    void showSisterGameIcon(yb::Sprite* icon);
    /// The icon was tapped: the host shows the promotion.
    void onSisterGame();
    /// The host closed the promotion: the icon shrinks away.
    void closeSisterGameIcon();

    int m_score;
    yb::Button* m_sisterGameButton = nullptr;
    yb::BitmapLabel* m_bestLabel = nullptr;
    yb::BitmapLabel* m_scoreLabel = nullptr;
    yb::MenuItemImage* m_replayItem = nullptr;
    yb::MenuItemImage* m_menuItem = nullptr;
    yb::MenuItemImage* m_shareItem = nullptr;
};
