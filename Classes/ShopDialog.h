#pragma once

#include "CoinCounter.h"
#include "Dialog.h"
#include "MenuWidgets.h"
#include "base/Geometry.h"
#include "base/RefPtr.h"

#include <functional>
#include <memory>
#include <string>

namespace yb {
class BitmapLabel;
class CustomListener;
} // namespace yb

/// What the skin shop and the coin shop share: the header (title, balance,
/// close), the balance counting a unit a frame towards the stored coins on
/// every coin change, a video asked for on entering, and the rewarded video
/// that pays for coins.
class ShopDialog : public Dialog {
public:
    /// The coins a watched video pays.
    static constexpr int videoReward = 20;

    /// Starts the coin label counting towards `n`.
    void updateCoinLabel(int n);

    /// The back key closes the shop.
    [[nodiscard]] yb::Node* focusBackWidget() const override;

    // State, for the tests ------------------------------------------------
    /// The balance the shop works with.
    [[nodiscard]] int getCoinCount() const { return m_coinCount; }
    /// Non-owning; a descendant of the shop.
    [[nodiscard]] yb::BitmapLabel* getCoinLabel() const { return m_header.coinLabel; }
    /// The header's nodes (non-owning; descendants of the shop).
    [[nodiscard]] const menus::ShopHeader& getHeader() const { return m_header; }

    void onEnter() override;
    void onExit() override;
    /// Advances the coin label's count.
    void update(float dt) override;

protected:
    ShopDialog();
    ~ShopDialog() override;
    /// The dialog, the layout's measures and the stored balance.
    bool init() override;
    /// Adds the header titled `title`, its coin label showing the balance.
    void addHeader(const std::string& title);
    /// Plays a rewarded video that pays videoReward coins; `paid` (may be
    /// empty) runs right after the payment, even when the shop has closed.
    void playVideoForCoins(std::function<void()> paid);
    /// A coin change arrived; `stored` is the balance now stored. The label
    /// counts towards it.
    virtual void coinsChanged(int stored);

    int m_coinCount = 0;
    float m_layoutScale = 1.0f;
    yb::Size m_visibleSize;

private:
    menus::ShopHeader m_header;
    CoinCounter m_counter;
    yb::RefPtr<yb::CustomListener> m_coinListener;
    /// A video answer that arrives after the shop is gone finds this expired.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
