#include "ShopLayer.h"

#include "CoinShop.h"
#include "GameApp.h"
#include "LFStrings.h"
#include "MainScene.h"
#include "MenuWidgets.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "base/Log.h"
#include "files/FileLookup.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "settings/SettingsStore.h"
#include "text/BitmapLabel.h"
#include "ui/Button.h"
#include "ui/ParticleSystem.h"
#include "ui/ScrollView.h"

#include <rapidjson/document.h>

namespace {

constexpr const char* catalogueFile = "BallSkins.json";
constexpr const char* normalCell = "bs_ballsbc_normal.png";
constexpr const char* selectedCell = "bs_ballsbc_selected.png";
// dialogZ and headerZ order the shop's own children, so the coin shop covers the header; effectZ
// orders the children of a single cell.
constexpr int dialogZ = 100;
constexpr int headerZ = 11;
constexpr int effectZ = 99;
constexpr float cellGap = 30;
// Event 12 carries the number of the skin just bought, event 11 the count of owned skins after it.
constexpr int boughtSkinEvent = 12;
constexpr int ownedSkinsEvent = 11;

// Skin 7 gives "isUnlocked_7". Purchases are stored under this text, so changing its form would
// lock skins that players already own.
std::string unlockKey(int n)
{
    return std::string(keys::isUnlockedPrefix) + std::to_string(n);
}

std::string skinPicture(int n)
{
    return "ballskin_" + std::to_string(n) + ".png";
}

/// Skin 1 is always owned; another is once its purchase was stored.
bool isSkinOwned(int n)
{
    return n == keys::defaultSkin || yb::SettingsStore::current().getBool(unlockKey(n), false);
}

/// The text "price" of a catalogue element, if it is an object that has one.
std::optional<std::string> priceOf(const rapidjson::Value& element)
{
    if (!element.IsObject()) {
        return std::nullopt;
    }
    const auto price = element.FindMember("price");
    // A price must be text: {"price": "300"} is accepted, {"price": 300} counts as missing.
    if (price == element.MemberEnd() || !price->value.IsString()) {
        return std::nullopt;
    }
    return std::string(price->value.GetString(), price->value.GetStringLength());
}

} // namespace

ShopLayer* ShopLayer::create()
{
    return createWith<ShopLayer>();
}

ShopLayer::~ShopLayer() = default;

std::vector<std::optional<std::string>> ShopLayer::readCatalogue(const std::string& json)
{
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (document.HasParseError()) {
        yb::log("Parsing to document failed");
    }
    const bool isArray = !document.HasParseError() && document.IsArray();
    const int size = isArray ? static_cast<int>(document.Size()) : 0;
    yb::log("wtf size %d", size);

    std::vector<std::optional<std::string>> prices(cellCount);
    if (!isArray) {
        yb::logTagged("shop", "%s is no JSON array of skins: every cell but the first stays empty", catalogueFile);
        return prices;
    }
    if (size < cellCount) {
        yb::logTagged("shop", "%s lists %d skins of %d: the cells beyond stay empty unless owned", catalogueFile, size,
            cellCount);
    }
    for (int n = 1; n <= std::min(size, cellCount); ++n) {
        prices[n - 1] = priceOf(document[static_cast<rapidjson::SizeType>(n - 1)]);
        if (!prices[n - 1]) {
            yb::logTagged("shop", "%s: skin %d has no text \"price\": its cell stays empty unless the skin is owned",
                catalogueFile, n);
        }
    }
    return prices;
}

bool ShopLayer::init()
{
    if (!ShopDialog::init()) {
        return false;
    }
    m_ownedCount = 0;
    const std::string json = yb::FileLookup::instance().readText(catalogueFile);
    yb::log("%s", json.c_str());
    const std::vector<std::optional<std::string>> prices = readCatalogue(json);

    yb::log("init shoplayer coinNum is %d", m_coinCount);
    addHeader(LFStrings::getValue("TEXT_LANGUAGE_007"));
    addVideoButton();
    addGrid(prices);

    const int selected = yb::SettingsStore::current().getInt(keys::selectedSkin, keys::defaultSkin);
    yb::log("selected skin is  %d", selected);
    // Selecting a locked skin would buy it, and a stored choice is no order to
    // buy: a locked one gives way to skin 1.
    selectItem(getCell(isSkinOwned(selected) ? selected : keys::defaultSkin));
    yb::log("totalOwn %d", m_ownedCount);
    return true;
}

