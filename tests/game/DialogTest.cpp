// The modal dialog base and the busy indicator: what a shown dialog keeps
// from the screen below, and how the indicator answers and leaves.
#include "Dialog.h"
#include "LoadingLayer.h"
#include "MenuTestSupport.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "render/ColorLayer.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"

#include <algorithm>

namespace yb::test {
namespace {

/// A running scene with a touch listener that counts what reaches it, and a
/// dialog over it holding one button.
class DialogTest : public MenuTest {
protected:
    // The counting listener hangs on a plain node in the scene and the dialog is added above it at
    // order 100, so a touch that the dialog lets through shows up in m_belowTouches. The scene
    // runs only once both are in place.
    void SetUp() override
    {
        MenuTest::SetUp();
        Scene* scene = Scene::create();
        m_below = TouchListener::create();
        m_below->onBegan = [this](Touch&, Event&) {
            ++m_belowTouches;
            return true;
        };
        Node* screen = Node::create();
        scene->addChild(screen);
        // The listener's rank follows the place of its node in the scene graph. That makes the
        // dialog's position above the screen decide who hears a touch first.
        Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(m_below, screen);

        m_dialog = Dialog::create();
        ASSERT_NE(m_dialog, nullptr);
        m_button = Button::create("bs_out.png", "", "", ImageSource::SpriteFrame);
        m_button->setPosition(600, 1000);
        // Only Ended events count, so one complete tap adds exactly 1, however many other events
        // the button reports.
        m_button->addTouchEventListener(
            [this](Ref*, TouchEventType type) { m_buttonEnded += type == TouchEventType::Ended ? 1 : 0; });
        m_dialog->addChild(m_button, 1);
        scene->addChild(m_dialog, 100);
        Director::instance().runWithScene(scene);
    }

    TouchListener* m_below = nullptr;
    int m_belowTouches = 0;
    Dialog* m_dialog = nullptr;
    Button* m_button = nullptr;
    int m_buttonEnded = 0;
};

// The touch at (100, 100) is far from the button at (600, 1000), so only the dialog itself can
// swallow it. Removing the dialog must also end its blocking, otherwise the screen below would
// stay deaf.
TEST_F(DialogTest, ATouchOnEmptySpaceIsSwallowedWhileItsOwnButtonStillWorks)
{
    touch(TouchPhase::Began, Vec2(100, 100));
    touch(TouchPhase::Moved, Vec2(120, 140));
    touch(TouchPhase::Ended, Vec2(120, 140));
    EXPECT_EQ(m_belowTouches, 0) << "the screen below must not hear a touch on the dialog";

    tap(*m_button);
    EXPECT_EQ(m_buttonEnded, 1);
    EXPECT_EQ(m_belowTouches, 0);

    m_dialog->removeFromParent();
    touch(TouchPhase::Began, Vec2(100, 100));
    touch(TouchPhase::Ended, Vec2(100, 100));
    EXPECT_EQ(m_belowTouches, 1) << "once the dialog is gone the screen hears touches again";
}

TEST_F(DialogTest, TheBlockerClaimsEveryTouchAndNothingElse)
{
    // A default touch carries no position of interest: the blocker has to claim it without looking
    // at where it lies.
    Touch touch;
    Event event(Event::Type::Touch);
    EXPECT_TRUE(m_dialog->blockTouch(touch, event));
}

TEST_F(DialogTest, KeysPassThroughTheDialogUntouched)
{
    int heard = 0;
    KeyListener* keys = KeyListener::create();
    // Only the release of Back is counted, so the press and release dispatched below give 1, not
    // 2.
    keys->onReleased = [&heard](KeyCode key, Event&) { heard += key == KeyCode::Back ? 1 : 0; };
    Director::instance().getEventDispatcher().addListenerWithFixedPriority(keys, 1);
    Director::instance().getEventDispatcher().dispatchKey(KeyCode::Back, true);
    Director::instance().getEventDispatcher().dispatchKey(KeyCode::Back, false);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(m_dialog->isRunning());
    EXPECT_EQ(m_dialog->getParent(), Director::instance().getRunningScene());
}

struct OpacityCase {
    int requested;
    int shown;
};

// GoogleTest finds this overload by its name and prints the two numbers in a failure message
// instead of raw bytes.
void PrintTo(const OpacityCase& given, std::ostream* out)
{
    *out << given.requested << " gives " << given.shown;
}

// DialogTest already derives from the GoogleTest base class, so only the parameter interface is
// mixed in. TestWithParam would bring in that base a second time.
class CoverOpacityTest : public DialogTest, public ::testing::WithParamInterface<OpacityCase> { };

TEST_P(CoverOpacityTest, TheCoverTakesTheLowEightBits)
{
    m_dialog->setBlackLayerOpacity(GetParam().requested);
    EXPECT_EQ(m_dialog->getBlackLayer()->getOpacity(), GetParam().shown);
}

// Out-of-range requests wrap instead of being clamped: 300 is 256 + 44 and gives 44, 256 gives 0,
// and -1 has all low bits set and gives 255.
INSTANTIATE_TEST_SUITE_P(Opacities, CoverOpacityTest,
    ::testing::Values(OpacityCase { 128, 128 }, OpacityCase { 300, 44 }, OpacityCase { 255, 255 },
        OpacityCase { 256, 0 }, OpacityCase { -1, 255 }));

TEST_F(DialogTest, WithoutACallTheCoverIsOpaqueBlackOverTheWholeWindow)
{
    const ColorLayer* cover = m_dialog->getBlackLayer();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getParent(), m_dialog);
    EXPECT_EQ(cover->getOpacity(), 255);
    EXPECT_EQ(cover->getColor(), Color3B::black());
    EXPECT_EQ(cover->getContentSize(), Director::instance().getVisibleSize());
    EXPECT_EQ(cover->getPosition(), Vec2(0, 0));
}

class LoadingLayerTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because it starts the scene that the indicator is
        // added to.
        DialogTest::SetUp();
        m_busy = LoadingLayer::create();
        ASSERT_NE(m_busy, nullptr);
        Director::instance().getRunningScene()->addChild(m_busy, 100);
    }

    [[nodiscard]] bool isShown() const
    {
        // The search compares pointers only and does not follow m_busy, which may already be
        // destroyed once the indicator has left the scene.
        const std::vector<Node*>& children = Director::instance().getRunningScene()->getChildren();
        return std::find(children.begin(), children.end(), m_busy) != children.end();
    }

    LoadingLayer* m_busy = nullptr;
};

