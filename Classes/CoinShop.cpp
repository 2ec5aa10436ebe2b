#include "CoinShop.h"

#include "GameApp.h"
#include "LFStrings.h"
#include "MenuWidgets.h"
#include "SDKManager.h"
#include "base/Log.h"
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
    if (!ShopDialog::init()) {
        return false;
    }
    yb::log("init CoinShop coinNum is %d", m_coinCount);
    addHeader(LFStrings::getValue("TEXT_LANGUAGE_008"));
    addList();
    return true;
}

void CoinShop::addList()
{
    const float s = m_layoutScale;
    m_list = yb::ScrollView::create();
    // The entry fills the list's width on the design screen; a narrower
    // screen shows it whole, smaller.
    menus::fitList(*m_list, m_visibleSize.width - 60 * s, GameApp::designWidth - 60 * s, 1790 * s);
    const yb::Size size = m_list->getContentSize();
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
    playVideoForCoins([] { SDKManager::SetEvent(videoCoinsEvent, ""); });
}

yb::Node* CoinShop::initialFocus() const
{
    return m_freeCoins;
}
