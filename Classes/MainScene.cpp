#include "MainScene.h"

#include "CoinShop.h"
#include "GameScene.h"
#include "LFStrings.h"
#include "LoadingLayer.h"
#include "MenuWidgets.h"
#include "RankLayer.h"
#include "ReplayLibrary.h"
#include "ReplayScene.h"
#include "SDKManager.h"
#include "ServerAddresses.h"
#include "SettingsKeys.h"
#include "SettingsPanel.h"
#include "ShopLayer.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "render/ColorLayer.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "settings/SettingsStore.h"
#include "sound/SoundEngine.h"
#include "text/BitmapLabel.h"
#include "ui/Button.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

namespace actions = yb::actions;
using yb::Vec2;

namespace {

constexpr const char* soundOnPicture = "ui/sound_on.png";
constexpr const char* soundOffPicture = "ui/sound_off.png";
constexpr const char* sharePicturePath = "/vantu/quibbleton/share.png";
/// The top line of the menu, below the screen's top edge.
constexpr float topOffset = 106;
/// The sound switch's scale, which the gear beside it shares.
constexpr float soundItemScale = 0.77f;
/// From the sound switch's centre to the gear's.
constexpr float settingsButtonGap = 130;
// Children stack by z: backdrop and labels 0, sound switch 2, buttons 3 by default, leaderboard
// 10, and the shops and busy indicator 100 above them all.
constexpr int dialogZ = 100;
constexpr int rankZ = 10;
constexpr int sisterGamePlace = 1;
constexpr int sisterGameClickEvent = 1;
constexpr float sisterGameScale = 0.8f;
/// The tag of the icon's pulse, so a new icon or the reset can end it.
constexpr int pulseTag = 22;

// Indexes into m_listeners, which has four slots; another enumerator needs a larger array in the
// header.
enum Listener { loginListener, coinListener, hideListener, showListener };

/// Length of the printf conversion that starts at `format[at]` ('%'):
/// flags, up to two width digits and `d` or `i`; 0 when it is no such conversion.
std::size_t intConversionLength(const std::string& format, std::size_t at)
{
    std::size_t end = at + 1;
    // strchr also finds the terminating zero of its search string, so a zero byte in the text has
    // to be ruled out separately.
    while (end < format.size() && std::strchr("-+ 0#", format[end]) != nullptr && format[end] != '\0') {
        ++end;
    }
    for (int digits = 0; digits < 2 && end < format.size() && std::isdigit(static_cast<unsigned char>(format[end]));
         ++digits) {
        ++end;
    }
    // For "%05d" the flag loop takes "0", the digit loop "5", and the "d" gives length 4. For
    // "%.2f" the "." stops both loops and the result is 0.
    return end < format.size() && (format[end] == 'd' || format[end] == 'i') ? end + 1 - at : 0;
}

/// Only a web address is fetched: the show event's payload comes from outside.
bool isPictureAddress(const std::string& text)
{
    return text.starts_with("https://") || text.starts_with("http://");
}

/// Whether `node` is one of `parent`'s children; `node` itself is not touched.
bool isChildOf(const yb::Node& parent, const yb::Node* node)
{
    const std::vector<yb::Node*>& children = parent.getChildren();
    return std::find(children.begin(), children.end(), node) != children.end();
}

} // namespace

yb::Scene* MainScene::createScene()
{
    yb::Scene* scene = yb::Scene::create();
    MainScene* menu = create();
    if (scene == nullptr || menu == nullptr) {
        return nullptr;
    }
    scene->addChild(menu, 0);
    return scene;
}

MainScene* MainScene::create()
{
    return createWith<MainScene>();
}

// m_alive dies with the menu, which expires the weak pointers held by callbacks still waiting for
// an answer.
MainScene::~MainScene() = default;

void MainScene::setCoinNumberAdd(int n)
{
    storeCoinNumber(static_cast<long long>(yb::SettingsStore::current().getInt(keys::coinNum, 0)) + n);
}

void MainScene::setCoinNumberMinus(int n)
{
    storeCoinNumber(static_cast<long long>(yb::SettingsStore::current().getInt(keys::coinNum, 0)) - n);
}

void MainScene::storeCoinNumber(long long balance)
{
    // Computed wide and held to the int range, so a balance at the limit
    // stays at the limit instead of wrapping round.
    const int stored = static_cast<int>(std::clamp<long long>(balance, INT_MIN, INT_MAX));
    // Listeners read the balance from the store instead of getting it with the event, so it must
    // be written before the event is posted.
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setInt(keys::coinNum, stored);
    store.flush();
    yb::Director::instance().getEventDispatcher().dispatchCustomEvent(events::coinChange);
}

