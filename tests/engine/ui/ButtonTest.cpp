/*
 * Drives a Button with simulated touches and checks the events, clicks and pictures that result.
 * The fixture puts a button with red, green and blue looks into the scene and records what its two
 * listeners receive, so a test sends touches and then compares m_events and m_clicks. Looks are
 * checked by drawing the scene and reading a pixel. The last suite destroys the button or what
 * holds it from inside its own callback and checks that no further events arrive.
 */
#include "UiFixture.h"

#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "ui/Button.h"

#include <vector>

namespace yb::test {
namespace {

using Events = std::vector<TouchEventType>;
using enum TouchEventType;

// The button is 100 x 60 around (400, 500).
constexpr Vec2 onButton { 420, 510 };
constexpr Vec2 alsoOnButton { 380, 490 };
// The button covers x 350 to 450 and y 470 to 530, so this point is well outside while the two
// above are inside.
constexpr Vec2 offButton { 700, 900 };

class ButtonTest : public UiFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the picture writing and the scene used below come
        // from it.
        UiFixture::SetUp();
        writePicture("btn.png", 100, 60, red);
        writePicture("btn_pressed.png", 100, 60, green);
        writePicture("btn_disabled.png", 100, 60, blue);
        m_button = Button::create("btn.png", "btn_pressed.png", "btn_disabled.png");
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // m_button without checking it.
        ASSERT_NE(m_button, nullptr);
        m_button->setPosition(400, 500);
        m_button->addTouchEventListener([this](Ref* sender, TouchEventType type) {
            EXPECT_EQ(sender, m_button);
            m_events.push_back(type);
        });
        // Clicks are counted apart from touch events, so a test can tell an Ended from a click
        // that failed to follow.
        m_button->addClickEventListener([this](Ref*) { ++m_clicks; });
        scene().addChild(m_button);
    }

    Button* m_button = nullptr;
    Events m_events;
    int m_clicks = 0;
};

