/*
 * Exercises a scroll view through dispatched touches and stepped frames, mostly reading the result
 * from the inner container's y position. A touch on a child button goes to the button at first;
 * once it has moved beyond the drag threshold the view takes over, the button gets Cancelled and
 * the container follows the finger. A child's screen y is the view's y plus the container's offset
 * plus its own y, which is how the touch points are chosen. SetUp turns inertia off, so a release
 * leaves an exact offset unless a test turns it on.
 */
#include "UiFixture.h"

#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

#include <vector>

namespace yb::test {
namespace {

using Events = std::vector<TouchEventType>;
using enum TouchEventType;


/// A 400 x 600 window at (100, 100) onto a 400 x 1500 container, which
/// starts at y = -900 with its top shown.
class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        writePicture("cell.png", 100, 60, red);
        m_view = ScrollView::create();
        m_view->setContentSize({ 400, 600 });
        m_view->setInnerContainerSize({ 400, 1500 });
        m_view->setPosition(100, 100);
        m_view->setBounceEnabled(true);
        m_view->setInertiaEnabled(false);
        scene().addChild(m_view);
    }

    // Rises from -900 to 0 as the view scrolls from the top of the content to its bottom.
    [[nodiscard]] float offset() const { return m_view->getInnerContainer()->getPositionY(); }

    /// A button in the container at `position`, recording its events.
    Button* addButton(Vec2 position)
    {
        Button* button = Button::create("cell.png");
        button->setPosition(position);
        button->addTouchEventListener([this](Ref*, TouchEventType type) { m_events.push_back(type); });
        // The view passes children on to its inner container, so `position` is in container
        // coordinates and the button scrolls with the content.
        m_view->addChild(button);
        return button;
    }

    ScrollView* m_view = nullptr;
    Events m_events;
};

TEST_F(ScrollViewTest, StartsWithTheTopShownAndChildrenInTheContainer)
{
    EXPECT_FLOAT_EQ(offset(), -900);
    Node* child = Node::create();
    m_view->addChild(child);
    EXPECT_EQ(child->getParent(), m_view->getInnerContainer());
}

