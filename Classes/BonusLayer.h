#pragma once

#include "InGameDialog.h"

namespace yb {
class MenuItemImage;
class Sprite;
} // namespace yb

/// The coin bonus offer after a golden brick was broken: watching a rewarded
/// video pays 10 coins, or the player closes the offer and plays on. On
/// every way out the game's golden-brick flag and count end at 0. The game
/// is not paused; the offer swallows every touch while it is shown.
class BonusLayer : public InGameDialog {
public:
    /// The coins a watched video pays.
    static constexpr int videoReward = 10;

    /// Owned by the frame's pool; null if its creation step fails.
    [[nodiscard]] static BonusLayer* create();

    /// Get-coins button: both buttons go dead and the video plays.
    void continueGame();
    /// Close button: the offer goes without coins.
    void onRestart();

    void onEnter() override;

    // State, for the tests ------------------------------------------------
    /// Non-owning; children of the offer (the items: of its menu).
    [[nodiscard]] yb::Sprite* getAmountSprite() const { return m_amount; }
    [[nodiscard]] yb::MenuItemImage* getCoinsItem() const { return m_coinsItem; }
    /// The back key closes the offer.
    [[nodiscard]] yb::Node* focusBackWidget() const override;

    [[nodiscard]] yb::MenuItemImage* getCloseItem() const { return m_closeItem; }

protected:
    friend class yb::Node;
    BonusLayer() = default;
    bool init() override;

private:
    void addPictures();
    void addButtons();
    /// Pays for a video watched to the end (`result` 1), or records that it was not.
    static void settleVideo(int result);
    /// The game's golden-brick count back to 0, and the offer goes.
    void close();
    /// Logs the game's golden-brick count.
    void logGoldenCount() const;

    yb::Sprite* m_amount = nullptr;
    yb::MenuItemImage* m_coinsItem = nullptr;
    yb::MenuItemImage* m_closeItem = nullptr;
};
