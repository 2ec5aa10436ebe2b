/*
 * Drives a Menu holding one MenuItemImage with simulated touches and checks when the item's
 * callback fires, when the item counts as selected and which picture it shows. The fixture builds
 * the menu at the scene's origin and counts calls in m_fired. Parameterized suites then repeat a
 * tap with the item or menu disabled before or during the press, and with the callback removing
 * the item, the menu, its parent or the scene.
 */
#include "UiFixture.h"

#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"

namespace yb::test {
namespace {

// The item is 100 x 50 around (300, 400).
constexpr Vec2 onItem { 330, 410 };
// The item covers x 250 to 350 and y 375 to 425, so this point is clear of it.
constexpr Vec2 offItem { 600, 900 };

class MenuTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        writePicture("item.png", 100, 50, red);
        writePicture("item_on.png", 100, 50, green);
        writePicture("item_off.png", 100, 50, blue);
        // The sender is kept as well as the count, so a test can check that the callback receives
        // the item and not the menu.
        m_item = MenuItemImage::create("item.png", "item_on.png", "item_off.png", [this](Ref* sender) {
            ++m_fired;
            m_sender = sender;
        });
        ASSERT_NE(m_item, nullptr);
        m_item->setPosition(300, 400);
        m_menu = Menu::create({ m_item });
        scene().addChild(m_menu);
    }

    MenuItemImage* m_item = nullptr;
    Menu* m_menu = nullptr;
    int m_fired = 0;
    Ref* m_sender = nullptr;
};

// Pressing selects the item but does not fire. The release fires once and clears the selection.
TEST_F(MenuTest, FiresOnlyWhenTheTouchEndsOnTheItem)
{
    down(onItem);
    EXPECT_TRUE(m_item->isSelected());
    EXPECT_EQ(m_fired, 0);
    up(onItem);
    EXPECT_EQ(m_fired, 1);
    EXPECT_EQ(m_sender, m_item);
    EXPECT_FALSE(m_item->isSelected());
}

// Dragging off deselects the item at once, and a release outside is dropped.
TEST_F(MenuTest, PressDragOutReleaseDoesNotFire)
{
    down(onItem);
    move(offItem);
    EXPECT_FALSE(m_item->isSelected());
    up(offItem);
    EXPECT_EQ(m_fired, 0);
}

// The menu keeps following a touch that started on the item, so coming back selects it again and
// the release fires.
TEST_F(MenuTest, DraggingBackOntoTheItemFiresAgain)
{
    down(onItem);
    move(offItem);
    move(onItem);
    EXPECT_TRUE(m_item->isSelected());
    up(onItem);
    EXPECT_EQ(m_fired, 1);
}

// The item under the finger at the start is what counts: sliding onto it later neither selects nor
// fires it.
TEST_F(MenuTest, TouchThatBeganElsewhereNeverFires)
{
    down(offItem);
    move(onItem);
    EXPECT_FALSE(m_item->isSelected());
    up(onItem);
    EXPECT_EQ(m_fired, 0);
}

// A cancel ends the press without firing, even on the item, and must leave it deselected.
TEST_F(MenuTest, CancelledTouchDoesNotFire)
{
    down(onItem);
    touch(TouchPhase::Cancelled, onItem);
    EXPECT_EQ(m_fired, 0);
    EXPECT_FALSE(m_item->isSelected());
}

TEST_F(MenuTest, HitTestFollowsTheWorldTransform)
{
    // Scaled by 2 about the menu's origin and moved: the item's box is now
    // 200 x 100 around (100 + 600, 50 + 800).
    m_menu->setScale(2);
    m_menu->setPosition(100, 50);
    // The item's old place is now outside its box, so a hit here would mean that the menu's
    // transform was ignored.
    tap(onItem);
    EXPECT_EQ(m_fired, 0);
    // Taking the transform back gives ((790 - 100) / 2, (890 - 50) / 2) = (345, 420), just inside
    // the item's upper right corner.
    tap({ 790, 890 });
    EXPECT_EQ(m_fired, 1);
}

TEST_F(MenuTest, HiddenItemOrMenuIgnoresTouches)
{
    m_item->setVisible(false);
    tap(onItem);
    // The item is shown again so that the second tap depends on the hidden menu alone.
    m_item->setVisible(true);
    m_menu->setVisible(false);
    tap(onItem);
    EXPECT_EQ(m_fired, 0);
}

// A tap on the item stays at the menu, while one beside it reaches the listener below, so the menu
// does not swallow touches over the whole screen.
TEST_F(MenuTest, ClaimedTouchIsSwallowedAndOthersPassBelow)
{
    listenBelow();

    tap(onItem);
    EXPECT_EQ(touchesBelow(), 0);
    tap(offItem);
    EXPECT_EQ(touchesBelow(), 1);
}

