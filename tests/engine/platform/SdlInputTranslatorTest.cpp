#include "SdlInputTranslator.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

using Kind = InputEvent::Kind;

/// A high-density window: 540 x 960 window units over 1080 x 1920 pixels.
const SdlInputTranslator::Surface surface { { 1080, 1920 }, { 540, 960 },
    ViewFit::fixedHeight({ 1080, 1920 }, { 1242, 2208 }) };

// SDL_Event is a union, so it is zeroed first and then only the button member is filled, to match
// the type.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event event {};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y)
{
    SDL_Event event {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// A nonzero repeat marks a press that the system generated because the key is being held.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0)
{
    SDL_Event event {};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.repeat = repeat;
    return event;
}

SDL_Event window(SDL_WindowEventID id)
{
    SDL_Event event {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

class SdlInputTranslatorTest : public ::testing::Test {
protected:
    // Each call returns only the events this one input caused, while the translator's state
    // carries over to the next call in the same test.
    std::vector<InputEvent> feed(const SDL_Event& event)
    {
        std::vector<InputEvent> out;
        m_translator.translate(event, surface, out);
        return out;
    }

    SdlInputTranslator m_translator;
};

// A failed ASSERT here leaves only this helper; the calling test goes on.
void expectTouch(const std::vector<InputEvent>& events, TouchPhase phase, Vec2 location)
{
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Touch);
    EXPECT_EQ(events[0].phase, phase);
    EXPECT_NEAR(events[0].location.x, location.x, 0.01f);
    EXPECT_NEAR(events[0].location.y, location.y, 0.01f);
}

TEST_F(SdlInputTranslatorTest, TheLeftButtonIsOneTouchInDesignUnits)
{
    // Window (270, 480) is pixel (540, 960), the middle of the frame, and so the middle of the
    // design area.
    expectTouch(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480)), TouchPhase::Began, { 621, 1104 });
    // The top left corner of the window is the top left in design units too, where y is at its
    // largest.
    expectTouch(feed(mouseMotion(0, 0)), TouchPhase::Moved, { 0, 2208 });
    // A second press while held (another button's, say) starts nothing.
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10)).empty());
    expectTouch(feed(mouseButton(SDL_MOUSEBUTTONUP, 540, 960)), TouchPhase::Ended, { 1242, 0 });
    EXPECT_FALSE(m_translator.isTouchDown());
}

TEST_F(SdlInputTranslatorTest, HoveringAndOtherButtonsAreNotTouches)
{
    // Motion counts only while a touch is held.
    EXPECT_TRUE(feed(mouseMotion(100, 100)).empty());
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT)).empty());
    // The right press above started no touch, so this left release has nothing to end.
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONUP, 100, 100)).empty());
}

TEST_F(SdlInputTranslatorTest, LosingFocusCancelsAHeldTouch)
{
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    // The focus event carries no position, so the cancel must use the one remembered from the
    // press: (100, 200) is pixel (200, 400), which lies 1520 up from the bottom and gives (230,
    // 1748).
    expectTouch(feed(window(SDL_WINDOWEVENT_FOCUS_LOST)), TouchPhase::Cancelled,
        { 100 * 2 * 2208.0f / 1920, (960 - 200) * 2 * 2208.0f / 1920 });
    // The release that follows belongs to no touch.
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONUP, 100, 200)).empty());
    // The touch was already cancelled, so losing focus again has nothing to report.
    EXPECT_TRUE(feed(window(SDL_WINDOWEVENT_FOCUS_LOST)).empty());
}

TEST_F(SdlInputTranslatorTest, MinimisingGoesToTheBackgroundOnceAndRestoringComesBack)
{
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    const std::vector<InputEvent> away = feed(window(SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_EQ(away.size(), 2u);
    // The cancel comes first, so the touch is closed before the game hears that it is going away.
    EXPECT_EQ(away[0].phase, TouchPhase::Cancelled);
    EXPECT_EQ(away[1].kind, Kind::Background);
    // Already minimised: a repeated event must not send a second Background.
    EXPECT_TRUE(feed(window(SDL_WINDOWEVENT_MINIMIZED)).empty());

    const std::vector<InputEvent> back = feed(window(SDL_WINDOWEVENT_RESTORED));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].kind, Kind::Foreground);
    // Restoring a window that was never minimised is no comeback.
    EXPECT_TRUE(feed(window(SDL_WINDOWEVENT_RESTORED)).empty());
    // Being shown also brings nothing back unless the window was minimised before.
    EXPECT_TRUE(feed(window(SDL_WINDOWEVENT_SHOWN)).empty());
}

