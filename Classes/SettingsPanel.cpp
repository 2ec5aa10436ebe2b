#include "SettingsPanel.h"

#include "LFStrings.h"
#include "MenuWidgets.h"
#include "SettingsKeys.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "scene/Director.h"
#include "settings/SettingsStore.h"
#include "text/BitmapLabel.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

#include <algorithm>

using yb::Vec2;

namespace {

constexpr const char* switchOn = "toggle_on.png";
constexpr const char* switchOff = "toggle_off.png";
/// The cover lets the menu show through, darkened.
constexpr int coverOpacity = 160;
/// Free space between the panel and the screen's sides.
constexpr float screenMargin = 20;

// In the panel's picture (960 x 1560), from its bottom-left corner.
constexpr float inset = 60;
constexpr float firstRowY = 1170;
constexpr float rowPitch = 150;
constexpr float switchX = 810;
/// Room for a caption between the inset and the switch.
constexpr float captionWidth = 630;
constexpr float headingY = 730;
constexpr float listBottom = 60;
constexpr float listHeight = 600;
/// A row with a note under its caption: both off the row's middle by these.
constexpr float captionLift = 20;
constexpr float noteDrop = 42;
constexpr float noteScale = 0.6f;
constexpr float entryPitch = 125;
constexpr float closeCornerOffset = 70;
constexpr yb::Color3B captionWhite { 255, 255, 255 };
constexpr yb::Color3B quietGrey { 150, 160, 175 };

/// A left-aligned caption, made smaller where it would be wider than `room`.
yb::BitmapLabel* caption(const std::string& text, yb::Color3B colour, float room)
{
    yb::BitmapLabel* label = yb::BitmapLabel::create(text, menus::font);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setColor(colour);
    const float width = label->getContentSize().width;
    if (width > room) {
        label->setScale(room / width);
    }
    return label;
}

} // namespace

SettingsPanel* SettingsPanel::create(std::vector<ReplayLibrary::Entry> replays, Hooks hooks)
{
    return createWith<SettingsPanel>(std::move(replays), std::move(hooks));
}

SettingsPanel::SettingsPanel(std::vector<ReplayLibrary::Entry> replays, Hooks hooks)
    : m_replays(std::move(replays))
    , m_hooks(std::move(hooks))
{
}

SettingsPanel::~SettingsPanel() = default;

bool SettingsPanel::init()
{
    if (!Dialog::init()) {
        return false;
    }
    setBlackLayerOpacity(coverOpacity);
    addPanel();
    const yb::SettingsStore& store = yb::SettingsStore::current();
    m_soundSwitch = addSwitchRow(0, { LFStrings::getValue("TEXT_LANGUAGE_020"), {} },
        store.getBool(keys::isSound, true), &SettingsPanel::flipSound);
    m_fastForwardSwitch = addSwitchRow(1, { LFStrings::getValue("TEXT_LANGUAGE_021"), {} },
        store.getBool(keys::fastForwardShown, keys::defaultFastForwardShown), &SettingsPanel::flipFastForward);
    m_wholeBoardSwitch
        = addSwitchRow(2, { LFStrings::getValue("TEXT_LANGUAGE_022"), LFStrings::getValue("TEXT_LANGUAGE_025") },
            store.getBool(keys::wholeBoardOnTall, false), &SettingsPanel::flipWholeBoard);
    addReplayList();
    return true;
}

void SettingsPanel::addPanel()
{
    const yb::Size visible = yb::Director::instance().getVisibleSize();
    m_panel = menus::frameSprite("settings_panel.png");
    m_panel->setPosition(visible.width / 2, visible.height / 2);
    // Every piece is the panel's child, so a narrow screen shrinks them together.
    const float width = m_panel->getContentSize().width;
    if (width > 0) {
        m_panel->setScale(std::min(1.0f, (visible.width - 2 * screenMargin) / width));
    }
    addChild(m_panel, 1);

    const yb::Size size = m_panel->getContentSize();
    m_closeButton = menus::frameButton("m_close.png", "m_close.png");
    m_closeButton->setPosition(size.width - closeCornerOffset, size.height - closeCornerOffset);
    menus::onTouchEnded(*m_closeButton, [this] { close(); });
    m_panel->addChild(m_closeButton);
}

yb::Button* SettingsPanel::addSwitchRow(int rowFromTop, const Caption& text, bool on, void (SettingsPanel::*flip)())
{
    const float y = firstRowY - rowFromTop * rowPitch;
    yb::BitmapLabel* label = caption(text.line, captionWhite, captionWidth);
    label->setPosition(inset, text.note.empty() ? y : y + captionLift);
    m_panel->addChild(label);
    if (!text.note.empty()) {
        yb::BitmapLabel* note = caption(text.note, quietGrey, captionWidth / noteScale);
        note->setScale(note->getScaleX() * noteScale);
        note->setPosition(inset, y - noteDrop);
        m_panel->addChild(note);
    }

    yb::Button* toggle = menus::frameButton(on ? switchOn : switchOff, {});
    toggle->setPosition(switchX, y);
    menus::onTouchEnded(*toggle, [this, flip] { (this->*flip)(); });
    m_panel->addChild(toggle);
    return toggle;
}

