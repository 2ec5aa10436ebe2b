#pragma once

#include "Dialog.h"
#include "ReplayLibrary.h"
#include "base/RefPtr.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace yb {
class BitmapLabel;
class Button;
class CustomListener;
class ScrollView;
class Sprite;
} // namespace yb

/// The main menu's settings, over a half-dark cover: sound on or off (the
/// menu's own switch, in step with it both ways), the fast-forward button
/// shown or hidden, the whole board on tall screens, and the recent replays,
/// a tap on one of which watches it. The switches store their settings at
/// once; the close button and the back key close the panel.
class SettingsPanel : public Dialog {
public:
    /// What the panel asks of the screen that opens it.
    struct Hooks {
        /// Switches the sound over, as the menu's own switch does.
        std::function<void()> toggleSound;
        /// Watches the recording in the file.
        std::function<void(const std::filesystem::path&)> watch;
    };

    /// Shows `replays` (newest first) and acts through `hooks`. Owned by the
    /// frame's pool; null if its creation step fails.
    [[nodiscard]] static SettingsPanel* create(std::vector<ReplayLibrary::Entry> replays, Hooks hooks);

    /// The close button.
    [[nodiscard]] yb::Node* focusBackWidget() const override;
    /// The focus starts on the sound switch.
    [[nodiscard]] yb::Node* initialFocus() const override;

    void onEnter() override;
    void onExit() override;

    // State, for the tests ------------------------------------------------
    /// Non-owning; descendants of the panel.
    [[nodiscard]] yb::Sprite* getPanel() const { return m_panel; }
    [[nodiscard]] yb::Button* getCloseButton() const { return m_closeButton; }
    [[nodiscard]] yb::Button* getSoundSwitch() const { return m_soundSwitch; }
    [[nodiscard]] yb::Button* getFastForwardSwitch() const { return m_fastForwardSwitch; }
    [[nodiscard]] yb::Button* getWholeBoardSwitch() const { return m_wholeBoardSwitch; }
    /// One a replay, in the order given.
    [[nodiscard]] const std::vector<yb::Button*>& getReplayEntries() const { return m_replayEntries; }
    /// The picture a switch shows: its on or its off frame.
    [[nodiscard]] static bool showsOn(const yb::Button& toggle);

protected:
    friend class yb::Node;
    SettingsPanel(std::vector<ReplayLibrary::Entry> replays, Hooks hooks);
    ~SettingsPanel() override;
    bool init() override;

private:
    /// A switch's caption, with a smaller note under it when the note is not empty.
    struct Caption {
        std::string line;
        std::string note;
    };

    void addPanel();
    /// A row of `text` and a switch showing `on`, `rowFromTop` rows down; `flip` runs on a tap.
    yb::Button* addSwitchRow(int rowFromTop, const Caption& text, bool on, void (SettingsPanel::*flip)());
    void addReplayList();
    yb::Button* addReplayEntry(yb::ScrollView& list, const ReplayLibrary::Entry& replay, float y);
    void close();

    void flipSound();
    void flipFastForward();
    void flipWholeBoard();
    /// Shows the stored sound setting on the sound switch.
    void showSound();
    /// Stores `on` under `key`, flushes, and shows it on `toggle`.
    static void storeSwitch(yb::Button& toggle, const char* key, bool on);
    static void showSwitch(yb::Button& toggle, bool on);

    std::vector<ReplayLibrary::Entry> m_replays;
    Hooks m_hooks;
    yb::Sprite* m_panel = nullptr;
    yb::Button* m_closeButton = nullptr;
    yb::Button* m_soundSwitch = nullptr;
    yb::Button* m_fastForwardSwitch = nullptr;
    yb::Button* m_wholeBoardSwitch = nullptr;
    std::vector<yb::Button*> m_replayEntries;
    /// "SoundChange", while on stage.
    yb::RefPtr<yb::CustomListener> m_soundListener;
};
