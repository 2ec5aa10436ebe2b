#pragma once

#include "base/Geometry.h"

#include <vector>

namespace yb {

class FocusScope;
class Node;

/// What the focus can reach on the screen now, found by walking the running
/// scene: the scope it moves in and its widgets. Enabled buttons, enabled
/// items of enabled menus and focus targets count; all must be shown and on
/// stage, and on the visible screen unless a scroll view can bring them there.
/// All pointers are non-owning, valid until the tree changes.
struct FocusScan {
    /// The top-most modal scope shown, or else the scene's root.
    Node* root = nullptr;
    /// The scope that names the back widget and the first focus: the modal
    /// one, or else the top-most non-modal scope shown; null if none.
    FocusScope* scope = nullptr;
    bool modal = false;
    /// In reading order: rows from the top, each from the left; the widgets
    /// of a scroll view together at the scroll view's place, however far it
    /// is scrolled.
    std::vector<Node*> widgets;

    /// The scan of `scene` on a screen of `visible` design units.
    [[nodiscard]] static FocusScan of(Node& scene, Size visible);
    /// Whether `node` is one of the widgets.
    [[nodiscard]] bool contains(const Node* node) const;
    /// The widget nearest `from` in `direction` (a unit vector), or null when
    /// none lies that way (within about 63 degrees of it). Nearness counts
    /// sideways distance double.
    [[nodiscard]] Node* neighbour(const Node& from, Vec2 direction) const;
    /// The widget `steps` away from `from` in reading order, wrapping round.
    [[nodiscard]] Node* step(const Node* from, int steps) const;
    /// Where the focus starts: the scope's choice when it is a widget, else
    /// the first widget; null when there are none.
    [[nodiscard]] Node* initial() const;
    /// Whether `node` can be pressed now, as a widget of some scan would be.
    [[nodiscard]] static bool isPressable(const Node& node, Size visible);
    /// The centre of the node's box, in world units.
    [[nodiscard]] static Vec2 centreOf(const Node& node);
};

} // namespace yb
