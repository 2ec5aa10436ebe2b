#pragma once

#include "ShopDialog.h"

namespace yb {
class Button;
class ScrollView;
} // namespace yb

/// The coin shop: a list with one free-coins entry that plays a rewarded
/// video and pays 20 coins when it was watched to the end, under the same
/// header as the skin shop (title, balance counting a unit a frame, close).
/// Its coin count stays the balance the shop was made with.
class CoinShop : public ShopDialog {
public:
    /// Owned by the frame's pool; null if its creation step fails.
    [[nodiscard]] static CoinShop* create();

    // State, for the tests ------------------------------------------------
    /// Non-owning; descendants of the shop.
    [[nodiscard]] yb::ScrollView* getList() const { return m_list; }
    /// The focus starts on the free coins.
    [[nodiscard]] yb::Node* initialFocus() const override;

    [[nodiscard]] yb::Button* getFreeCoinsEntry() const { return m_freeCoins; }

protected:
    friend class yb::Node;
    CoinShop() = default;
    ~CoinShop() override;
    bool init() override;

private:
    void addList();
    /// The free-coins entry was tapped.
    void itemFree();

    yb::ScrollView* m_list = nullptr;
    yb::Button* m_freeCoins = nullptr;
};