// Walks the text once and hands only a checked integer conversion to snprintf. With best = 42,
// "Best: %d (100%%)" becomes "Best: 42 (100%)".
std::string MainScene::bestScoreText(int best)
{
    const std::string format = LFStrings::getValue("TEXT_LANGUAGE_001");
    std::string text;
    bool filled = false;
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%') {
            text += format[at];
            continue;
        }
        if (at + 1 < format.size() && format[at + 1] == '%') {
            text += '%';
            ++at;
            continue;
        }
        // Once the score is in, a later "%d" counts as no conversion and is copied as plain text;
        // snprintf has only one argument to give.
        const std::size_t length = filled ? 0 : intConversionLength(format, at);
        if (length == 0) {
            text += '%';
            continue;
        }
        // Large enough for any accepted conversion: the width has at most two digits, so the
        // output is at most 99 characters and the terminator.
        char piece[128];
        std::snprintf(piece, sizeof piece, format.substr(at, length).c_str(), best);
        text += piece;
        filled = true;
        // The loop's own ++at supplies the last step: for "%d" at index 6, at becomes 7 here and
        // reading goes on at 8.
        at += length - 1;
    }
    return text;
}

bool MainScene::init()
{
    if (!Layer::init()) {
        return false;
    }
    yb::SettingsStore& store = yb::SettingsStore::current();
    const int best = store.getInt(keys::topPoint, 0);

    const std::string firstSkin = std::string(keys::isUnlockedPrefix) + "1";
    yb::log("default unlocked is %s", firstSkin.c_str());
    store.setBool(firstSkin, true);

    yb::SpriteFrameCache& frames = yb::SpriteFrameCache::instance();
    // Each logs its own failure; the buttons then show nothing. The menu's
    // buttons have an atlas of their own, so that its first frame decodes
    // none of the other two pages (their frames are only named here).
    static_cast<void>(frames.addSpriteFramesWithFile("ui/menu.plist"));
    static_cast<void>(frames.addSpriteFramesWithFile("ui/rank.plist"));
    static_cast<void>(frames.addSpriteFramesWithFile("ui/coinshop.plist"));

    m_visibleSize = yb::Director::instance().getVisibleSize();
    addBackground();
    addHeader(best);
    addButtons();
    addSoundItem();
    addSettingsButton();
    runShopButtonAnimation();

    m_soundOn = store.getBool(keys::isSound, true);
    applySound();
    return true;
}

void MainScene::addBackground()
{
    const float w = m_visibleSize.width;
    const float h = m_visibleSize.height;
    yb::ColorLayer* backdrop = yb::ColorLayer::create(yb::Color4B(30, 30, 30, 255), w, h);
    backdrop->setPosition(0, 0);
    addChild(backdrop, 0);

    yb::Sprite* background = menus::fileSprite("ui/menu_bg.jpg");
    background->setPosition(w / 2, h / 2);
    // Stretches the width only, by the ratio of the screen to a 9:16 shape. At 1080 x 1920 the
    // factor is 1; at 1536 x 2048 it is 1536 / 1152, about 1.33.
    background->setScale(w / (0.5625f * h), 1.0f);
    addChild(background, 0);
}

void MainScene::addHeader(int best)
{
    const float w = m_visibleSize.width;
    const float h = m_visibleSize.height;
    m_bestLabel = yb::BitmapLabel::create(bestScoreText(best), menus::font);
    m_bestLabel->setPosition(w / 2, h - topOffset);
    addChild(m_bestLabel, 0);

    yb::Sprite* logo = menus::fileSprite("ui/logo.png");
    logo->setPosition(w / 2, 0.7f * h);
    addChild(logo, 0);

    m_coinButton = addButton("c_coin.png", "c_coin.png", Vec2(w - 200, h - topOffset), &MainScene::enterCoinShop, 0);

    // A first reading for the label; after that the coin listener refreshes both the count and the
    // label.
    m_coinCount = yb::SettingsStore::current().getInt(keys::coinNum, 0);
    m_coinLabel = yb::BitmapLabel::create(std::to_string(m_coinCount), menus::font, yb::TextHAlignment::Center);
    m_coinLabel->setTag(coinLabelTag);
    m_coinLabel->setColor(menus::coinGold);
    m_coinLabel->setAlignment(yb::TextHAlignment::Center, yb::TextVAlignment::Center);
    m_coinLabel->setPosition(w - 100, h - topOffset);
    addChild(m_coinLabel, 0);
}