void SettingsPanel::addReplayList()
{
    yb::BitmapLabel* heading = caption(LFStrings::getValue("TEXT_LANGUAGE_023"), menus::coinGold, captionWidth);
    heading->setPosition(inset, headingY);
    m_panel->addChild(heading);

    const float panelWidth = m_panel->getContentSize().width;
    if (m_replays.empty()) {
        yb::BitmapLabel* none = menus::centredLabel(LFStrings::getValue("TEXT_LANGUAGE_024"), quietGrey);
        none->setPosition(panelWidth / 2, listBottom + listHeight - entryPitch / 2);
        m_panel->addChild(none);
        return;
    }
    yb::ScrollView* list = yb::ScrollView::create();
    list->setContentSize(yb::Size(panelWidth - 2 * inset, listHeight));
    list->setInnerContainerSize(yb::Size(panelWidth - 2 * inset, entryPitch * static_cast<float>(m_replays.size())));
    list->setPosition(inset, listBottom);
    list->setBounceEnabled(true);
    m_panel->addChild(list);
    const float top = list->getInnerContainer()->getContentSize().height;
    for (std::size_t i = 0; i < m_replays.size(); ++i) {
        const float y = top - entryPitch * (static_cast<float>(i) + 0.5f);
        m_replayEntries.push_back(addReplayEntry(*list, m_replays[i], y));
    }
    list->jumpToTop();
}

yb::Button* SettingsPanel::addReplayEntry(yb::ScrollView& list, const ReplayLibrary::Entry& replay, float y)
{
    yb::Button* entry = menus::frameButton("settings_replay.png", "settings_replay_pressed.png");
    entry->setPosition(list.getContentSize().width / 2, y);
    list.addChild(entry);

    const yb::Size size = entry->getContentSize();
    yb::Sprite* play = menus::frameSprite("settings_play.png");
    play->setPosition(size.height / 2, size.height / 2);
    entry->addChild(play);
    yb::BitmapLabel* label = caption(replay.label, captionWhite, size.width - 1.5f * size.height);
    label->setPosition(size.height, size.height / 2);
    entry->addChild(label);

    const std::filesystem::path file = replay.path;
    menus::onTouchEnded(*entry, [this, file] {
        menus::playClick();
        yb::log("watch replay %s", file.filename().string().c_str());
        // The hook may replace the scene, and this panel with it: nothing after it.
        if (m_hooks.watch) {
            m_hooks.watch(file);
        }
    });
    return entry;
}

void SettingsPanel::close()
{
    menus::playClick();
    removeFromParent();
}

void SettingsPanel::flipSound()
{
    // The menu's switch clicks (silently when it turns sound off), stores
    // the change and announces it; showSound follows.
    if (m_hooks.toggleSound) {
        m_hooks.toggleSound();
    }
}

void SettingsPanel::flipFastForward()
{
    menus::playClick();
    const bool shown = yb::SettingsStore::current().getBool(keys::fastForwardShown, keys::defaultFastForwardShown);
    storeSwitch(*m_fastForwardSwitch, keys::fastForwardShown, !shown);
}

void SettingsPanel::flipWholeBoard()
{
    menus::playClick();
    const bool whole = yb::SettingsStore::current().getBool(keys::wholeBoardOnTall, false);
    storeSwitch(*m_wholeBoardSwitch, keys::wholeBoardOnTall, !whole);
}

void SettingsPanel::showSound()
{
    showSwitch(*m_soundSwitch, yb::SettingsStore::current().getBool(keys::isSound, true));
}

void SettingsPanel::storeSwitch(yb::Button& toggle, const char* key, bool on)
{
    yb::SettingsStore& store = yb::SettingsStore::current();
    store.setBool(key, on);
    store.flush();
    showSwitch(toggle, on);
}

void SettingsPanel::showSwitch(yb::Button& toggle, bool on)
{
    const char* frame = on ? switchOn : switchOff;
    toggle.loadTextures(frame, {}, {}, yb::ImageSource::SpriteFrame);
}

bool SettingsPanel::showsOn(const yb::Button& toggle)
{
    const yb::Sprite* look = toggle.getNormalLook();
    return look != nullptr && look->getSpriteFrame() != nullptr
        && look->getSpriteFrame() == yb::SpriteFrameCache::instance().getSpriteFrameByName(switchOn);
}

void SettingsPanel::onEnter()
{
    Dialog::onEnter();
    m_soundListener = yb::CustomListener::create(events::soundChange, [this](yb::CustomEvent&) { showSound(); });
    yb::Director::instance().getEventDispatcher().addListenerWithFixedPriority(
        m_soundListener.get(), events::listenerPriority);
}

void SettingsPanel::onExit()
{
    menus::stopListening(m_soundListener);
    Dialog::onExit();
}

yb::Node* SettingsPanel::focusBackWidget() const
{
    return m_closeButton;
}

yb::Node* SettingsPanel::initialFocus() const
{
    return m_soundSwitch;
}
