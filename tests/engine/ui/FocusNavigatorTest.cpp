#include "UiFixture.h"

#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/FocusNavigator.h"
#include "ui/FocusScope.h"
#include "ui/ScrollView.h"

#include <map>

namespace yb::test {
namespace {

/// A layer that is a focus scope, modal or not, with a chosen back widget.
class ScopeLayer : public Layer, public FocusScope {
public:
    static ScopeLayer* create(bool modal) { return createWith<ScopeLayer>(modal); }
    [[nodiscard]] bool isFocusModal() const override { return m_modal; }
    [[nodiscard]] Node* focusBackWidget() const override { return m_back; }
    Node* m_back = nullptr;

protected:
    friend class Node;
    explicit ScopeLayer(bool modal)
        : m_modal(modal)
    {
    }

private:
    bool m_modal;
};

// The screen: two rows of 100 x 100 buttons, a gap in the lower one, and a
// disabled button below them that the focus never takes.
//   1 (300, 1800)   2 (600, 1800)   3 (900, 1800)
//   4 (300, 1500)                   5 (900, 1500)
class FocusNavigatorTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        writePicture("b.png", 100, 100, red);
        const Vec2 places[] = { { 300, 1800 }, { 600, 1800 }, { 900, 1800 }, { 300, 1500 }, { 900, 1500 } };
        m_buttons.resize(5);
        // Added out of order: the order of the tree is not the reading order.
        for (const int number : { 5, 2, 4, 3, 1 }) {
            m_buttons[static_cast<std::size_t>(number - 1)] = addButton(scene(), places[number - 1]);
        }
        addButton(scene(), Vec2(600, 1200))->setEnabled(false);
        m_navigator = std::make_unique<FocusNavigator>();
    }
    void TearDown() override
    {
        m_navigator.reset();
        UiFixture::TearDown();
    }

    Button* addButton(Node& parent, Vec2 at)
    {
        Button* button = Button::create("b.png");
        button->setPosition(at);
        button->addClickEventListener([this](Ref* sender) { ++m_clicks[sender]; });
        parent.addChild(button);
        return button;
    }
    static void key(KeyCode code)
    {
        Director::instance().getEventDispatcher().dispatchKey(code, true);
        Director::instance().getEventDispatcher().dispatchKey(code, false);
    }
    /// Shows the focus and tabs to `widget`.
    void focusOn(const Node* widget)
    {
        key(KeyCode::Tab);
        for (int i = 0; i < 10 && m_navigator->shownFocus() != widget; ++i) {
            key(KeyCode::Tab);
        }
        ASSERT_EQ(m_navigator->shownFocus(), widget);
    }
    Button* button(int number) const { return m_buttons[static_cast<std::size_t>(number - 1)]; }

    std::vector<Button*> m_buttons;
    std::map<Ref*, int> m_clicks;
    std::unique_ptr<FocusNavigator> m_navigator;
};

TEST_F(FocusNavigatorTest, TabShowsTheFocusThenStepsInReadingOrderAndWraps)
{
    EXPECT_EQ(m_navigator->shownFocus(), nullptr);
    key(KeyCode::Tab);
    std::vector<Node*> visited { m_navigator->shownFocus() };
    for (int i = 0; i < 5; ++i) {
        key(KeyCode::Tab);
        visited.push_back(m_navigator->shownFocus());
    }
    EXPECT_EQ(visited, (std::vector<Node*> { button(1), button(2), button(3), button(4), button(5), button(1) }));
    key(KeyCode::BackTab);
    EXPECT_EQ(m_navigator->shownFocus(), button(5));
}

struct Move {
    int from;
    KeyCode key;
    int to;
};

TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestWidgetThatWay)
{
    const Move moves[] = {
        { 1, KeyCode::Right, 2 }, { 2, KeyCode::Down, 4 }, // as near as 5; the first in reading order wins
        { 3, KeyCode::Down, 5 }, { 4, KeyCode::Right, 5 }, { 4, KeyCode::Up, 1 }, { 5, KeyCode::Left, 4 },
        { 1, KeyCode::Left, 1 }, // nothing that way
        { 4, KeyCode::Down, 4 }, // only the disabled button
    };
    for (const Move& move : moves) {
        focusOn(button(move.from));
        key(move.key);
        EXPECT_EQ(m_navigator->shownFocus(), button(move.to)) << "from " << move.from;
    }
}

TEST_F(FocusNavigatorTest, EnterPressesTheFocusedWidgetOnceTheFocusIsShown)
{
    key(KeyCode::Enter);
    EXPECT_EQ(m_navigator->shownFocus(), button(1));
    EXPECT_TRUE(m_clicks.empty());
    key(KeyCode::Right);
    key(KeyCode::Enter);
    key(KeyCode::Space);
    EXPECT_EQ(m_clicks, (std::map<Ref*, int> { { button(2), 2 } }));
}

TEST_F(FocusNavigatorTest, ATouchHidesTheFocusUntilTheNextKey)
{
    focusOn(button(3));
    tap(Vec2(20, 20));
    EXPECT_EQ(m_navigator->shownFocus(), nullptr);
    key(KeyCode::Enter);
    EXPECT_EQ(m_navigator->shownFocus(), button(3));
    EXPECT_TRUE(m_clicks.empty());
}