TEST_F(SdlInputTranslatorTest, WindowLifeEvents)
{
    // Every size change is reported, even a repeated one, so feeding the event again on the next
    // line is fine.
    ASSERT_EQ(feed(window(SDL_WINDOWEVENT_SIZE_CHANGED)).size(), 1u);
    EXPECT_EQ(feed(window(SDL_WINDOWEVENT_SIZE_CHANGED))[0].kind, Kind::Resized);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(feed(quit).size(), 1u);
    EXPECT_EQ(feed(quit)[0].kind, Kind::Quit);
}

struct KeyCase {
    SDL_Keycode sym;
    KeyCode expected;
};

class KeyTranslation : public ::testing::TestWithParam<KeyCase> { };

TEST_P(KeyTranslation, PressAndReleaseReachTheEngine)
{
    SdlInputTranslator translator;
    std::vector<InputEvent> out;
    // Both events go into one list, which shows that translate appends and does not clear what is
    // there.
    translator.translate(key(SDL_KEYDOWN, GetParam().sym), surface, out);
    translator.translate(key(SDL_KEYUP, GetParam().sym), surface, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::Key);
    EXPECT_EQ(out[0].key, GetParam().expected);
    EXPECT_TRUE(out[0].pressed);
    EXPECT_EQ(out[1].key, GetParam().expected);
    EXPECT_FALSE(out[1].pressed);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTranslation,
    ::testing::Values(KeyCase { SDLK_ESCAPE, KeyCode::Back }, KeyCase { SDLK_BACKSPACE, KeyCode::Back },
        KeyCase { SDLK_AC_BACK, KeyCode::Back }, KeyCase { SDLK_SPACE, KeyCode::Space },
        KeyCase { SDLK_RETURN, KeyCode::Enter }, KeyCase { SDLK_KP_ENTER, KeyCode::Enter },
        KeyCase { SDLK_LEFT, KeyCode::Left }, KeyCase { SDLK_RIGHT, KeyCode::Right }, KeyCase { SDLK_UP, KeyCode::Up },
        KeyCase { SDLK_DOWN, KeyCode::Down }, KeyCase { SDLK_TAB, KeyCode::Tab },
        KeyCase { SDLK_PAUSE, KeyCode::Pause }, KeyCase { SDLK_p, KeyCode::Pause }, KeyCase { SDLK_f, KeyCode::F },
        KeyCase { SDLK_r, KeyCode::R }));

TEST_F(SdlInputTranslatorTest, ShiftTabIsBackTabAndItsReleaseMatchesThePress)
{
    SDL_Event press = key(SDL_KEYDOWN, SDLK_TAB);
    press.key.keysym.mod = KMOD_LSHIFT;
    const std::vector<InputEvent> down = feed(press);
    // Shift let go first: the release still ends the BackTab.
    const std::vector<InputEvent> up = feed(key(SDL_KEYUP, SDLK_TAB));
    ASSERT_EQ(down.size(), 1u);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(down[0].key, KeyCode::BackTab);
    EXPECT_EQ(up[0].key, KeyCode::BackTab);
    EXPECT_FALSE(up[0].pressed);
}

TEST_F(SdlInputTranslatorTest, GamepadButtonsTheLeftStickAndRemovalArePadInput)
{
    SDL_Event button {};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.which = 3;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    SDL_Event stick {};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.which = 3;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    stick.caxis.value = -32767;
    SDL_Event otherAxis = stick;
    otherAxis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    SDL_Event removed {};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 3;

    const std::vector<InputEvent> pressed = feed(button);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0].kind, Kind::PadButton);
    EXPECT_EQ(pressed[0].padButton, PadButton::Left);
    EXPECT_EQ(pressed[0].pad, 3);
    EXPECT_TRUE(pressed[0].pressed);
    const std::vector<InputEvent> moved = feed(stick);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].kind, Kind::PadStick);
    EXPECT_FLOAT_EQ(moved[0].axis, -1);
    EXPECT_TRUE(feed(otherAxis).empty());
    const std::vector<InputEvent> gone = feed(removed);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].kind, Kind::PadRemoved);
    EXPECT_EQ(gone[0].pad, 3);
}

TEST_F(SdlInputTranslatorTest, HeldKeysDoNotRepeatAndOtherKeysAreIgnored)
{
    // Escape is a translated key, so it is the repeat flag alone that silences this press.
    EXPECT_TRUE(feed(key(SDL_KEYDOWN, SDLK_ESCAPE, 1)).empty());
    EXPECT_TRUE(feed(key(SDL_KEYDOWN, SDLK_a)).empty());
}

TEST_F(SdlInputTranslatorTest, F11TogglesFullscreenOnPressOnly)
{
    const std::vector<InputEvent> press = feed(key(SDL_KEYDOWN, SDLK_F11));
    ASSERT_EQ(press.size(), 1u);
    EXPECT_EQ(press[0].kind, Kind::ToggleFullscreen);
    // The release must stay silent, or each keystroke would toggle twice and end where it began.
    EXPECT_TRUE(feed(key(SDL_KEYUP, SDLK_F11)).empty());
}

} // namespace
} // namespace yb
