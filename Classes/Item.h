#pragma once

#include "render/Sprite.h"

#include <string_view>

/// A pickup in a board cell: balls pass through it and the contact triggers
/// its effect. It lives on the game layer's board and reaches the game layer
/// as the parent of its parent.
class Item : public yb::Sprite {
public:
    /// Types of pickup.
    static constexpr int typeExtraBall = 0;
    static constexpr int typeLaserH = 1;
    static constexpr int typeLaserV = 2;
    static constexpr int typeRandomBounce = 3;
    static constexpr int typeCoin = 4;

    /// A pickup of the picture `file` with its type, child picture and
    /// static circle body; owned by the frame's pool. Null (and a log line)
    /// when the picture cannot be loaded.
    [[nodiscard]] static Item* spriteWithFile(std::string_view file, int type);

    [[nodiscard]] virtual int getType() const { return m_type; }
    virtual void setType(int type) { m_type = type; }

    /// The pickup's own share of its effect, for every ball that touches it:
    /// an extra ball or a coin is counted and leaves the board, a laser
    /// sweeps its row or column, and lasers and the random bounce pulse.
    void getItem();

protected:
    friend class yb::Node;
    explicit Item(yb::SpriteFrame* frame)
        : Sprite(frame)
    {
    }

private:
    /// Adds the type's child picture; returns it (non-owning) or null.
    yb::Sprite* addChildPicture();
    void addBody(float radius);
    void pulse();
    /// Takes the pickup off the board for good.
    void collect();

    int m_type = 0;
};
