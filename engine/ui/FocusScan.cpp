#include "ui/FocusScan.h"

#include "ui/Button.h"
#include "ui/FocusScope.h"
#include "ui/FocusTarget.h"
#include "ui/HitTest.h"
#include "ui/Menu.h"
#include "ui/MenuItemImage.h"
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace yb {
namespace {

/// Visits the running, shown nodes under `node` in drawing order.
void walk(Node& node, const std::function<void(Node&)>& visit)
{
    if (!node.isVisible() || !node.isRunning()) {
        return;
    }
    const std::vector<Node*>& children = node.getChildren();
    auto child = children.begin();
    for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child) {
        walk(**child, visit);
    }
    visit(node);
    for (; child != children.end(); ++child) {
        walk(**child, visit);
    }
}

bool isShown(const Node& node)
{
    for (const Node* n = &node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return node.isRunning();
}

bool isWidget(const Node& node)
{
    if (const auto* button = dynamic_cast<const Button*>(&node)) {
        return button->isEnabled();
    }
    if (const auto* item = dynamic_cast<const MenuItemImage*>(&node)) {
        const auto* menu = dynamic_cast<const Menu*>(item->getParent());
        return item->isEnabled() && menu && menu->isEnabled();
    }
    return dynamic_cast<const FocusTarget*>(&node) != nullptr;
}

/// On the screen, or inside a scroll view that is on the screen and can scroll it there.
bool isReachable(const Node& node, Size visible)
{
    const Size size = node.getContentSize();
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    const ScrollView* scroll = enclosingScrollView(node);
    const Vec2 centre = FocusScan::centreOf(scroll ? static_cast<const Node&>(*scroll) : node);
    return Rect(Vec2(), visible).contains(centre);
}

/// Sorts `nodes` by their places on the screen: rows from the top, each from the left.
void sortByRows(std::vector<Node*>& nodes)
{
    std::vector<std::pair<Vec2, Node*>> placed;
    for (Node* node : nodes) {
        placed.emplace_back(FocusScan::centreOf(*node), node);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first.y > b.first.y; });
    // A row gathers the nodes whose centres lie within half the height of its first one.
    auto rowStart = placed.begin();
    while (rowStart != placed.end()) {
        const Node& first = *rowStart->second;
        const float tolerance = first.nodeToWorldTransform().boundsOf(first.getContentSize()).size.height / 2;
        auto rowEnd = std::find_if(
            rowStart, placed.end(), [&](const auto& entry) { return rowStart->first.y - entry.first.y > tolerance; });
        std::stable_sort(rowStart, rowEnd, [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
        rowStart = rowEnd;
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        nodes[i] = placed[i].second;
    }
}

/// Reading order. The widgets of a scroll view keep together at the scroll
/// view's place, in their own order: scrolled out of its window they would
/// otherwise sort above or below the rest of the screen, and where the focus
/// scrolls the list to would change the order Tab follows.
void sortInReadingOrder(std::vector<Node*>& widgets)
{
    std::vector<Node*> places;
    std::map<Node*, std::vector<Node*>> members;
    for (Node* widget : widgets) {
        Node* scroll = enclosingScrollView(*widget);
        Node* place = scroll ? scroll : widget;
        std::vector<Node*>& group = members[place];
        if (group.empty()) {
            places.push_back(place);
        }
        group.push_back(widget);
    }
    sortByRows(places);
    widgets.clear();
    for (Node* place : places) {
        std::vector<Node*>& group = members[place];
        sortByRows(group);
        widgets.insert(widgets.end(), group.begin(), group.end());
    }
}

} // namespace

FocusScan FocusScan::of(Node& scene, Size visible)
{
    FocusScan scan;
    scan.root = &scene;
    FocusScope* openScope = nullptr;
    walk(scene, [&](Node& node) {
        auto* scope = dynamic_cast<FocusScope*>(&node);
        if (scope == nullptr) {
            return;
        }
        if (scope->isFocusModal()) {
            scan.root = &node;
            scan.scope = scope;
            scan.modal = true;
        } else {
            openScope = scope;
        }
    });
    if (!scan.modal) {
        scan.scope = openScope;
    }
    walk(*scan.root, [&](Node& node) {
        if (isWidget(node) && isReachable(node, visible)) {
            scan.widgets.push_back(&node);
        }
    });
    sortInReadingOrder(scan.widgets);
    return scan;
}

bool FocusScan::contains(const Node* node) const
{
    return std::find(widgets.begin(), widgets.end(), node) != widgets.end();
}

Node* FocusScan::neighbour(const Node& from, Vec2 direction) const
{
    const Vec2 start = centreOf(from);
    Node* best = nullptr;
    float bestScore = 0;
    for (Node* widget : widgets) {
        const Vec2 offset = centreOf(*widget) - start;
        const float along = offset.x * direction.x + offset.y * direction.y;
        const float across = std::fabs(offset.x * direction.y - offset.y * direction.x);
        // Less than a unit ahead is beside, not that way; more than twice as
        // far aside as ahead is off the way too.
        if (widget == &from || along < 1 || across > 2 * along) {
            continue;
        }
        const float score = along + 2 * across;
        if (best == nullptr || score < bestScore) {
            best = widget;
            bestScore = score;
        }
    }
    return best;
}

Node* FocusScan::step(const Node* from, int steps) const
{
    if (widgets.empty()) {
        return nullptr;
    }
    const auto found = std::find(widgets.begin(), widgets.end(), from);
    if (found == widgets.end()) {
        return steps >= 0 ? widgets.front() : widgets.back();
    }
    const auto count = static_cast<long>(widgets.size());
    const long index = ((found - widgets.begin()) + steps % count + count) % count;
    return widgets[static_cast<std::size_t>(index)];
}

Node* FocusScan::initial() const
{
    Node* chosen = scope ? scope->initialFocus() : nullptr;
    if (contains(chosen)) {
        return chosen;
    }
    return widgets.empty() ? nullptr : widgets.front();
}

bool FocusScan::isPressable(const Node& node, Size visible)
{
    return isShown(node) && isWidget(node) && isReachable(node, visible);
}

Vec2 FocusScan::centreOf(const Node& node)
{
    const Size size = node.getContentSize();
    return node.convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

} // namespace yb
