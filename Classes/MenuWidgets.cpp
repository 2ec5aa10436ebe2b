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
#include "ui/ScrollView.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

namespace menus {
namespace {

/// The header's blue title colour, its scale, and the least space between
/// the title and its neighbours in the bar.
constexpr yb::Color3B titleBlue { 67, 103, 166 };
constexpr float titleScale = 1.2f;
constexpr float titleClearance = 20;

// Turns a failed load into an empty sprite, so callers can position and add the result without a
// null test.
yb::Sprite* orEmpty(yb::Sprite* sprite)
{
    return sprite ? sprite : yb::Sprite::createEmpty();
}

/// The title at its usual scale, or smaller where it would come nearer than
/// the clearance to `left` or `right` (its parent's x) around its middle.
void fitTitle(yb::BitmapLabel& title, float left, float right)
{
    const float middle = title.getPositionX();
    const float room = 2 * (std::min(middle - left, right - middle) - titleClearance);
    const float width = title.getContentSize().width;
    title.setScale(width * titleScale > room && width > 0 ? std::max(0.0f, room / width) : titleScale);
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

yb::BitmapLabel* centredLabel(const std::string& text, yb::Color3B colour)
{
    yb::BitmapLabel* label = yb::BitmapLabel::create(text, font, yb::TextHAlignment::Center);
    label->setAnchorPoint(yb::Vec2(0.5f, 0.5f));
    label->setColor(colour);
    label->setAlignment(yb::TextHAlignment::Center, yb::TextVAlignment::Center);
    return label;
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

void fitList(yb::ScrollView& list, float width, float designedWidth, float height)
{
    const float fit = width < designedWidth ? width / designedWidth : 1.0f;
    list.setScale(fit);
    list.setContentSize(yb::Size(width / fit, height / fit));
}

ShopHeader addShopHeader(Dialog& dialog, const std::string& title, int coins, yb::Size visible, float scale)
{
    ShopHeader header;
    header.titleBar = frameSprite("bs_title.png");
    const float barHeight = header.titleBar->getContentSize().height;
    header.titleBar->setPosition(visible.width / 2, visible.height - barHeight / 2);
    dialog.addChild(header.titleBar, 11);
    // The bar picture is as wide as the design screen, and a narrower screen
    // cuts as much off either side. The pieces stand on the part that shows
    // as on a screen of the bar's width: the close button and the coins as
    // far from the edges, the title in the middle.
    const float middle = header.titleBar->getContentSize().width / 2;
    const float cutOff = std::max(0.0f, middle - visible.width / 2);

    header.closeButton = yb::Button::create("bs_out.png", "bs_out.png", "bs_out.png", yb::ImageSource::SpriteFrame);
    header.closeButton->setAnchorPoint(yb::Vec2(0, 0.5f));
    header.closeButton->setScale(1.2f);
    header.closeButton->setPosition(54 * scale + cutOff, barHeight / 2);
    onTouchEnded(*header.closeButton, [&dialog] { dialog.removeFromParent(); });
    header.titleBar->addChild(header.closeButton);

    header.titleLabel = centredLabel(title, titleBlue);
    header.titleLabel->setPosition(middle, barHeight / 2);
    header.titleBar->addChild(header.titleLabel);

    header.coinIcon = frameSprite("bs_number_coin.png");
    header.coinIcon->setPosition(middle + 400 * scale - cutOff, barHeight / 2);
    header.titleBar->addChild(header.coinIcon);
    // The narrowest screens leave the title less room than its usual size needs.
    fitTitle(*header.titleLabel, header.closeButton->getBoundingBox().maxX(), header.coinIcon->getBoundingBox().minX());

    header.coinLabel = centredLabel(std::to_string(coins), coinGold);
    header.coinLabel->setTag(coinLabelTag);
    header.coinLabel->setPosition(middle + 500 * scale - cutOff, barHeight / 2);
    header.titleBar->addChild(header.coinLabel);
    return header;
}

} // namespace menus
