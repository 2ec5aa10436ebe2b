#pragma once

#include "scene/Node.h"

namespace yb {

/// A full-screen container: its content size is the visible size and its
/// anchor (0, 0). Game screens derive from it.
class Layer : public Node {
public:
    static Layer* create();

protected:
    friend class Node;
    Layer() = default;
    bool init() override;
};

} // namespace yb
