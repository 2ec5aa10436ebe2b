// The main menu's settings panel: its switches stored at once and shown again
// after a restart, the sound switch in step with the menu's own both ways,
// the panel opened and closed by touch and by the keyboard's focus, and the
// recent replays that a tap or the keyboard starts.
#include "MainScene.h"
#include "MenuTestSupport.h"
#include "SettingsKeys.h"
#include "SettingsPanel.h"
#include "events/EventDispatcher.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "sound/SoundEngine.h"
#include "text/BitmapLabel.h"
#include "ui/Button.h"
#include "ui/FocusNavigator.h"
#include "ui/MenuItemImage.h"

namespace yb::test {
namespace {

class SettingsPanelTest : public MenuTest {
protected:
    /// The menu's panel, or null when none is open. Non-owning.
    [[nodiscard]] static SettingsPanel* openPanel(const MainScene& menu) { return childOf<SettingsPanel>(menu); }

    static void key(KeyCode code)
    {
        Director::instance().getEventDispatcher().dispatchKey(code, true);
        Director::instance().getEventDispatcher().dispatchKey(code, false);
    }
    /// Tabs the shown focus onto `widget`, for at most `limit` steps.
    static bool tabTo(FocusNavigator& focus, const Node* widget, int limit = 30)
    {
        for (int i = 0; i < limit && focus.shownFocus() != widget; ++i) {
            key(KeyCode::Tab);
        }
        return focus.shownFocus() == widget;
    }
    [[nodiscard]] static bool menuShowsSoundOn(const MainScene& menu)
    {
        return menu.getSoundItem()->getNormalImage()->getTexture()
            == TextureCache::instance().addImage("ui/sound_on.png");
    }
};

struct SwitchCase {
    const char* name;
    const char* key;
    bool byDefault;
    Button* (SettingsPanel::*get)() const;
};

void PrintTo(const SwitchCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsSwitchTest : public SettingsPanelTest, public ::testing::WithParamInterface<SwitchCase> { };

TEST_P(SettingsSwitchTest, ATapStoresTheSwitchAtOnceAndARestartShowsItAgain)
{
    const SwitchCase& c = GetParam();
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    tap(*menu->getSettingsButton());
    SettingsPanel* panel = openPanel(*menu);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(SettingsPanel::showsOn(*(panel->*c.get)()), c.byDefault);

    tap(*(panel->*c.get)());
    EXPECT_EQ(SettingsPanel::showsOn(*(panel->*c.get)()), !c.byDefault);
    EXPECT_EQ(reopenStore()->getBool(c.key, c.byDefault), !c.byDefault) << "flushed at once";

    // A new process: a fresh store on the same files.
    restartEngine();
    menu = runMenu();
    ASSERT_NE(menu, nullptr);
    tap(*menu->getSettingsButton());
    panel = openPanel(*menu);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(SettingsPanel::showsOn(*(panel->*c.get)()), !c.byDefault);
    tap(*(panel->*c.get)());
    EXPECT_EQ(SettingsPanel::showsOn(*(panel->*c.get)()), c.byDefault);
    EXPECT_EQ(reopenStore()->getBool(c.key, !c.byDefault), c.byDefault);
}

INSTANTIATE_TEST_SUITE_P(Switches, SettingsSwitchTest,
    ::testing::Values(SwitchCase { "sound", keys::isSound, true, &SettingsPanel::getSoundSwitch },
        SwitchCase { "fastForward", keys::fastForwardShown, true, &SettingsPanel::getFastForwardSwitch },
        SwitchCase { "wholeBoard", keys::wholeBoardOnTall, false, &SettingsPanel::getWholeBoardSwitch }),
    [](const ::testing::TestParamInfo<SwitchCase>& param) { return std::string(param.param.name); });

TEST_F(SettingsPanelTest, TheSoundSwitchIsTheMenusOwnBothWays)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    tap(*menu->getSettingsButton());
    SettingsPanel* panel = openPanel(*menu);
    ASSERT_NE(panel, nullptr);

    // The panel's switch turns the menu's.
    tap(*panel->getSoundSwitch());
    EXPECT_FALSE(menu->isSoundOn());
    EXPECT_FALSE(menuShowsSoundOn(*menu));
    EXPECT_FLOAT_EQ(SoundEngine::instance().effectsVolume(), 0.0f);
    EXPECT_FALSE(SettingsPanel::showsOn(*panel->getSoundSwitch()));

    // The menu's switch (under the panel's cover it takes no touch) turns the panel's.
    tap(*menu->getSoundItem());
    EXPECT_FALSE(menu->isSoundOn()) << "the cover keeps the touch from the menu";
    menu->onSound();
    EXPECT_TRUE(menu->isSoundOn());
    EXPECT_TRUE(SettingsPanel::showsOn(*panel->getSoundSwitch()));
    EXPECT_FLOAT_EQ(SoundEngine::instance().effectsVolume(), 1.0f);

    // Closed and opened again, it shows the menu's state.
    menu->onSound();
    tap(*panel->getCloseButton());
    EXPECT_EQ(openPanel(*menu), nullptr);
    EXPECT_FALSE(menuShowsSoundOn(*menu));
    tap(*menu->getSettingsButton());
    ASSERT_NE(openPanel(*menu), nullptr);
    EXPECT_FALSE(SettingsPanel::showsOn(*openPanel(*menu)->getSoundSwitch()));
}

TEST_F(SettingsPanelTest, TheKeyboardOpensThePanelWorksItsSwitchesAndClosesIt)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    FocusNavigator focus;
    key(KeyCode::Tab);
    ASSERT_TRUE(tabTo(focus, menu->getSettingsButton())) << "the gear takes the focus";
    key(KeyCode::Enter);
    SettingsPanel* panel = openPanel(*menu);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(focus.shownFocus(), panel->getSoundSwitch()) << "the panel holds the focus, from its first switch";
    EXPECT_FALSE(focus.scan().contains(menu->getPlayButton()));