TEST_F(MenuTest, SelectedLookIsDrawnWhilePressed)
{
    OffscreenCanvas canvas(512, 512);
    canvas.drawFrame(scene());
    EXPECT_EQ(canvas.pixelYUp(300, 400), red);
    down(onItem);
    canvas.drawFrame(scene());
    EXPECT_EQ(canvas.pixelYUp(300, 400), green);
    // Releasing off the item ends the press without firing, so the next picture depends on the
    // disabled state alone.
    up(offItem);
    m_item->setEnabled(false);
    canvas.drawFrame(scene());
    EXPECT_EQ(canvas.pixelYUp(300, 400), blue);
}

TEST_F(MenuTest, ImagesCanBeReplacedBySprites)
{
    // The new sprite uses the green picture, so green without a press proves that the normal image
    // was replaced.
    m_item->setNormalImage(Sprite::create("item_on.png"));
    OffscreenCanvas canvas(512, 512);
    canvas.drawFrame(scene());
    EXPECT_EQ(canvas.pixelYUp(300, 400), green);
}

// The item is still created and can join a menu, but without a picture a tap at its position does
// not fire it.
TEST_F(MenuTest, MissingPictureLeavesAnEmptyItemThatNeverFires)
{
    int fired = 0;
    MenuItemImage* empty = MenuItemImage::create("nothing_here.png", "", [&](Ref*) { ++fired; });
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(logged("nothing_here.png"));
    empty->setPosition(700, 700);
    m_menu->addChild(empty);
    tap({ 700, 700 });
    EXPECT_EQ(fired, 0);
}

// Tells what is disabled, the item or the whole menu, and whether that happens before the touch
// goes down or while it is held.
enum class Disable { ItemBefore, MenuBefore, ItemDuringPress, MenuDuringPress };

class MenuDisabledTest : public MenuTest, public ::testing::WithParamInterface<Disable> { };

TEST_P(MenuDisabledTest, DoesNotFire)
{
    const auto disable = [&] {
        if (GetParam() == Disable::ItemBefore || GetParam() == Disable::ItemDuringPress) {
            m_item->setEnabled(false);
        } else {
            m_menu->setEnabled(false);
        }
    };
    const bool duringPress = GetParam() == Disable::ItemDuringPress || GetParam() == Disable::MenuDuringPress;
    if (!duringPress) {
        disable();
    }
    down(onItem);
    if (duringPress) {
        // Disabling now, after the item has taken the touch, must still stop the release from
        // firing.
        disable();
    }
    up(onItem);
    EXPECT_EQ(m_fired, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, MenuDisabledTest,
    ::testing::Values(Disable::ItemBefore, Disable::MenuBefore, Disable::ItemDuringPress, Disable::MenuDuringPress));

enum class Teardown { RemoveItem, RemoveMenu, RemoveMenuParent, ReplaceScene };

class MenuCallbackTeardownTest : public MenuTest, public ::testing::WithParamInterface<Teardown> { };

TEST_P(MenuCallbackTeardownTest, CallbackMayDestroyWhatHoldsIt)
{
    Layer* dialog = Layer::create();
    // The menu is moved into a dialog, which gives RemoveMenuParent something to remove other than
    // the scene.
    m_menu->removeFromParent(false);
    dialog->addChild(m_menu);
    scene().addChild(dialog);
    // This replaces the callback from SetUp. Both count in m_fired, so the final count of 1 also
    // shows that the old one no longer runs. The removal happens while the menu is still handling
    // the release.
    m_item->setCallback([&](Ref*) {
        ++m_fired;
        switch (GetParam()) {
        case Teardown::RemoveItem:
            m_item->removeFromParent();
            break;
        case Teardown::RemoveMenu:
            m_menu->removeFromParent();
            break;
        case Teardown::RemoveMenuParent:
            dialog->removeFromParent();
            break;
        case Teardown::ReplaceScene:
            Director::instance().replaceScene(Scene::create());
            break;
        }
    });
    tap(onItem);
    frames(2);
    // The same spot is tapped again after two frames; whatever was removed must not fire a second
    // time.
    tap(onItem);
    frames(2);
    EXPECT_EQ(m_fired, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, MenuCallbackTeardownTest,
    ::testing::Values(Teardown::RemoveItem, Teardown::RemoveMenu, Teardown::RemoveMenuParent, Teardown::ReplaceScene));

} // namespace
} // namespace yb::test
