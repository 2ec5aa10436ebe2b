/*
 * Shared building blocks for the menu screens: sprites that are never null, touch and coin-event
 * wiring, the rewarded video, number reading and the shops' header. The helpers keep no state of
 * their own; what they create belongs to the engine or is handed back to the caller. A screen that
 * starts listening for coin changes holds the returned listener and ends it with stopListening().
 */
#include "MenuWidgets.h"

#include "Dialog.h"
#include "SDKManager.h"
#include "SettingsKeys.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "sound/SoundEngine.h"
#include "text/BitmapLabel.h"
#include "ui/Button.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

namespace menus {
namespace {

/// The header's blue title colour.
constexpr yb::Color3B titleBlue { 67, 103, 166 };

// Turns a failed load into an empty sprite, so callers can position and add the result without a
// null test.
yb::Sprite* orEmpty(yb::Sprite* sprite)
{
    return sprite ? sprite : yb::Sprite::createEmpty();
}

} // namespace

yb::Sprite* frameSprite(std::string_view frame)
{
    return orEmpty(yb::Sprite::createWithSpriteFrameName(frame));
}

yb::Sprite* fileSprite(std::string_view file)
{
    return orEmpty(yb::Sprite::create(file));
}

yb::Button* frameButton(std::string_view normal, std::string_view pressed)
{
    return yb::Button::create(normal, pressed, normal, yb::ImageSource::SpriteFrame);
}

// The button keeps `action` in its listener, so whatever the action captures by pointer or
// reference must live as long as the button can be touched.
void onTouchEnded(yb::Button& button, std::function<void()> action)
{
    button.addTouchEventListener([action = std::move(action)](yb::Ref*, yb::TouchEventType type) {
        if (type == yb::TouchEventType::Ended) {
            action();
        }
    });
}

void playClick()
{
    yb::SoundEngine::instance().playEffect("music/button.wav", false, 1.0f, 0.0f, 1.0f);
}

// The caller must keep the result and pass it to stopListening() before anything captured by
// `reaction` goes away.
yb::RefPtr<yb::CustomListener> listenForCoinChange(std::function<void()> reaction)
{
    yb::RefPtr<yb::CustomListener> listener(yb::CustomListener::create(
        events::coinChange, [reaction = std::move(reaction)](yb::CustomEvent&) { reaction(); }));
    yb::Director::instance().getEventDispatcher().addListenerWithFixedPriority(
        listener.get(), events::listenerPriority);
    return listener;
}

void stopListening(yb::RefPtr<yb::CustomListener>& listener)
{
    if (listener) {
        // Unregistered while the reference is still held; the reset afterwards makes a second call
        // do nothing.
        yb::Director::instance().getEventDispatcher().removeListener(listener.get());
        listener.reset();
    }
}

void playRewardVideo(std::function<void()> reward)
{
    if (!SDKManager::isHaveVideo) {
        return;
    }
    // The answer comes through a callback with no life test here, so `reward` itself has to check
    // that what it captures still stands.
    SDKManager::PlayVid([reward = std::move(reward)](int result) {
        if (result != 1) {
            yb::log("failed to finish vid");
            return;
        }
        reward();
        SDKManager::VidRequest();
    });
}

// For "  -12abc" it skips the blanks, notes the minus, reads 1 then 12, stops at "a" and returns
// -12. Only one sign is taken, so "+-5" gives 0.
int leadingInt(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // Past the int range the rest of the digits cannot bring it back.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

ShopHeader addShopHeader(Dialog& dialog, const std::string& title, int coins, yb::Size visible, float scale)
{
    ShopHeader header;
    header.titleBar = frameSprite("bs_title.png");
    const float barHeight = header.titleBar->getContentSize().height;
    // Half the bar's height below the top edge: a bar 160 high on a screen 1920 high is centred at
    // y = 1840. What the bar carries is placed in the bar's own coordinates.
    header.titleBar->setPosition(visible.width / 2, visible.height - barHeight / 2);
    dialog.addChild(header.titleBar, 11);

    yb::Button* close = yb::Button::create("bs_out.png", "bs_out.png", "bs_out.png", yb::ImageSource::SpriteFrame);
    close->setAnchorPoint(yb::Vec2(0, 0.5f));
    close->setScale(1.2f);
    close->setPosition(54 * scale, barHeight / 2);
    // Holding the dialog by reference works because the button sits in the bar and the bar in the
    // dialog.
    onTouchEnded(*close, [&dialog] { dialog.removeFromParent(); });
    header.titleBar->addChild(close);

    header.titleLabel = yb::BitmapLabel::create(title, font, yb::TextHAlignment::Center);
    header.titleLabel->setAnchorPoint(yb::Vec2(0.5f, 0.5f));
    header.titleLabel->setColor(titleBlue);
    header.titleLabel->setAlignment(yb::TextHAlignment::Center, yb::TextVAlignment::Center);
    header.titleLabel->setScale(1.2f);
    header.titleLabel->setPosition(visible.width / 2, barHeight / 2);
    header.titleBar->addChild(header.titleLabel);

    yb::Sprite* coinIcon = frameSprite("bs_number_coin.png");
    coinIcon->setPosition(visible.width / 2 + 400 * scale, barHeight / 2);
    header.titleBar->addChild(coinIcon);

    header.coinLabel = yb::BitmapLabel::create(std::to_string(coins), font, yb::TextHAlignment::Center);
    header.coinLabel->setTag(coinLabelTag);
    header.coinLabel->setAnchorPoint(yb::Vec2(0.5f, 0.5f));
    header.coinLabel->setColor(coinGold);
    header.coinLabel->setAlignment(yb::TextHAlignment::Center, yb::TextVAlignment::Center);
    // With a width of 1080 and scale 1 the icon is at x = 940 and this label at 1040. It shows
    // `coins` as given; later changes are up to the caller, through the returned pointer.
    header.coinLabel->setPosition(visible.width / 2 + 500 * scale, barHeight / 2);
    header.titleBar->addChild(header.coinLabel);
    return header;
}

} // namespace menus
