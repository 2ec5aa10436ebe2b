#include "CoinShop.h"

#include "LFStrings.h"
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
#include "ui/ScrollView.h"

namespace {

constexpr int videoCoinsEvent = 13;
/// The free-coins entry's distance from the list's top edge.
constexpr float entryTopGap = 30;

} // namespace

CoinShop* CoinShop::create()
{
    return createWith<CoinShop>();
}

CoinShop::~CoinShop() = default;

bool CoinShop::init()
{
    if (!Dialog::init()) {
        return false;
    }
    m_layoutScale = 1.0f;
    m_visibleSize = yb::Director::instance().getVisibleSize();

    m_coinCount = yb::SettingsStore::current().getInt(keys::coinNum, 0);
    yb::log("init CoinShop coinNum is %d", m_coinCount);
    const menus::ShopHeader header = menus::addShopHeader(
        *this, LFStrings::getValue("TEXT_LANGUAGE_008"), m_coinCount, m_visibleSize, m_layoutScale);
    m_titleBar = header.titleBar;
    m_titleLabel = header.titleLabel;
    m_coinLabel = header.coinLabel;
    addList();
    m_counter.reset(m_coinCount);
    return true;
}

void CoinShop::addList()
{
    const float s = m_layoutScale;
    const yb::Size size(m_visibleSize.width - 60 * s, 1790 * s);
    m_list = yb::ScrollView::create();
    m_list->setContentSize(size);
    m_list->setInnerContainerSize(size);
    m_list->setAnchorPoint(yb::Vec2(0.5f, 0));
    m_list->setBounceEnabled(true);
    m_list->jumpToTop();
    m_list->setPosition(m_visibleSize.width / 2, 200 * s);
    addChild(m_list, 0);

    // The list's only entry, at its top.
    m_freeCoins = menus::frameButton("2coins.png", "2coins_pressed.png");
    m_freeCoins->setAnchorPoint(yb::Vec2(0, 0.5f));
    m_freeCoins->setPosition(0, size.height - entryTopGap * s - m_freeCoins->getContentSize().height / 2);
    menus::onTouchEnded(*m_freeCoins, [this] { itemFree(); });
    m_list->addChild(m_freeCoins);
}

void CoinShop::itemFree()
{
    yb::log("itemFree!");
    menus::playRewardVideo([this, alive = std::weak_ptr<int>(m_alive)] {
        // The player watched it: the coins are due even when the shop has closed meanwhile.
        MainScene::setCoinNumberAdd(videoReward);
        SDKManager::SetEvent(videoCoinsEvent, "");
        const int coins = alive.expired() ? yb::SettingsStore::current().getInt(keys::coinNum, 0) : m_coinCount;
        yb::log("Successfully finish vid, coinNumber is now %d", coins);
    });
}

void CoinShop::updateCoinLabel(int n)
{
    m_counter.countTowards(n, *m_coinLabel);
}

void CoinShop::onEnter()
{
    Dialog::onEnter();
    SDKManager::VidRequest();
    scheduleUpdate();
    // The coin count stays the balance the shop was made with.
    m_coinListener = menus::listenForCoinChange(
        [this] { updateCoinLabel(yb::SettingsStore::current().getInt(keys::coinNum, 0)); });
}

void CoinShop::onExit()
{
    menus::stopListening(m_coinListener);
    unscheduleUpdate();
    Dialog::onExit();
}

void CoinShop::update(float)
{
    m_counter.advance(*m_coinLabel);
}
