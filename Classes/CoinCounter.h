#pragma once

namespace yb {
class BitmapLabel;
}

/// The shops' coin label counting one unit a frame towards the balance.
class CoinCounter {
public:
    /// Shows `coins` with nothing to count.
    void reset(int coins);
    /// Counts from what `label` shows now towards `target`.
    void countTowards(int target, const yb::BitmapLabel& label);
    /// One frame: one unit nearer the target, shown on `label`.
    void advance(yb::BitmapLabel& label);
    [[nodiscard]] int shown() const { return m_shown; }
    [[nodiscard]] int target() const { return m_target; }

private:
    int m_shown = 0;
    int m_target = 0;
    int m_step = 0;
};
