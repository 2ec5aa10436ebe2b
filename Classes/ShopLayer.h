#pragma once

#include "ShopDialog.h"

#include <optional>
#include <string>
#include <vector>

namespace yb {
class Button;
class ScrollView;
} // namespace yb

/// The ball-skin shop: a scrolling grid of 21 skin cells from the catalogue
/// "BallSkins.json", the coin balance and a button that plays a rewarded
/// video for 20 coins. Tapping an owned skin selects it; tapping a locked
/// one buys it when the balance covers its price and otherwise opens the
/// coin shop. The selection is stored under "selectedSkin", which the game
/// scene reads for its ball picture.
///
/// A cell is a button tagged with its skin number n; an owned cell holds
/// the skin picture (tag n), a locked one the lock (n + 50), the coin icon
/// (n + 100) and the price label (150 + n). A catalogue that is not a JSON
/// array of objects with a text "price" leaves the cells of the locked skins
/// it lacks empty, with a log line; an owned skin needs no price and shows.
/// Only an owned skin is selected when the shop opens, and no purchase takes
/// the stored balance below zero.
class ShopLayer : public ShopDialog {
public:
    static constexpr int cellCount = 21;
    static constexpr int gridColumns = 3;
    static constexpr int gridRows = 7;
    static constexpr int lockTagOffset = 50;
    static constexpr int coinTagOffset = 100;
    static constexpr int priceTagBase = 150;

    /// Owned by the frame's pool; null if its creation step fails.
    [[nodiscard]] static ShopLayer* create();

    /// The price texts of the first 21 skins from the catalogue text `json`,
    /// by skin number − 1; nothing for a skin the catalogue lacks or
    /// describes without a text "price". Logs what it cannot use.
    [[nodiscard]] static std::vector<std::optional<std::string>> readCatalogue(const std::string& json);

    /// The handler of a cell (non-owning; null does nothing): buys, selects,
    /// or opens the coin shop.
    virtual void selectItem(yb::Button* cell);
    /// Opens the coin shop over this shop.
    virtual void enterCoinShop();

    /// Stores `n` as the selected skin and flushes, unless it is stored already.
    void updateBallSkin(int n);
    /// The purchase effect: the click and a burst over the cell's skin picture.
    void playParticleEffect(yb::Button* cell);

    // State, for the tests ------------------------------------------------
    /// The cell of skin n (1 … 21), or null. Non-owning.
    [[nodiscard]] yb::Button* getCell(int n) const;
    /// The cell that shows the selected look, or null. Non-owning.
    /// The focus starts on the selected skin.
    [[nodiscard]] yb::Node* initialFocus() const override;

    [[nodiscard]] yb::Button* getSelectedCell() const { return m_selectedCell; }
    [[nodiscard]] int getSelectedSkin() const { return m_selectedSkin; }
    [[nodiscard]] int getOwnedCount() const { return m_ownedCount; }
    /// Non-owning; descendants of the shop.
    [[nodiscard]] yb::ScrollView* getGrid() const { return m_grid; }
    [[nodiscard]] yb::Button* getVideoButton() const { return m_videoButton; }

protected:
    friend class yb::Node;
    ShopLayer() = default;
    ~ShopLayer() override;
    bool init() override;
    /// The balance follows the stored one, so that a purchase sees what a video paid.
    void coinsChanged(int stored) override;

private:
    void addVideoButton();
    void addGrid(const std::vector<std::optional<std::string>>& prices);
    /// The cell of skin `n` with its pictures; `price` is null for an empty cell.
    yb::Button* makeCell(int n, const std::string* price);
    void addLockedLook(yb::Button& cell, int n, const std::string& price);
    void addSkinPicture(yb::Button& cell, int n);
    /// Every cell back to the normal look.
    void resetCells();
    /// `cell` shows the selected look and becomes the selected cell.
    void markSelected(yb::Button& cell);
    /// Grants the cell's skin (stored under `key`), chooses it and takes its
    /// price, all in one flush group.
    void buy(yb::Button& cell, int price, const std::string& key);
    void playVideo();

    yb::Button* m_selectedCell = nullptr;
    yb::ScrollView* m_grid = nullptr;
    yb::Button* m_videoButton = nullptr;
    int m_selectedSkin = 0;
    /// Owned skins other than skin 1.
    int m_ownedCount = 0;
};