void MainScene::addButtons()
{
    const float w = m_visibleSize.width;
    const float h = m_visibleSize.height;
    m_playButton = addButton("c_play.png", "c_play_pressed.png", Vec2(w / 2, 0.43f * h), &MainScene::startGame);
    // When already logged in the button is not built and m_connectButton stays null, which is why
    // the login callbacks test it.
    if (!SDKManager::isFBLogin) {
        m_connectButton
            = addButton("c_btn_connect.png", "c_btn_connect_pressed.png", Vec2(w / 2, 0.3f * h), &MainScene::onFBLogin);
    }
    // The four bottom buttons sit 240 apart, centred on w/2.
    const float bottom = 0.1f * h;
    m_shopButton
        = addButton("c_ballshop.png", "c_ballshop_pressed.png", Vec2(w / 2 - 120, bottom), &MainScene::enterShop);
    m_shareButton = addButton("c_share.png", "c_share_pressed.png", Vec2(w / 2 + 360, bottom), &MainScene::onShare);
    m_likeButton = addButton("c_zan.png", "c_zan_pressed.png", Vec2(w / 2 - 360, bottom), &MainScene::onFBlikebtn);
    m_rankButton = addButton("c_rank.png", "c_rank_pressed.png", Vec2(w / 2 + 120, bottom), &MainScene::onRank);

    m_sisterGameButton = addButton(
        "sistergame_22.png", "sistergame_22_pressed.png", Vec2(w - 150, 0.43f * h), &MainScene::onSisterGame);
    m_sisterGameButton->setOpacity(1);
    m_sisterGameButton->setScale(sisterGameScale);
    // Stays hidden until showSisterGameIcon() has a picture to put on it.
    m_sisterGameButton->setVisible(false);
}

yb::Button* MainScene::addButton(
    const char* normal, const char* pressed, Vec2 position, void (MainScene::*handler)(), int localZ)
{
    yb::Button* button = menus::frameButton(normal, pressed);
    button->setPosition(position);
    menus::onTouchEnded(*button, [this, handler] { (this->*handler)(); });
    addChild(button, localZ);
    return button;
}

void MainScene::addSoundItem()
{
    m_soundItem = yb::MenuItemImage::create(soundOnPicture, soundOnPicture, [this](yb::Ref*) { onSound(); });
    m_soundItem->setPosition(m_soundItem->getContentSize().width / 2 + 50, m_visibleSize.height - topOffset);
    m_soundItem->setScale(soundItemScale);
    yb::Menu* menu = yb::Menu::create({ m_soundItem });
    menu->setAnchorPoint(Vec2(0, 0));
    menu->setPosition(0, 0);
    addChild(menu, 2);
}

void MainScene::addSettingsButton()
{
    const Vec2 soundAt = m_soundItem->getPosition();
    m_settingsButton = addButton("c_settings.png", "c_settings_pressed.png",
        Vec2(soundAt.x + settingsButtonGap, soundAt.y), &MainScene::openSettings, 2);
    m_settingsButton->setScale(soundItemScale);
}

void MainScene::runShopButtonAnimation()
{
    // The same two moves serve at each of their places.
    yb::Action* up = actions::moveBy(0.2f, Vec2(0, 50));
    yb::Action* down = actions::moveBy(0.2f, Vec2(0, -50));
    // Each round ends where it began, so endless repetition does not make the button drift: three
    // moves of +50 and three of -50, one turn each way. A round lasts 2 x 1.5 + 6 x 0.2 = 4.2 s.
    m_shopButton->runAction(actions::repeatForever(actions::sequence({
        actions::rotateBy(1.5f, 360),
        up,
        down,
        up,
        down,
        actions::rotateBy(1.5f, -360),
        up,
        down,
    })));
}

// Brings picture and volume in line with m_soundOn but does not save it; init() calls this after
// reading the setting, onSound() after flipping it.
void MainScene::applySound()
{
    const char* picture = m_soundOn ? soundOnPicture : soundOffPicture;
    m_soundItem->setNormalImage(menus::fileSprite(picture));
    m_soundItem->setSelectedImage(menus::fileSprite(picture));
    yb::SoundEngine::instance().setEffectsVolume(m_soundOn ? 1.0f : 0.0f);
}

// Changes the text only; m_coinCount and the stored balance stay as they are.
void MainScene::updateCoinLabel(int n)
{
    m_coinLabel->setString(std::to_string(n));
}

void MainScene::onEnter()
{
    Layer::onEnter();
    // Set before preloadSisterGame(), whose callback drops the answer while this flag is false.
    s_onStage = true;
    yb::log("MainScene OnEnter!");
    addListeners();
    preloadSisterGame();
}

