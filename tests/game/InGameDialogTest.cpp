// Every dialog laid over a game: no touch reaches the game through it, and
// drawn headless it darkens the whole screen with its own buttons on top.
#include "BonusLayer.h"
#include "EndLayer.h"
#include "GameScene.h"
#include "InGameDialogTestSupport.h"
#include "OverLayer.h"
#include "PauseLayer.h"
#include "RateLayer.h"
#include "SettingsKeys.h"
#include "platform/HeadlessView.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/MenuItemImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace yb::test {
namespace {

enum class Shown { Pause, GameOver, Revive, Bonus, Rate };

struct DialogCase {
    const char* name;
    Shown shown;
};

class OverGameTest : public InGameDialogTest, public ::testing::WithParamInterface<DialogCase> {
protected:
    /// Brings the game to the dialog of the case; returns the button it is
    /// chiefly about (non-owning), or null when the dialog did not open.
    Node* openDialog()
    {
        switch (GetParam().shown) {
        case Shown::Pause:
            game()->PauseGame();
            return itemOf(dialog<PauseLayer>(), &PauseLayer::getContinueItem);
        case Shown::GameOver:
            lose(false);
            return itemOf(dialog<OverLayer>(), &OverLayer::getReplayItem);
        case Shown::Revive:
            lose(true);
            return itemOf(dialog<EndLayer>(), &EndLayer::getReviveItem);
        case Shown::Bonus:
            game()->setHasGoldenBrick(1);
            host().answer("vidRequestcb", "1");
            game()->CheckGameOver();
            return itemOf(dialog<BonusLayer>(), &BonusLayer::getCoinsItem);
        case Shown::Rate:
            return openRatePrompt();
        }
        return nullptr;
    }

private:
    template <typename D, typename Item> static Node* itemOf(const D* shown, Item* (D::*get)() const)
    {
        return shown ? (shown->*get)() : nullptr;
    }

    /// A game lost with a new best of 21: the rate prompt over the game-over dialog.
    Node* openRatePrompt()
    {
        store().setInt(keys::topPoint, 21);
        OverLayer* over = OverLayer::create(21);
        game()->addChild(over, 100);
        const RateLayer* prompt = childOf<RateLayer>(*over);
        return prompt ? prompt->getRateButton() : nullptr;
    }
};

INSTANTIATE_TEST_SUITE_P(Dialogs, OverGameTest,
    ::testing::Values(DialogCase { "Pause", Shown::Pause }, DialogCase { "GameOver", Shown::GameOver },
        DialogCase { "Revive", Shown::Revive }, DialogCase { "Bonus", Shown::Bonus },
        DialogCase { "Rate", Shown::Rate }),
    [](const ::testing::TestParamInfo<DialogCase>& test) { return std::string(test.param.name); });

/// Spots away from every dialog's buttons: the corners, the pause button, the middle of the board.
constexpr Vec2 emptySpots[] = { { 20, 20 }, { 1222, 20 }, { 20, 2188 }, { 1222, 2188 }, { 100, 2108 }, { 300, 1300 } };

TEST_F(InGameDialogTest, WithNoDialogATouchReachesTheGame)
{
    ASSERT_NE(game()->getGuide(), nullptr);
    touch(TouchPhase::Began, Vec2(300, 1300));
    EXPECT_EQ(game()->getGuide(), nullptr) << "the game's first touch takes the guide away";
}

TEST_P(OverGameTest, NoTouchReachesTheGameThroughTheDialog)
{
    ASSERT_NE(openDialog(), nullptr);
    const bool paused = game()->isPaused();
    for (const Vec2 spot : emptySpots) {
        touch(TouchPhase::Began, spot);
        touch(TouchPhase::Moved, spot + Vec2(40, -300));
        touch(TouchPhase::Ended, spot + Vec2(40, -300));
    }
    stepFrames(1);
    EXPECT_NE(game()->getGuide(), nullptr);
    EXPECT_FALSE(game()->isAiming());
    EXPECT_EQ(game()->getShotBalls(), 0);
    EXPECT_EQ(game()->isPaused(), paused);
}

constexpr int screenWidth = 1080;
constexpr int screenHeight = 1920;
constexpr float pixelsPerUnit = screenHeight / 2208.0f;

/// The pixel under design point `at` of the last frame.
Color4B pixelAt(const HeadlessView& view, Vec2 at)
{
    const auto x = static_cast<int>(std::lround(at.x * pixelsPerUnit));
    const auto y = static_cast<int>(std::lround(screenHeight - at.y * pixelsPerUnit));
    return view.pixelAt(std::clamp(x, 0, screenWidth - 1), std::clamp(y, 0, screenHeight - 1)).value_or(Color4B {});
}

int brightness(Color4B colour)
{
    return colour.r + colour.g + colour.b;
}

TEST_P(OverGameTest, DrawnItDarkensTheWholeScreenUnderItsOwnButtons)
{
    std::unique_ptr<HeadlessView> created = HeadlessView::create(screenWidth, screenHeight);
    ASSERT_NE(created, nullptr);
    HeadlessView& view = *created;
    Director::instance().setView(std::move(created));
    stepFrames(1);
    constexpr Vec2 corners[] = { { 2, 2 }, { 1240, 2 }, { 2, 2206 }, { 1240, 2206 } };
    for (const Vec2 corner : corners) {
        ASSERT_GE(brightness(pixelAt(view, corner)), 90) << "the game's background at " << corner.x << "," << corner.y;
    }

    const Node* button = openDialog();
    ASSERT_NE(button, nullptr);
    stepFrames(1);
    for (const Vec2 corner : corners) {
        EXPECT_LE(brightness(pixelAt(view, corner)), 45) << "covered at " << corner.x << "," << corner.y;
    }
    // Near the button's left end, clear of its caption and icon.
    const Vec2 onButton = button->convertToWorldSpace(
        Vec2(0.08f * button->getContentSize().width, 0.5f * button->getContentSize().height));
    EXPECT_GE(brightness(pixelAt(view, onButton)), 150) << "the button is drawn over the cover";

    // For a person to look at: YB_DIALOG_SHOTS names a directory for the pictures.
    if (const char* shots = std::getenv("YB_DIALOG_SHOTS")) {
        const std::string path = (std::filesystem::path(shots) / (std::string(GetParam().name) + ".png")).string();
        EXPECT_TRUE(view.saveScreenshot(path));
    }
}

} // namespace
} // namespace yb::test
