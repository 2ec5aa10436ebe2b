#pragma once

#include "base/RefPtr.h"
#include "events/Event.h"
#include "scene/Node.h"
#include "ui/WidgetImage.h"

#include <functional>
#include <string_view>

namespace yb {

class ScrollView;
class Sprite;

/// What happened to a touch on a button. Ended means the touch was released
/// inside the button; a touch released outside, or taken over by a scroll
/// view, ends as Cancelled.
enum class TouchEventType { Began, Moved, Ended, Cancelled };

/// A pressable picture with normal, pressed and disabled looks.
///
/// The content size is the normal look's size and the anchor (0.5, 0.5);
/// children sit in that box above the look. The button claims a touch that
/// begins on its box (through its world transform, inside any clipping
/// scroll view above it) and swallows it; the callbacks may remove the
/// button, its parents or the whole scene.
class Button : public Node {
public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    /// An empty pressed or disabled name falls back to the normal look. A
    /// missing picture logs its name; the button then shows nothing for it.
    [[nodiscard]] static Button* create(std::string_view normal, std::string_view pressed = {},
        std::string_view disabled = {}, ImageSource source = ImageSource::File);

    /// Replaces the looks (same rules as create); the content size follows the normal look.
    void loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled,
        ImageSource source = ImageSource::File);

    /// Every phase of a touch the button claimed.
    void addTouchEventListener(TouchCallback callback) { m_touchCallback = std::move(callback); }
    /// A touch released inside the button (after the touch callback's Ended).
    void addClickEventListener(ClickCallback callback) { m_clickCallback = std::move(callback); }

    /// A disabled button ignores touches and shows its disabled look.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    /// Look only: a button that is not bright shows its disabled look.
    void setBright(bool bright) { m_bright = bright; }
    [[nodiscard]] bool isBright() const { return m_bright; }
    /// While pressed, the look grows by `zoomScale` (0.1 = 10 %). Off by default.
    void setPressedZoom(bool enabled, float zoomScale = 0.1f);
    /// The touch is held down inside the button.
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    /// The normal look (non-owning; the button holds it), or null when its picture is missing.
    [[nodiscard]] Sprite* getNormalLook() const { return m_normal.get(); }

    void draw(const DrawContext& context) override;
    void onExit() override;

protected:
    friend class Node;
    Button() = default;
    bool init() override;

private:
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch, bool cancelled);
    /// Ends the button's part in the touch; the scroll view (if any) keeps it.
    void letGo();
    void report(TouchEventType type);
    [[nodiscard]] Sprite* currentLook() const;

    RefPtr<Sprite> m_normal;
    RefPtr<Sprite> m_pressed;
    RefPtr<Sprite> m_disabled;
    TouchCallback m_touchCallback;
    ClickCallback m_clickCallback;
    /// The scroll view above the button, held for the length of a touch.
    RefPtr<ScrollView> m_scroll;
    float m_zoomScale = 0;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_tracking = false;
    bool m_highlighted = false;
    bool m_zoomOnPress = false;
};

} // namespace yb