void ShopLayer::addVideoButton()
{
    const float s = m_layoutScale;
    m_videoButton = menus::frameButton("bs_watchads.png", "bs_watchads_pressed.png");
    m_videoButton->setAnchorPoint(yb::Vec2(0.5f, 0.5f));
    m_videoButton->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2 + 600 * s);
    menus::onTouchEnded(*m_videoButton, [this] { playVideo(); });
    addChild(m_videoButton, headerZ);
}

void ShopLayer::addGrid(const std::vector<std::optional<std::string>>& prices)
{
    const float s = m_layoutScale;
    m_grid = yb::ScrollView::create();
    // The three columns fill the grid's width on the design screen; a
    // narrower screen shows them all, smaller.
    menus::fitList(*m_grid, m_visibleSize.width - 60 * s, GameApp::designWidth - 60 * s, 1250);
    m_grid->setInnerContainerSize(yb::Size(m_grid->getContentSize().width, gridRows * 387));
    m_grid->setAnchorPoint(yb::Vec2(0.5f, 1));
    m_grid->setBounceEnabled(true);
    m_grid->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2 + 300 * s);
    addChild(m_grid, 0);

    // Row 0 is the bottom row of the container: skins 19, 20, 21; the top row holds 1, 2, 3.
    for (int i = 0; i < gridRows; ++i) {
        for (int j = 0; j < gridColumns; ++j) {
            const int n = 19 - 3 * i + j;
            const std::optional<std::string>& price = prices[static_cast<std::size_t>(n - 1)];
            yb::Button* cell = makeCell(n, price ? &*price : nullptr);
            const yb::Size box = cell->getContentSize();
            cell->setAnchorPoint(yb::Vec2(0, 0));
            m_grid->addChild(cell);
            cell->setPosition(j * (box.width + cellGap) + cellGap, i * (box.height + cellGap) + cellGap);
            menus::onTouchEnded(*cell, [this, cell] { selectItem(cell); });
        }
    }
}

yb::Button* ShopLayer::makeCell(int n, const std::string* price)
{
    yb::Button* cell = yb::Button::create(normalCell, normalCell, normalCell, yb::ImageSource::SpriteFrame);
    cell->setTag(n);
    if (n == keys::defaultSkin) {
        addSkinPicture(*cell, n);
        return cell;
    }
    yb::log("tmptmptmp11 is %s", unlockKey(n).c_str());
    // Only a locked skin needs its price: one the player owns shows whatever the catalogue says.
    if (isSkinOwned(n)) {
        yb::log("getBoolForKey is true");
        yb::log("unlockedBallImg is %s", skinPicture(n).c_str());
        addSkinPicture(*cell, n);
        ++m_ownedCount;
    } else if (price != nullptr) {
        addLockedLook(*cell, n, *price);
    }
    return cell;
}

void ShopLayer::addSkinPicture(yb::Button& cell, int n)
{
    const yb::Size box = cell.getContentSize();
    yb::Sprite* picture = menus::frameSprite(skinPicture(n));
    picture->setAnchorPoint(yb::Vec2(0.5f, 0.5f));
    picture->setPosition(box.width / 2, box.height / 2);
    // The picture's tag equals the cell's own, which is how playParticleEffect() finds it.
    cell.addChild(picture, 0, n);
}

void ShopLayer::addLockedLook(yb::Button& cell, int n, const std::string& price)
{
    const float s = m_layoutScale;
    const yb::Size box = cell.getContentSize();
    yb::Sprite* lock = menus::frameSprite("bs_lock.png");
    lock->setAnchorPoint(yb::Vec2(0.5f, 0.5f));
    lock->setPosition(box.width / 2, box.height / 2 + 50 * s);
    cell.addChild(lock, 0, n + lockTagOffset);

    yb::Sprite* coin = menus::frameSprite("bs_ballscoin.png");
    coin->setAnchorPoint(yb::Vec2(0.5f, 0.5f));
    coin->setPosition(box.width / 2 + 55 * s, box.height / 2 - 85 * s);
    cell.addChild(coin, 0, n + coinTagOffset);

    yb::BitmapLabel* label = yb::BitmapLabel::create(price, menus::font, yb::TextHAlignment::Center);
    label->setAnchorPoint(yb::Vec2(0.5f, 0.5f));
    label->setColor(yb::Color3B::white());
    label->setAlignment(yb::TextHAlignment::Center, yb::TextVAlignment::Center);
    label->setPosition(box.width / 2 - 55 * s, box.height / 2 - 85 * s);
    // selectItem() looks the price up under this tag, so the label is both what the player sees
    // and where the price is kept.
    cell.addChild(label, 0, priceTagBase + n);
}

yb::Button* ShopLayer::getCell(int n) const
{
    return dynamic_cast<yb::Button*>(m_grid->getInnerContainer()->getChildByTag(n));
}

