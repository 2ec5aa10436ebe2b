#include "platform/GamepadKeys.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace yb {
namespace {

using Keys = std::vector<std::pair<KeyCode, bool>>;

class GamepadKeysTest : public ::testing::Test {
protected:
    Keys m_keys;
    GamepadKeys m_pads { [this](KeyCode key, bool pressed) { m_keys.emplace_back(key, pressed); } };
};

TEST_F(GamepadKeysTest, ButtonsStandForTheKeysTheGameKnows)
{
    const std::pair<PadButton, KeyCode> table[] = {
        { PadButton::A, KeyCode::Enter },
        { PadButton::B, KeyCode::Back },
        { PadButton::Back, KeyCode::Back },
        { PadButton::Start, KeyCode::Pause },
        { PadButton::Up, KeyCode::Up },
        { PadButton::Down, KeyCode::Down },
        { PadButton::Left, KeyCode::Left },
        { PadButton::Right, KeyCode::Right },
    };
    for (const auto& [button, key] : table) {
        m_keys.clear();
        m_pads.button(1, button, true);
        m_pads.button(1, button, false);
        EXPECT_EQ(m_keys, (Keys { { key, true }, { key, false } })) << static_cast<int>(button);
    }
    m_keys.clear();
    m_pads.button(1, PadButton::X, true);
    m_pads.button(1, PadButton::Y, false);
    EXPECT_TRUE(m_keys.empty());
}

TEST_F(GamepadKeysTest, TheStickHoldsAnArrowPastHalfWayAndLetsGoNearTheMiddle)
{
    // Each position with the key changes it brings.
    const std::pair<float, Keys> path[] = {
        { -0.4f, {} },
        { -0.6f, { { KeyCode::Left, true } } },
        { -0.35f, {} }, // between the thresholds: still held
        { -0.2f, { { KeyCode::Left, false } } },
        { 0.9f, { { KeyCode::Right, true } } },
        { -1.0f, { { KeyCode::Right, false }, { KeyCode::Left, true } } },
        { 0.0f, { { KeyCode::Left, false } } },
    };
    for (const auto& [x, changes] : path) {
        m_keys.clear();
        m_pads.stick(1, x);
        EXPECT_EQ(m_keys, changes) << "x " << x;
    }
}

TEST_F(GamepadKeysTest, APadTakenAwayLetsGoOfItsKeysAndPauses)
{
    m_pads.stick(1, -1);
    m_pads.button(1, PadButton::A, true);
    m_pads.button(2, PadButton::Down, true);
    m_keys.clear();
    m_pads.removed(1);
    EXPECT_EQ(m_keys,
        (Keys { { KeyCode::Left, false }, { KeyCode::Enter, false }, { KeyCode::Pause, true },
            { KeyCode::Pause, false } }));
    // The other pad still holds its button; pad 1's release, after the fact, changes nothing.
    m_keys.clear();
    m_pads.button(1, PadButton::A, false);
    m_pads.button(2, PadButton::Down, false);
    EXPECT_EQ(m_keys, (Keys { { KeyCode::Down, false } }));
}

TEST_F(GamepadKeysTest, ARepeatedPressOrAStrayReleaseChangesNothing)
{
    m_pads.button(1, PadButton::B, false);
    m_pads.button(1, PadButton::B, true);
    m_pads.button(1, PadButton::B, true);
    EXPECT_EQ(m_keys, (Keys { { KeyCode::Back, true } }));
}

} // namespace
} // namespace yb