TEST_F(ButtonTest, ContentSizeAndAnchorComeFromTheNormalLook)
{
    EXPECT_EQ(m_button->getContentSize(), Size(100, 60));
    EXPECT_EQ(m_button->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

// A tap has no Moved between its two events, and the click comes with the release.
TEST_F(ButtonTest, TapReportsBeganThenEndedAndClicks)
{
    tap(onButton);
    EXPECT_EQ(m_events, (Events { Began, Ended }));
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(ButtonTest, MovesInsideAreReportedAndTheEndInsideFires)
{
    down(onButton);
    EXPECT_TRUE(m_button->isHighlighted());
    move(alsoOnButton);
    up(alsoOnButton);
    EXPECT_EQ(m_events, (Events { Began, Moved, Ended }));
    EXPECT_EQ(m_clicks, 1);
}

// Moves are still reported after the finger leaves, but the highlight goes at once. The release
// point decides the outcome: outside gives Cancelled and no click.
TEST_F(ButtonTest, ReleasingOutsideIsCancelled)
{
    down(onButton);
    move(offButton);
    EXPECT_FALSE(m_button->isHighlighted());
    up(offButton);
    EXPECT_EQ(m_events, (Events { Began, Moved, Cancelled }));
    EXPECT_EQ(m_clicks, 0);
}

// Leaving the button does not give up the touch. Returning restores the highlight, and the release
// counts as if the finger had stayed.
TEST_F(ButtonTest, ComingBackInsideBeforeReleaseStillEnds)
{
    down(onButton);
    move(offButton);
    move(onButton);
    EXPECT_TRUE(m_button->isHighlighted());
    up(onButton);
    EXPECT_EQ(m_events, (Events { Began, Moved, Moved, Ended }));
}

TEST_F(ButtonTest, PlatformCancelIsReportedAsCancelled)
{
    down(onButton);
    // The point is still on the button, so it is the phase and not the position that makes this a
    // cancel.
    touch(TouchPhase::Cancelled, onButton);
    EXPECT_EQ(m_events, (Events { Began, Cancelled }));
    EXPECT_EQ(m_clicks, 0);
}

// A touch is claimed when it goes down. One that starts outside gives no events, even if it later
// moves onto the button and ends there.
TEST_F(ButtonTest, TouchBegunElsewhereIsNotTheButtons)
{
    down(offButton);
    move(onButton);
    up(onButton);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(ButtonTest, DisabledButtonIgnoresTouches)
{
    m_button->setEnabled(false);
    tap(onButton);
    EXPECT_TRUE(m_events.empty());
}

// The press is closed by one Cancelled, and the later release on the button adds neither an Ended
// nor a click.
TEST_F(ButtonTest, DisablingDuringThePressCancelsIt)
{
    down(onButton);
    m_button->setEnabled(false);
    up(onButton);
    EXPECT_EQ(m_events, (Events { Began, Cancelled }));
    EXPECT_EQ(m_clicks, 0);
}

TEST_F(ButtonTest, HiddenButtonOrParentIgnoresTouches)
{
    m_button->setVisible(false);
    tap(onButton);
    // The button is shown again so that the second tap tests the hidden parent alone.
    m_button->setVisible(true);
    scene().setVisible(false);
    tap(onButton);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(ButtonTest, HitTestFollowsScaledRotatedParents)
{
    Node* parent = Node::create();
    parent->setPosition(200, 300);
    parent->setScale(2);
    parent->setRotation(90);
    scene().addChild(parent);
    m_button->removeFromParent(false);
    // Under the parent, (50, 0) doubles to (100, 0), turns clockwise to (0, -100) and lands at
    // (200, 200) once the parent's (200, 300) is added.
    m_button->setPosition(50, 0);
    parent->addChild(m_button);

    // The parent turns the button a quarter clockwise and doubles it: its
    // centre lands at (200, 200) and its box is 120 wide and 200 high.
    const Vec2 centre = m_button->convertToWorldSpace({ 50, 30 });
    // (50, 30) is the middle of the 100 x 60 content in the button's own space, so it must map to
    // the centre worked out above.
    EXPECT_NEAR(centre.x, 200, 1e-3);
    EXPECT_NEAR(centre.y, 200, 1e-3);
    // The box reaches 60 to each side and 100 up and down. An offset of (50, 90) is inside, but
    // would miss if the rotation were ignored.
    tap({ 200 + 50, 200 + 90 });
    EXPECT_EQ(m_events, (Events { Began, Ended }));
    m_events.clear();
    // With the offsets swapped, 90 is beyond the half width of 60. An unrotated box, 200 wide and
    // 120 high, would wrongly accept it.
    tap({ 200 + 90, 200 + 50 });
    EXPECT_TRUE(m_events.empty());
}

// The count below stays 0 while the button takes the touch and rises to 1 for a tap beside it,
// which shows that the listener does work.
TEST_F(ButtonTest, ClaimedTouchIsSwallowed)
{
    listenBelow();
    tap(onButton);
    EXPECT_EQ(touchesBelow(), 0);
    tap(offButton);
    EXPECT_EQ(touchesBelow(), 1);
}

TEST_F(ButtonTest, LooksFollowThePressAndTheState)
{
    OffscreenCanvas canvas(800, 800);
    canvas.drawFrame(scene());
    EXPECT_EQ(canvas.pixelYUp(400, 500), red);
    down(onButton);
    canvas.drawFrame(scene());
    EXPECT_EQ(canvas.pixelYUp(400, 500), green);
    up(onButton);
    // Brightness affects the look alone: the button is still enabled but shows its disabled
    // picture. The reverse case follows, where disabling a bright button gives the same picture.
    m_button->setBright(false);
    canvas.drawFrame(scene());
    EXPECT_EQ(canvas.pixelYUp(400, 500), blue);
    m_button->setBright(true);
    m_button->setEnabled(false);
    canvas.drawFrame(scene());
    EXPECT_EQ(canvas.pixelYUp(400, 500), blue);
}

TEST_F(ButtonTest, PressedZoomGrowsTheLookNotTheNode)
{
    m_button->setPressedZoom(true, 0.2f);
    OffscreenCanvas canvas(800, 800);
    down(onButton);
    canvas.drawFrame(scene());
    // 100 wide grows to 120 about the centre: it now starts at x = 340, not 350.
    EXPECT_EQ(canvas.pixelYUp(345, 500), green);
    // x = 335 is left of the grown edge too, so the black background shows that the look grew by
    // 0.2 and no further.
    EXPECT_EQ(canvas.pixelYUp(335, 500), Color4B(0, 0, 0, 255));
    EXPECT_EQ(m_button->getScale(), 1.0f);
}

TEST_F(ButtonTest, LooksFromSpriteFramesWithFallbacks)
{
    Texture* texture = TextureCache::instance().addImage("btn_pressed.png");
    ASSERT_NE(texture, nullptr);
    // The frame must be registered before the button is created, as the button finds it by this
    // name. It holds the green picture, which sets it apart from the red button.
    SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::create(texture), "frame_btn.png");
    Button* framed = Button::create("frame_btn.png", "", "", ImageSource::SpriteFrame);
    framed->setPosition(150, 150);
    scene().addChild(framed);
    EXPECT_EQ(framed->getContentSize(), Size(100, 60));
    // The pressed and disabled names are empty, so the disabled button falls back to its normal
    // look and stays green.
    framed->setEnabled(false);
    OffscreenCanvas canvas(800, 800);
    canvas.drawFrame(scene());
    EXPECT_EQ(canvas.pixelYUp(150, 150), green);
}

// Creation still returns a button, but its size is zero, so even a tap exactly at its position
// does not hit it.
TEST_F(ButtonTest, MissingPictureLeavesAnEmptyButton)
{
    Button* empty = Button::create("no_such_button.png");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(logged("no_such_button.png"));
    EXPECT_EQ(empty->getContentSize(), Size());
    int events = 0;
    empty->addTouchEventListener([&](Ref*, TouchEventType) { ++events; });
    empty->setPosition(100, 100);
    scene().addChild(empty);
    tap({ 100, 100 });
    EXPECT_EQ(events, 0);
}

// Names what the callback removes and the event on which it does so.
enum class Teardown { RemoveSelfOnBegan, RemoveParentOnEnded, RemoveParentOnCancelled, ReplaceSceneOnEnded };

class ButtonTeardownTest : public ButtonTest, public ::testing::WithParamInterface<Teardown> { };

TEST_P(ButtonTeardownTest, CallbackMayDestroyWhatHoldsTheButton)
{
    Layer* dialog = Layer::create();
    scene().addChild(dialog);
    // The button moves into a dialog so that removing its parent is a different case from
    // replacing the scene.
    m_button->removeFromParent(false);
    dialog->addChild(m_button);
    int calls = 0;
    m_button->addTouchEventListener([&](Ref*, TouchEventType type) {
        ++calls;
        switch (GetParam()) {
        case Teardown::RemoveSelfOnBegan:
            if (type == Began) {
                m_button->removeFromParent();
            }
            break;
        case Teardown::RemoveParentOnEnded:
            if (type == Ended) {
                dialog->removeFromParent();
            }
            break;
        case Teardown::RemoveParentOnCancelled:
            if (type == Cancelled) {
                dialog->removeFromParent();
            }
            break;
        case Teardown::ReplaceSceneOnEnded:
            if (type == Ended) {
                Director::instance().replaceScene(Scene::create());
            }
            break;
        }
    });
    down(onButton);
    // The cancel case has to drag off and release outside to get its Cancelled. The others stay on
    // the button, so their release gives Ended. After RemoveSelfOnBegan, the move and release
    // arrive when the button has already left the tree.
    move(GetParam() == Teardown::RemoveParentOnCancelled ? offButton : onButton);
    up(GetParam() == Teardown::RemoveParentOnCancelled ? offButton : onButton);
    // Two frames let work that waits for a frame finish before the old spot is tapped again.
    frames(2);
    // The gesture gives a different number of calls in each case, so the count is taken here and
    // must not change.
    const int callsBefore = calls;
    tap(onButton);
    frames(2);
    EXPECT_EQ(calls, callsBefore);
}

INSTANTIATE_TEST_SUITE_P(Ways, ButtonTeardownTest,
    ::testing::Values(Teardown::RemoveSelfOnBegan, Teardown::RemoveParentOnEnded, Teardown::RemoveParentOnCancelled,
        Teardown::ReplaceSceneOnEnded));

} // namespace
} // namespace yb::test