TEST_F(ScrollViewTest, ContainerIsNeverSmallerThanTheWindow)
{
    // Both dimensions are raised to the window's size, which leaves no range to scroll: 600 - 600
    // = 0.
    m_view->setInnerContainerSize({ 100, 100 });
    EXPECT_EQ(m_view->getInnerContainerSize(), Size(400, 600));
    EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(ScrollViewTest, GrowingTheContainerKeepsTheTopInPlace)
{
    m_view->setInnerContainerSize({ 400, 2000 });
    EXPECT_FLOAT_EQ(offset(), 600 - 2000);
}

TEST_F(ScrollViewTest, DragMovesTheContainerWithTheFinger)
{
    down({ 300, 300 });
    move({ 300, 315 });
    EXPECT_FLOAT_EQ(offset(), -900) << "a move within the drag threshold scrolls nothing";
    // The whole 200 since the touch began counts, including the 15 held back by the threshold:
    // -900 + 200 = -700.
    move({ 300, 500 });
    EXPECT_FLOAT_EQ(offset(), -700);
    move({ 300, 600 });
    up({ 300, 600 });
    EXPECT_FLOAT_EQ(offset(), -600);
    frames(30);
    EXPECT_FLOAT_EQ(offset(), -600);
}

TEST_F(ScrollViewTest, DragPastTheTopBouncesBackWithinBounds)
{
    down({ 300, 600 });
    move({ 300, 400 });
    EXPECT_LT(offset(), -900);
    EXPECT_GT(offset(), -1100) << "past the end the content lags the finger";
    up({ 300, 400 });
    // Half a second is enough for the bounce to finish.
    frames(30);
    EXPECT_FLOAT_EQ(offset(), -900);
}

TEST_F(ScrollViewTest, WithoutBounceTheDragStopsAtTheEnd)
{
    m_view->setBounceEnabled(false);
    down({ 300, 600 });
    move({ 300, 400 });
    EXPECT_FLOAT_EQ(offset(), -900);
    up({ 300, 400 });
}

TEST_F(ScrollViewTest, FlickWithInertiaComesToRestInRange)
{
    m_view->setInertiaEnabled(true);
    down({ 300, 150 });
    // Ten moves of 50 with a frame after each imitate a finger at 3000 units a second. They take
    // the offset from -900 to -400, which leaves 400 for the glide.
    for (int y = 200; y <= 650; y += 50) {
        move({ 300, static_cast<float>(y) });
        frames(1);
    }
    up({ 300, 650 });
    const float released = offset();
    frames(2);
    EXPECT_GT(offset(), released) << "the content glides on after the release";
    frames(300);
    EXPECT_FALSE(m_view->isScrolling());
    EXPECT_GE(offset(), -900);
    EXPECT_LE(offset(), 0);
}

TEST_F(ScrollViewTest, ScrollAndJumpToTheEnds)
{
    m_view->jumpToBottom();
    EXPECT_FLOAT_EQ(offset(), 0);
    m_view->scrollToTop(0.5f, true);
    // 15 of the 30 frames is half way, where any position strictly between the ends will do; the
    // 16 below finish the scroll with one to spare.
    frames(15);
    EXPECT_LT(offset(), 0);
    EXPECT_GT(offset(), -900);
    frames(16);
    EXPECT_FLOAT_EQ(offset(), -900);
    m_view->scrollToBottom(0.2f, false);
    frames(13);
    EXPECT_FLOAT_EQ(offset(), 0);
    m_view->jumpToTop();
    EXPECT_FLOAT_EQ(offset(), -900);
}

TEST_F(ScrollViewTest, HorizontalViewScrollsAlongX)
{
    m_view->setDirection(ScrollView::Direction::Horizontal);
    m_view->setInnerContainerSize({ 1000, 600 });
    EXPECT_FLOAT_EQ(m_view->getInnerContainer()->getPositionX(), 0);
    down({ 400, 300 });
    move({ 200, 300 });
    // The finger ends 300 to the left and 200 up from its start; only the x part moves the
    // container.
    move({ 100, 500 });
    up({ 100, 500 });
    EXPECT_FLOAT_EQ(m_view->getInnerContainer()->getPositionX(), -300);
    EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(ScrollViewTest, TouchOutsideTheWindowPassesBelow)
{
    listenBelow();
    tap({ 300, 300 });
    EXPECT_EQ(touchesBelow(), 0);
    // The window covers (100, 100) to (500, 700), so these two taps miss it on the left and above.
    tap({ 50, 300 });
    tap({ 300, 750 });
    EXPECT_EQ(touchesBelow(), 2);
}

TEST_F(ScrollViewTest, TapOnAChildButtonStillWorks)
{
    // Container y 1200 sits at 100 - 900 + 1200 = 400 on screen.
    addButton({ 200, 1200 });
    down({ 300, 400 });
    // About 11 units from the start, which is under the threshold, so the button keeps the touch.
    move({ 305, 410 });
    up({ 305, 410 });
    EXPECT_EQ(m_events, (Events { Began, Moved, Ended }));
    EXPECT_FLOAT_EQ(offset(), -900);
}

TEST_F(ScrollViewTest, DragCancelsTheChildButtonAndScrolls)
{
    addButton({ 200, 1200 });
    down({ 300, 400 });
    move({ 300, 410 });
    // 50 units from the start is past the threshold: the view takes the touch and scrolls by the
    // full distance, to -850.
    move({ 300, 450 });
    EXPECT_EQ(m_events, (Events { Began, Moved, Cancelled }));
    EXPECT_FLOAT_EQ(offset(), -850);
    move({ 300, 500 });
    up({ 300, 500 });
    EXPECT_EQ(m_events, (Events { Began, Moved, Cancelled })) << "nothing more once the view took the touch";
    EXPECT_FLOAT_EQ(offset(), -800);
}

TEST_F(ScrollViewTest, ButtonScrolledOutOfTheWindowIsNotHit)
{
    addButton({ 200, 1200 });
    m_view->jumpToBottom();
    // The button is now drawn at y = 100 + 1200 = 1300, above the window's top (700).
    tap({ 300, 1300 });
    EXPECT_TRUE(m_events.empty());
    // Clipping governs hits as well as drawing: with it off, the same tap reaches the button.
    m_view->setClippingEnabled(false);
    tap({ 300, 1300 });
    EXPECT_EQ(m_events, (Events { Began, Ended }));
}

TEST_F(ScrollViewTest, ButtonFollowsTheScrolledContent)
{
    addButton({ 200, 1200 });
    m_view->jumpToBottom();
    m_view->scrollToTop(0.1f, false);
    // The 0.1 s scroll needs 6 frames. Back at the top, the button is at (300, 400) again.
    frames(10);
    tap({ 300, 400 });
    EXPECT_EQ(m_events, (Events { Began, Ended }));
}

TEST_F(ScrollViewTest, ButtonCallbackMayRemoveTheView)
{
    Button* button = addButton({ 200, 1200 });
    button->addTouchEventListener([this](Ref*, TouchEventType type) {
        if (type == Ended) {
            // Removes the view while the touch that led here is still being handled. From then on
            // m_view may point to a freed object and must not be used.
            m_view->removeFromParent();
        }
    });
    tap({ 300, 400 });
    frames(2);
    // Lands where the button was. The test has no expectations; it passes if neither tap crashes
    // or trips an engine assertion.
    tap({ 300, 400 });
    frames(2);
}

TEST_F(ScrollViewTest, RemovingAPressedButtonReleasesTheView)
{
    Button* button = addButton({ 200, 1200 });
    down({ 300, 400 });
    // The pressed button goes away before its touch has ended, so it cannot report the end of the
    // press to the view.
    button->removeFromParent();
    frames(1);
    EXPECT_FALSE(m_view->isDragging());
    // Ends the first touch before a new one begins.
    touch(TouchPhase::Cancelled, { 300, 400 });
    down({ 300, 200 });
    move({ 300, 300 });
    up({ 300, 300 });
    EXPECT_FLOAT_EQ(offset(), -800) << "the view still scrolls";
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheWindow)
{
    m_view->setContentSize({ 200, 100 });
    m_view->setInnerContainerSize({ 200, 300 });
    Sprite* inside = Sprite::create("cell.png");
    inside->setPosition(100, 250);
    Sprite* outside = Sprite::create("cell.png");
    outside->setPosition(100, 100);
    m_view->addChild(inside);
    m_view->addChild(outside);
    // The container sits 100 - 300 = -200 below the window at (50, 120):
    // inside shows at (150, 170), outside would show at (150, 20) unclipped.
    m_view->setPosition(50, 120);
    OffscreenCanvas canvas(300, 300);
    canvas.drawFrame(scene());
    // The window covers (50, 120) to (250, 220): the first point is its centre, the second lies
    // 100 below its bottom edge.
    EXPECT_EQ(canvas.pixelYUp(150, 170), red);
    EXPECT_EQ(canvas.pixelYUp(150, 20), black);
}

} // namespace
} // namespace yb::test
