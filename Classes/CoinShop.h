#pragma once

#include "CoinCounter.h"
#include "Dialog.h"
#include "base/RefPtr.h"

#include <memory>

namespace yb {
class BitmapLabel;
class Button;
class CustomListener;
class ScrollView;
class Sprite;
} // namespace yb

/// The coin shop: a list with one free-coins entry that plays a rewarded
/// video and pays 20 coins when it was watched to the end, under the same
/// header as the skin shop (title, balance counting a unit a frame, close).
class CoinShop : public Dialog {
public:
    /// The coins a watched video pays.
    static constexpr int videoReward = 20;

    /// Owned by the frame's pool; null if its creation step fails.
    [[nodiscard]] static CoinShop* create();

    /// Starts the coin label counting towards `n`.
    void updateCoinLabel(int n);

    // State, for the tests ------------------------------------------------
    /// The balance when the shop was made.
    [[nodiscard]] int getCoinCount() const { return m_coinCount; }
    /// Non-owning; descendants of the shop.
    [[nodiscard]] yb::BitmapLabel* getCoinLabel() const { return m_coinLabel; }
    [[nodiscard]] yb::ScrollView* getList() const { return m_list; }
    [[nodiscard]] yb::Button* getFreeCoinsEntry() const { return m_freeCoins; }

    void onEnter() override;
    void onExit() override;
    /// Advances the coin label's count.
    void update(float dt) override;

protected:
    friend class yb::Node;
    CoinShop() = default;
    ~CoinShop() override;
    bool init() override;

private:
    void addList();
    /// The free-coins entry was tapped.
    void itemFree();

    yb::BitmapLabel* m_titleLabel = nullptr;
    yb::BitmapLabel* m_coinLabel = nullptr;
    yb::Sprite* m_titleBar = nullptr;
    yb::ScrollView* m_list = nullptr;
    yb::Button* m_freeCoins = nullptr;
    int m_coinCount = 0;
    float m_layoutScale = 1.0f;
    CoinCounter m_counter;
    yb::Size m_visibleSize;
    yb::RefPtr<yb::CustomListener> m_coinListener;
    /// A video answer that arrives after the shop is gone finds this expired.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