TEST_F(FocusNavigatorTest, ADialogHoldsTheFocusAndBackGivesItToTheScreenBelow)
{
    focusOn(button(3));
    ScopeLayer* dialog = ScopeLayer::create(true);
    Button* ok = addButton(*dialog, Vec2(600, 1000));
    Button* close = addButton(*dialog, Vec2(900, 1000));
    close->addClickEventListener([dialog](Ref*) { dialog->removeFromParent(); });
    dialog->m_back = close;
    scene().addChild(dialog, 10);

    EXPECT_EQ(m_navigator->shownFocus(), ok);
    key(KeyCode::Tab);
    key(KeyCode::Tab);
    EXPECT_EQ(m_navigator->shownFocus(), ok);
    key(KeyCode::Up);
    EXPECT_EQ(m_navigator->shownFocus(), ok);
    // Pause is the game's outside a dialog: here it passes on.
    key(KeyCode::Pause);
    EXPECT_EQ(ok->getParent(), dialog);
    key(KeyCode::Back);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(m_navigator->shownFocus(), button(3));
}

TEST_F(FocusNavigatorTest, BackAndPauseOutsideADialogPressTheScreensBackWidget)
{
    ScopeLayer* screen = ScopeLayer::create(false);
    screen->m_back = button(5);
    scene().addChild(screen);
    key(KeyCode::Back);
    key(KeyCode::Pause);
    EXPECT_EQ(m_clicks, (std::map<Ref*, int> { { button(5), 2 } }));
}

TEST_F(FocusNavigatorTest, AScreenThatListensToKeysKeepsTheArrowsWhileItsFocusIsHidden)
{
    std::vector<KeyCode> heard;
    KeyListener* keys = KeyListener::create();
    keys->onPressed = [&heard](KeyCode code, Event&) { heard.push_back(code); };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(keys, button(1));

    key(KeyCode::Left);
    key(KeyCode::Enter);
    EXPECT_EQ(m_navigator->shownFocus(), nullptr);
    key(KeyCode::Tab);
    key(KeyCode::Tab);
    key(KeyCode::Enter);
    EXPECT_EQ(m_clicks, (std::map<Ref*, int> { { button(2), 1 } }));
    // An arrow goes back to the screen and hides the focus, so Enter is the screen's again.
    key(KeyCode::Right);
    key(KeyCode::Enter);
    EXPECT_EQ(m_navigator->shownFocus(), nullptr);
    EXPECT_EQ(heard, (std::vector<KeyCode> { KeyCode::Left, KeyCode::Enter, KeyCode::Right, KeyCode::Enter }));
}

TEST_F(FocusNavigatorTest, FocusInAListScrollsItIntoTheWindow)
{
    ScopeLayer* dialog = ScopeLayer::create(true);
    ScrollView* list = ScrollView::create();
    list->setContentSize(Size(400, 300));
    list->setInnerContainerSize(Size(400, 900));
    list->setPosition(100, 100);
    dialog->addChild(list);
    std::vector<Button*> rows;
    for (int i = 0; i < 6; ++i) {
        Button* row = Button::create("b.png");
        row->setPosition(200, 850 - 150 * i);
        list->addChild(row);
        rows.push_back(row);
    }
    scene().addChild(dialog, 10);
    key(KeyCode::Down);
    for (int i = 0; i < 5; ++i) {
        key(KeyCode::Down);
    }
    ASSERT_EQ(m_navigator->shownFocus(), rows.back());
    const Vec2 centre = rows.back()->convertToWorldSpace(Vec2(50, 50));
    EXPECT_TRUE(list->containsWorldPoint(centre)) << centre.y;
    EXPECT_FALSE(list->containsWorldPoint(rows.front()->convertToWorldSpace(Vec2(50, 50))));
}

TEST_F(FocusNavigatorTest, TabGoesThroughAScrolledListAndOnToTheWidgetsAroundIt)
{
    // A button above a list of six rows that shows two at a time, and one below it.
    ScopeLayer* dialog = ScopeLayer::create(true);
    Button* above = addButton(*dialog, Vec2(300, 1000));
    Button* below = addButton(*dialog, Vec2(300, 300));
    ScrollView* list = ScrollView::create();
    list->setContentSize(Size(400, 300));
    list->setInnerContainerSize(Size(400, 900));
    list->setPosition(100, 500);
    dialog->addChild(list);
    std::vector<Node*> expected { above };
    for (int i = 0; i < 6; ++i) {
        expected.push_back(addButton(*list, Vec2(200, 850 - 150 * i)));
    }
    expected.push_back(below);
    expected.push_back(above);
    scene().addChild(dialog, 10);

    // However far the list is scrolled, its rows keep their place in the round.
    key(KeyCode::Tab);
    std::vector<Node*> visited { m_navigator->shownFocus() };
    for (std::size_t i = 1; i < expected.size(); ++i) {
        key(KeyCode::Tab);
        visited.push_back(m_navigator->shownFocus());
    }
    EXPECT_EQ(visited, expected);
}

} // namespace
} // namespace yb::test
