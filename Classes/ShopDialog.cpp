#include "ShopDialog.h"

#include "MainScene.h"
#include "MenuWidgets.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "base/Log.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "settings/SettingsStore.h"
#include "text/BitmapLabel.h"
#include "ui/Button.h"

namespace {

int storedCoins()
{
    return yb::SettingsStore::current().getInt(keys::coinNum, 0);
}

} // namespace

ShopDialog::ShopDialog() = default;
ShopDialog::~ShopDialog() = default;

bool ShopDialog::init()
{
    if (!Dialog::init()) {
        return false;
    }
    m_layoutScale = 1.0f;
    m_visibleSize = yb::Director::instance().getVisibleSize();
    m_coinCount = storedCoins();
    return true;
}

void ShopDialog::addHeader(const std::string& title)
{
    m_header = menus::addShopHeader(*this, title, m_coinCount, m_visibleSize, m_layoutScale);
    m_counter.reset(m_coinCount);
}

void ShopDialog::playVideoForCoins(std::function<void()> paid)
{
    menus::playRewardVideo([this, alive = std::weak_ptr<int>(m_alive), paid = std::move(paid)] {
        // The player watched it: the coins are due even when the shop has closed meanwhile.
        MainScene::setCoinNumberAdd(videoReward);
        if (paid) {
            paid();
        }
        // `this` may be gone by now, so the member is read only while m_alive still exists.
        const int coins = alive.expired() ? storedCoins() : m_coinCount;
        yb::log("Successfully finish vid, coinNumber is now %d", coins);
    });
}

void ShopDialog::updateCoinLabel(int n)
{
    m_counter.countTowards(n, *m_header.coinLabel);
}

void ShopDialog::coinsChanged(int stored)
{
    updateCoinLabel(stored);
}

void ShopDialog::onEnter()
{
    Dialog::onEnter();
    SDKManager::VidRequest();
    scheduleUpdate();
    m_coinListener = menus::listenForCoinChange([this] { coinsChanged(storedCoins()); });
}

void ShopDialog::onExit()
{
    // The listener's callback holds `this`, so it must not stay registered after the exit.
    menus::stopListening(m_coinListener);
    unscheduleUpdate();
    Dialog::onExit();
}

void ShopDialog::update(float)
{
    m_counter.advance(*m_header.coinLabel);
}

yb::Node* ShopDialog::focusBackWidget() const
{
    return m_header.closeButton;
}
