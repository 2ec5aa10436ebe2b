#pragma once

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/RefPtr.h"

#include <functional>
#include <string>
#include <string_view>

namespace yb {
class BitmapLabel;
class Button;
class CustomListener;
class ScrollView;
class Sprite;
} // namespace yb

class Dialog;

// Pieces the menu screens share: atlas pictures and buttons, the click,
// the coin listener, the rewarded video and the shops' header.
namespace menus {

/// The bitmap font of every menu text.
inline constexpr const char* font = "fonts/zibbo_zh.fnt";
/// Gold, the colour of every shown balance.
inline constexpr yb::Color3B coinGold { 255, 215, 0 };

/// A sprite of the cached atlas frame, or an empty sprite (the frame's
/// absence is logged) so that layout code never holds null. Owned by the frame's pool.
[[nodiscard]] yb::Sprite* frameSprite(std::string_view frame);
/// A sprite of the picture file, or an empty sprite. Owned by the frame's pool.
[[nodiscard]] yb::Sprite* fileSprite(std::string_view file);
/// A label of the menu font in `colour`, centred on its position both ways.
/// Owned by the frame's pool.
[[nodiscard]] yb::BitmapLabel* centredLabel(const std::string& text, yb::Color3B colour);
/// A button of atlas frames: `normal`, `pressed`, and `normal` again when
/// disabled. Owned by the frame's pool.
[[nodiscard]] yb::Button* frameButton(std::string_view normal, std::string_view pressed);
/// Runs `action` when a touch ends on the button; began, moved and
/// cancelled touches do nothing.
void onTouchEnded(yb::Button& button, std::function<void()> action);
/// The button click: "music/button.wav" once, unlooped, at pitch 1, centred, full gain.
void playClick();

/// Registers a "CoinChange" listener at the screens' fixed priority that runs `reaction`.
[[nodiscard]] yb::RefPtr<yb::CustomListener> listenForCoinChange(std::function<void()> reaction);
/// Unregisters and drops the listener, if there is one.
void stopListening(yb::RefPtr<yb::CustomListener>& listener);

/// Plays a rewarded video when one is ready: `reward` runs when it was
/// watched to the end, and then the next video is asked for; otherwise
/// "failed to finish vid" is logged. With no video ready nothing happens.
void playRewardVideo(std::function<void()> reward);

/// The C library's reading of a decimal number: leading blanks, a sign,
/// then digits; 0 when there are none. Held to the int range instead of overflowing.
[[nodiscard]] int leadingInt(std::string_view text);

/// The header bar of the shops and what it carries (all non-owning; the bar
/// is the dialog's child, the labels are the bar's).
struct ShopHeader {
    yb::Sprite* titleBar = nullptr;
    yb::Button* closeButton = nullptr;
    yb::BitmapLabel* titleLabel = nullptr;
    yb::Sprite* coinIcon = nullptr;
    yb::BitmapLabel* coinLabel = nullptr;
};
/// Adds the shops' header to `dialog` at the top of the visible area:
/// the bar (z 11) with the close button (which removes the dialog), the
/// title, the coin icon and the coin label (tag 999) showing `coins`.
/// `scale` multiplies the layout offsets.
ShopHeader addShopHeader(Dialog& dialog, const std::string& title, int coins, yb::Size visible, float scale);

/// Gives `list` the window `width` × `height` (design units on the screen).
/// Its content is laid out for `designedWidth`, the width it has on the
/// design screen: where `width` is narrower the list keeps that width and is
/// shrunk as a whole to fit, and made taller to keep its height on the screen.
void fitList(yb::ScrollView& list, float width, float designedWidth, float height);

/// The tag of a screen's coin label.
inline constexpr int coinLabelTag = 999;

} // namespace menus
