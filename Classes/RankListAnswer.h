#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One ranked player of a rank list, in the server's order (best first).
struct RankEntry {
    std::string nickname;
    /// The player's user id at the social network.
    std::string uuid;
    int score = 0;
    /// Movement since the previous day: above 0 up, 0 unchanged, below 0 down
    /// (global list only; 0 in the friends list).
    int status = 0;
};

/// A rank-list answer of the ranking server, read. Fields that are missing
/// or of the wrong type read as the empty text or 0, a missing entry array
/// as no entries; no I/O, no state.
struct RankListAnswer {
    std::vector<RankEntry> entries;
    /// The player's own place, counted from 1; 0 when unknown.
    int ownRank = 0;
    int ownScore = 0;

    /// A friends answer: the entries of "data"; own rank and score from the
    /// first entry whose id is `userId` (an empty id matches none). Nothing
    /// when the text is no JSON object ("Parsing to document failed" is
    /// logged when it does not parse).
    [[nodiscard]] static std::optional<RankListAnswer> readFriends(std::string_view text, const std::string& userId);
    /// A global answer: "data" is [entries, own object]; own rank and score
    /// from the own object's "rank" and "score". Nothing when the text is no
    /// JSON object.
    [[nodiscard]] static std::optional<RankListAnswer> readGlobal(std::string_view text);
};