    ASSERT_TRUE(tabTo(focus, panel->getWholeBoardSwitch()));
    key(KeyCode::Space);
    EXPECT_TRUE(store().getBool(keys::wholeBoardOnTall, false));
    ASSERT_TRUE(tabTo(focus, panel->getCloseButton()));

    key(KeyCode::Back);
    EXPECT_EQ(openPanel(*menu), nullptr) << "back closes the panel";
    EXPECT_EQ(focus.shownFocus(), menu->getSettingsButton()) << "the focus goes back to the gear";
    key(KeyCode::Enter);
    ASSERT_NE(openPanel(*menu), nullptr);
    EXPECT_TRUE(SettingsPanel::showsOn(*openPanel(*menu)->getWholeBoardSwitch()));
}

TEST_F(SettingsPanelTest, TheRecentReplaysAreListedNewestFirstAndATapOrTheKeyboardWatchesOne)
{
    MainScene* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::filesystem::path> watched;
    SettingsPanel::Hooks hooks;
    hooks.watch = [&watched](const std::filesystem::path& file) { watched.push_back(file); };
    std::vector<ReplayLibrary::Entry> replays;
    for (int i = 0; i < 8; ++i) {
        replays.push_back({ "replay-" + std::to_string(i) + ".txt", "stage " + std::to_string(40 - i) });
    }
    SettingsPanel* panel = SettingsPanel::create(replays, hooks);
    ASSERT_NE(panel, nullptr);
    menu->addChild(panel, 100);
    const std::vector<Button*>& entries = panel->getReplayEntries();
    ASSERT_EQ(entries.size(), replays.size());
    EXPECT_GT(entries[0]->getPositionY(), entries[1]->getPositionY()) << "newest at the top";
    EXPECT_NE(childOf<BitmapLabel>(*entries[1]), nullptr);
    EXPECT_EQ(childOf<BitmapLabel>(*entries[1])->getString(), "stage 39");

    tap(*entries[1]);
    EXPECT_EQ(watched, std::vector<std::filesystem::path> { "replay-1.txt" });

    // The last entry lies below the list's window: the focus scrolls it into view.
    FocusNavigator focus;
    key(KeyCode::Tab);
    ASSERT_TRUE(tabTo(focus, entries.back()));
    key(KeyCode::Enter);
    EXPECT_EQ(watched.back(), "replay-7.txt");
}

} // namespace
} // namespace yb::test