// The listeners capture a bare `this`, so they must be unregistered here, before the menu can be
// destroyed.
void MainScene::onExit()
{
    removeListeners();
    yb::log("onExit is called in mainscene");
    s_onStage = false;
    Layer::onExit();
}

// Fills every slot anew on each entry, so each call needs a removeListeners() before the next one.
// The dispatcher is given no node to tie the listeners to and will not learn from here that the
// menu has left.
void MainScene::addListeners()
{
    m_listeners[loginListener] = yb::CustomListener::create(events::fbLoginSucc, [this](yb::CustomEvent&) {
        m_bestLabel->setString(bestScoreText(yb::SettingsStore::current().getInt(keys::topPoint, 0)));
        if (m_connectButton) {
            m_connectButton->setVisible(false);
        }
    });
    m_listeners[coinListener] = yb::CustomListener::create(events::coinChange, [this](yb::CustomEvent&) {
        m_coinCount = yb::SettingsStore::current().getInt(keys::coinNum, 0);
        updateCoinLabel(m_coinCount);
    });
    m_listeners[hideListener] = yb::CustomListener::create(events::onSisGameHide, [this](yb::CustomEvent&) {
        yb::log("_listenerOnSisGameHide is called  ");
        m_sisterGameButton->setVisible(false);
        m_sisterGameButton->removeAllChildren();
    });
    m_listeners[showListener] = yb::CustomListener::create(events::onSisGameShow, [this](yb::CustomEvent& event) {
        yb::log("_listenerOnSisGameShow is called  ");
        // The sender must pass a zero-terminated string as user data. Null is tested first because
        // isPictureAddress() builds a std::string from it.
        const auto* address = static_cast<const char*>(event.getUserData());
        if (address != nullptr && isPictureAddress(address)) {
            fetchSisterGameIcon(address);
        }
    });
    yb::EventDispatcher& dispatcher = yb::Director::instance().getEventDispatcher();
    for (const yb::RefPtr<yb::CustomListener>& listener : m_listeners) {
        dispatcher.addListenerWithFixedPriority(listener.get(), events::listenerPriority);
    }
}

void MainScene::removeListeners()
{
    for (yb::RefPtr<yb::CustomListener>& listener : m_listeners) {
        menus::stopListening(listener);
    }
}

void MainScene::preloadSisterGame()
{
    SDKManager::preloadMiniGame([this, alive = std::weak_ptr<int>(m_alive)](const std::string& address) {
        yb::log("iconCallback: %s", address.c_str());
        if (alive.expired() || !s_onStage || address.empty()) {
            return;
        }
        yb::log("get pic url!");
        fetchSisterGameIcon(address);
    });
}

void MainScene::fetchSisterGameIcon(const std::string& address)
{
    // Held weakly so that a pending download does not keep the token alive; only the menu owns it.
    SDKManager::GetPicFromNetWork(address, [this, alive = std::weak_ptr<int>(m_alive)](yb::Sprite* icon) {
        if (!alive.expired()) {
            showSisterGameIcon(icon);
        }
    });
}

void MainScene::showSisterGameIcon(yb::Sprite* icon)
{
    // A missing icon or one without width ends here, which also keeps the division below from
    // dividing by zero.
    const float iconWidth = icon ? icon->getContentSize().width : 0;
    if (iconWidth <= 0) {
        return;
    }
    const yb::Size box = m_sisterGameButton->getContentSize();
    m_sisterGameButton->setVisible(true);
    m_sisterGameButton->addChild(icon);
    // Fits the icon to the button's width with one factor for both axes: a 128 wide icon on a 200
    // wide button is scaled by 1.5625.
    icon->setScale(box.width / iconWidth);
    icon->setPosition(box.width / 2, box.height / 2);

    // The factors multiply the current scale and each is undone by its reverse: from 0.8 the
    // button goes to 0.96, back, to 0.64 and back, in one second.
    yb::Action* grow = actions::scaleBy(0.25f, 1.2f);
    yb::Action* shrink = actions::scaleBy(0.25f, 0.8f);
    yb::Action* pulse = actions::repeatForever(actions::sequence({ grow, grow->reverse(), shrink, shrink->reverse() }));
    pulse->setTag(pulseTag);
    // The old pulse goes before the new one starts, since both carry the same tag and would
    // otherwise scale the button together.
    m_sisterGameButton->stopActionByTag(pulseTag);
    m_sisterGameButton->runAction(pulse);
}

