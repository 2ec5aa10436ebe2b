#include "FocusKeys.h"

#include "events/EventDispatcher.h"
#include "scene/Director.h"

#include <gtest/gtest.h>

#include <deque>

namespace yb::test {
namespace {

/// More widgets than any screen has: a round that takes longer never closes.
constexpr int longestRound = 64;

} // namespace

void FocusKeys::stroke(KeyCode key)
{
    EventDispatcher& dispatcher = Director::instance().getEventDispatcher();
    dispatcher.dispatchKey(key, true);
    dispatcher.dispatchKey(key, false);
}

void FocusKeys::show()
{
    if (!m_navigator.isShown()) {
        stroke(KeyCode::Tab);
    }
}

std::vector<Node*> FocusKeys::tabRound()
{
    show();
    std::vector<Node*> visited;
    Node* const first = shown();
    if (first == nullptr) {
        return visited;
    }
    visited.push_back(first);
    for (int step = 0; step < longestRound; ++step) {
        stroke(KeyCode::Tab);
        if (shown() == first) {
            return visited;
        }
        visited.push_back(shown());
    }
    ADD_FAILURE() << "Tab never came round to where it started";
    return visited;
}

bool FocusKeys::tabTo(const Node& widget)
{
    show();
    for (int step = 0; step < longestRound && shown() != &widget; ++step) {
        stroke(KeyCode::Tab);
    }
    return shown() == &widget;
}

std::set<Node*> FocusKeys::arrowReach()
{
    show();
    std::set<Node*> reached;
    std::deque<Node*> next;
    if (Node* start = shown()) {
        reached.insert(start);
        next.push_back(start);
    }
    while (!next.empty()) {
        Node* from = next.front();
        next.pop_front();
        for (const KeyCode arrow : { KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right }) {
            if (!tabTo(*from)) {
                ADD_FAILURE() << "Tab lost a widget the arrows had reached";
                return reached;
            }
            stroke(arrow);
            if (Node* to = shown(); to != nullptr && reached.insert(to).second) {
                next.push_back(to);
            }
        }
    }
    return reached;
}

} // namespace yb::test