void ShopLayer::selectItem(yb::Button* cell)
{
    if (cell == nullptr) {
        return;
    }
    const int n = cell->getTag();
    int price = 0;
    if (const auto* label = n > 0 ? dynamic_cast<yb::BitmapLabel*>(cell->getChildByTag(priceTagBase + n)) : nullptr) {
        yb::log("tmpPrice string is %s", label->getString().c_str());
        price = menus::leadingInt(label->getString());
        yb::log("tmpPrice is %d", price);
    }
    const std::string key = unlockKey(n);
    yb::log("tmptmptmp22 is %s", key.c_str());
    const bool owned = isSkinOwned(n);

    // The stored balance decides, never a copy that may be stale: no purchase
    // takes the balance below zero.
    m_coinCount = yb::SettingsStore::current().getInt(keys::coinNum, 0);
    if (price > 0 && m_coinCount >= price) {
        resetCells();
        if (owned) {
            markSelected(*cell);
        } else {
            buy(*cell, price, key);
        }
        m_selectedSkin = m_selectedCell->getTag();
        yb::log("buy itemTag is %d", m_selectedSkin);
        updateBallSkin(m_selectedSkin);
        return;
    }
    if (!owned) {
        enterCoinShop();
        yb::log("called CoinShopLayer!");
        return;
    }
    resetCells();
    markSelected(*cell);
    m_selectedSkin = n;
    yb::log("itemTag is %d", n);
    updateBallSkin(n);
}

void ShopLayer::buy(yb::Button& cell, int price, const std::string& key)
{
    const int n = cell.getTag();
    // The skin and the choice are written first and the debit's flush commits
    // all three together: a kill can take neither the coins without the skin
    // nor the reverse, nor bring the old ball back.
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setBool(key, true);
    store.setInt(keys::selectedSkin, n);
    MainScene::setCoinNumberMinus(price);

    cell.removeAllChildren();
    addSkinPicture(cell, n);
    markSelected(cell);
    playParticleEffect(&cell);
    yb::log("buy successfully!");
    SDKManager::SetEvent(boughtSkinEvent, std::to_string(n));
    ++m_ownedCount;
    SDKManager::SetEvent(ownedSkinsEvent, std::to_string(m_ownedCount));
}

// Runs before a cell is marked, so at most one cell shows the selected background.
void ShopLayer::resetCells()
{
    for (int n = 1; n <= cellCount; ++n) {
        if (yb::Button* cell = getCell(n)) {
            cell->loadTextures(normalCell, normalCell, normalCell, yb::ImageSource::SpriteFrame);
        }
    }
}

void ShopLayer::markSelected(yb::Button& cell)
{
    m_selectedCell = &cell;
    // Only the first of the three pictures changes, so the selected look applies to the cell's
    // normal state.
    cell.loadTextures(selectedCell, normalCell, normalCell, yb::ImageSource::SpriteFrame);
}

void ShopLayer::enterCoinShop()
{
    if (CoinShop* shop = CoinShop::create()) {
        shop->setPosition(0, 0);
        addChild(shop, dialogZ);
    }
}

void ShopLayer::updateBallSkin(int n)
{
    yb::SettingsStore& store = yb::SettingsStore::current();
    // Flushed at once, so that a kill right after the choice keeps it; a
    // purchase has stored its choice already, with the debit.
    if (store.getInt(keys::selectedSkin, keys::defaultSkin) != n) {
        store.setInt(keys::selectedSkin, n);
        static_cast<void>(store.flush());
    }
    yb::log("updateBallSkin now is  %d", store.getInt(keys::selectedSkin, keys::defaultSkin));
}

void ShopLayer::playParticleEffect(yb::Button* cell)
{
    menus::playClick();
    yb::ParticleSystem* burst = yb::ParticleSystem::create("particle_explosion.plist");
    const yb::Node* picture = cell->getChildByTag(cell->getTag());
    if (burst == nullptr || picture == nullptr) {
        return;
    }
    burst->setBlendAdditive(false);
    // The burst removes itself when it ends, so finished effects do not pile up in the cell.
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(picture->getPosition());
    cell->addChild(burst, effectZ);
}

void ShopLayer::playVideo()
{
    // Nothing needs to run after the payment: the new balance reaches the shop as a coin change.
    playVideoForCoins({});
}

void ShopLayer::coinsChanged(int stored)
{
    // Purchases are checked against this value and not against the label. After a change from 100
    // to 120, a skin at 120 can be bought while the label is still counting.
    m_coinCount = stored;
    ShopDialog::coinsChanged(stored);
}

yb::Node* ShopLayer::initialFocus() const
{
    return m_selectedCell;
}