TEST_F(LoadingLayerTest, WhileWaitingItSpinsHalfDarkAndBlocksTheScreen)
{
    EXPECT_EQ(m_busy->getBlackLayer()->getOpacity(), 160);
    EXPECT_EQ(m_busy->getSpinner()->getPosition(), Vec2(621, 1104));
    EXPECT_EQ(m_busy->getSuccessPicture()->getPosition(), Vec2(621, 2308));
    EXPECT_EQ(m_busy->getFailurePicture()->getPosition(), Vec2(621, 2308));
    // Two whole cycles of the spinner's two half turns, and a little more.
    expectSpinsClockwise(*m_busy->getSpinner(), 250);

    m_dialog->removeFromParent();
    touch(TouchPhase::Began, Vec2(100, 100));
    touch(TouchPhase::Ended, Vec2(100, 100));
    EXPECT_EQ(m_belowTouches, 0);

    stepFrames(600);
    EXPECT_TRUE(isShown()) << "the indicator has no time-out of its own";
    EXPECT_TRUE(m_busy->getSpinner()->isVisible());
}

TEST_F(LoadingLayerTest, SuccessSlidesItsPictureThroughAndLeavesAfterOnePointFourSeconds)
{
    m_busy->succ();
    EXPECT_FALSE(m_busy->getSpinner()->isVisible());
    EXPECT_FALSE(m_busy->getNetworkPicture()->isVisible());
    // The times add up in frames of 1/60 s: after 30 the picture stands in the centre, after 83
    // (1.38 s) the indicator is still there, and after 85 (1.42 s) it is gone. A change to the
    // slide or wait times has to keep 1.4 s, or 84 frames, between the last two checks.
    stepFrames(30);
    EXPECT_EQ(m_busy->getSuccessPicture()->getPosition(), Vec2(621, 1104));
    stepFrames(53);
    EXPECT_TRUE(isShown()) << "still there before 1.4 s";
    EXPECT_EQ(m_busy->getFailurePicture()->getPosition(), Vec2(621, 2308)) << "the failure picture stays out of sight";
    stepFrames(2);
    EXPECT_FALSE(isShown());
}

TEST_F(LoadingLayerTest, FailureSlidesTheOtherPictureAndLeavesTheScreenTouchable)
{
    m_busy->fail();
    stepFrames(30);
    EXPECT_EQ(m_busy->getFailurePicture()->getPosition(), Vec2(621, 1104));
    EXPECT_EQ(m_busy->getSuccessPicture()->getPosition(), Vec2(621, 2308));
    // Together with the 30 frames above this makes 90, or 1.5 s, which is past the 1.4 s stay.
    stepFrames(60);
    EXPECT_FALSE(isShown());

    // The dialog from the base fixture would swallow the touch as well, so it has to go before the
    // count can tell anything about the indicator.
    m_dialog->removeFromParent();
    touch(TouchPhase::Began, Vec2(100, 100));
    touch(TouchPhase::Ended, Vec2(100, 100));
    EXPECT_EQ(m_belowTouches, 1);
}

} // namespace
} // namespace yb::test
