#pragma once

#include "base/Geometry.h"

#include <cstddef>
#include <vector>

namespace yb {
class Button;
class ScrollView;
class Sprite;
} // namespace yb

struct RankEntry;

/// Lays out one leaderboard list in its panel: the scroll view with a row
/// per ranked player (medal or rank number, avatar, name, score and, in the
/// global list, the trend), the invite row's frame, and the player's own
/// row below the list. Every node it makes is owned by the panel's tree;
/// the pointers it returns are non-owning.
class RankRowBuilder {
public:
    enum class List { Friends, Global };

    /// Where the friends list puts its rows: a slot per entry and the invite row's.
    struct FriendsSlots {
        std::vector<int> entries;
        int invite = 0;
    };
    /// The invite row's frame and its picture.
    struct InviteRow {
        yb::Sprite* row = nullptr;
        yb::Sprite* picture = nullptr;
    };

    /// Width and height of the list's window.
    static constexpr yb::Size windowSize { 1022, 1162 };
    /// Where a list row and the own row (in the panel) show the avatar.
    static constexpr yb::Vec2 rowAvatarPosition { 220, 81 };
    static constexpr yb::Vec2 ownAvatarPosition { 205, -80 };

    /// The entries keep their order; the fifth row is the invite row once
    /// there are four entries or more, else the invite row follows the last entry.
    [[nodiscard]] static FriendsSlots friendsSlots(std::size_t entryCount);
    /// The inner container's height for `entryCount` entries with rows
    /// `rowHeight` high: room for one more row than entries, at least the window's.
    [[nodiscard]] static float innerHeight(std::size_t entryCount, float rowHeight);

    /// Adds the list's scroll view, sized for `entryCount` entries, to `panel`.
    RankRowBuilder(yb::Sprite& panel, List list, std::size_t entryCount);

    /// The row of entry `index` (from 0) at `slot`.
    yb::Sprite* addEntryRow(std::size_t index, int slot, const RankEntry& entry);
    /// The invite row's frame with its placeholder avatar and picture at `slot`;
    /// the caller adds the invite button.
    InviteRow addInviteRow(int slot);
    /// The player's own row below the list; returns its share button, for the caller to wire.
    yb::Button* addOwnRow(int rank, int score);

    /// Shows `avatar` (attached here) in a list row, over its placeholder.
    static void placeRowAvatar(yb::Sprite& row, yb::Sprite& avatar);
    /// Shows a copy of `avatar`'s picture in the own row of `panel`.
    static void placeOwnAvatar(yb::Sprite& panel, const yb::Sprite& avatar);

    [[nodiscard]] yb::ScrollView* scrollView() const { return m_scroll; }
    [[nodiscard]] float innerHeight() const { return m_innerHeight; }

private:
    /// A row frame, anchored at its top-left corner, at `slot` in the scroll view.
    yb::Sprite* addRowFrame(const char* frame, int slot);

    yb::Sprite& m_panel;
    List m_list;
    yb::ScrollView* m_scroll = nullptr;
    float m_innerHeight = 0;
};
