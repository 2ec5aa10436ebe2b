#pragma once

#include "base/Color.h"
#include "render/Sprite.h"

#include <string_view>

namespace yb {
class BitmapLabel;
}

/// One cell of the board that the balls must break: a picture with the hits
/// it still needs written on it, a static body the balls bounce off, and a
/// tint that tells its strength and how much of it is left.
///
/// A brick lives on the game layer's board; it reaches the game layer as the
/// parent of its parent.
class Brick : public yb::Sprite {
public:
    /// Types: plain, plain of a double-count row, golden.
    static constexpr int typePlain = 4;
    static constexpr int typeDoubleCount = 5;
    static constexpr int typeGolden = 6;

    /// A brick of the picture `file`, owned by the frame's pool; null (and a
    /// log line) when the picture cannot be loaded. It has no body yet.
    [[nodiscard]] static Brick* spriteWithFile(std::string_view file);

    /// Stores the type and gives the brick its static box body. Once, before setLabel().
    void setType(int type);
    [[nodiscard]] int getType() const { return m_type; }
    /// Adds the count label as a child (the font depends on the type).
    void setLabel();
    /// The first non-zero count also becomes the start count; the label shows it.
    void setCount(int count);
    [[nodiscard]] int getCount() const { return m_count; }
    [[nodiscard]] int getStartCount() const { return m_startCount; }
    /// Damage per hit.
    void SetDopingCount(int dopingCount) { m_dopingCount = dopingCount; }
    /// One hit of `times` × the damage per hit; breaks the brick at zero. The
    /// stage is not used.
    void disCount(int stage, int times);
    /// Recomputes the tint from the count (golden bricks keep their look).
    void setColorBrick();
    /// The same as setColorBrick(); both arguments are ignored.
    void setColorBrick(yb::Node* sender, int value);
    /// Breaks the brick: the explosion on the board and the brick leaves it.
    void playParticle();
    /// The explosion of a breaking brick at `position` on `board` (which owns it).
    static void explodeAt(yb::Node& board, yb::Vec2 position);

    /// The tint of a non-golden brick that started at `startCount` and has
    /// `count` left, computed in 32-bit floats band by band.
    [[nodiscard]] static yb::Color3B tintFor(int startCount, int count);

protected:
    friend class yb::Node;
    explicit Brick(yb::SpriteFrame* frame)
        : Sprite(frame)
    {
    }

private:
    void showCount();

    /// Child of this brick; null until setLabel().
    yb::BitmapLabel* m_countLabel = nullptr;
    int m_count = 0;
    int m_type = 0;
    int m_dopingCount = 1;
    int m_startCount = 0;
};