void MainScene::resetSisterGameButton()
{
    // The pulse is stopped before the scale is set, or it would go on changing it.
    m_sisterGameButton->stopActionByTag(pulseTag);
    m_sisterGameButton->setScale(sisterGameScale);
    m_sisterGameButton->setVisible(false);
    m_sisterGameButton->setEnabled(true);
    m_sisterGameButton->removeAllChildren();
}

void MainScene::enterCoinShop()
{
    menus::playClick();
    if (CoinShop* shop = CoinShop::create()) {
        shop->setPosition(0, 0);
        addChild(shop, dialogZ);
    }
    yb::log("addCoins");
}

void MainScene::startGame()
{
    menus::playClick();
    // If the game scene cannot be made, the menu simply stays on stage.
    if (yb::Scene* game = GameScene::createScene()) {
        yb::Director::instance().replaceScene(game);
    }
    yb::log("startbutton");
    SDKManager::TDinitAndroid();
}

void MainScene::onFBLogin()
{
    LoadingLayer* busy = LoadingLayer::create();
    if (busy == nullptr) {
        return;
    }
    // Added before the login is asked for, because the callback ignores an answer whose indicator
    // is not among the menu's children.
    addChild(busy, dialogZ);
    SDKManager::FBLogin([this, alive = std::weak_ptr<int>(m_alive), busy](bool ok) {
        yb::log("fbLCallback: %d", ok ? 1 : 0);
        // The indicator is the menu's child until it answers: both or neither still stand.
        if (alive.expired() || !isChildOf(*this, busy)) {
            return;
        }
        // After a failure the connect button stays visible, so the player can try again.
        if (!ok) {
            busy->fail();
            return;
        }
        m_bestLabel->setString(bestScoreText(yb::SettingsStore::current().getInt(keys::topPoint, 0)));
        busy->succ();
        if (m_connectButton) {
            m_connectButton->setVisible(false);
        }
    });
    yb::log("_fbLoginbutton");
}

void MainScene::enterShop()
{
    menus::playClick();
    if (ShopLayer* shop = ShopLayer::create()) {
        shop->setPosition(0, 0);
        addChild(shop, dialogZ);
    }
    yb::log("shopbutton");
}

void MainScene::onShare()
{
    menus::playClick();
    SDKManager::FBShare(
        "Addictive game for FREE!", "Get Ready! Break the blocks!", ServerAddresses::contentPicture(sharePicturePath));
    yb::log("sharebutton");
}

void MainScene::onFBlikebtn()
{
    menus::playClick();
    SDKManager::FBFunPage();
    yb::log("fblikebutton");
}

void MainScene::onRank()
{
    menus::playClick();
    if (RankLayer* rank = RankLayer::create()) {
        addChild(rank, rankZ);
    }
    yb::log("rankbutton");
}

void MainScene::onSound()
{
    m_soundOn = !m_soundOn;
    applySound();
    // After the volume change, so the click of switching off is silent.
    menus::playClick();
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setBool(keys::isSound, m_soundOn);
    store.flush();
    yb::Director::instance().getEventDispatcher().dispatchCustomEvent(events::soundChange);
}

void MainScene::openSettings()
{
    menus::playClick();
    SettingsPanel::Hooks hooks;
    hooks.toggleSound = [this] { onSound(); };
    hooks.watch = [](const std::filesystem::path& file) {
        // A recording that cannot be played is refused with its reason logged; the menu stays.
        if (yb::Scene* replay = ReplayScene::createScene(file)) {
            yb::Director::instance().replaceScene(replay);
        }
    };
    if (SettingsPanel* panel = SettingsPanel::create(ReplayLibrary::current().recent(), std::move(hooks))) {
        addChild(panel, dialogZ);
    }
    yb::log("settingsbutton");
}

void MainScene::onSisterGame()
{
    SDKManager::showMiniGame(
        [this, alive = std::weak_ptr<int>(m_alive)](bool closeIcon) {
            if (!closeIcon || alive.expired()) {
                return;
            }
            // Disabled so that no second tap lands during the half-second shrink;
            // resetSisterGameButton() enables it again at the end.
            m_sisterGameButton->setEnabled(false);
            m_sisterGameButton->runAction(
                actions::sequence({ actions::scaleTo(0.5f, 0), actions::call([this] { resetSisterGameButton(); }) }));
        },
        sisterGamePlace);
    yb::log("sisGameBtn");
    SDKManager::SetEvent(sisterGameClickEvent, "");
}

yb::Node* MainScene::initialFocus() const
{
    return m_playButton;
}
