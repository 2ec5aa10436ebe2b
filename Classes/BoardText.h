#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The saved board's text: {"data": [[x,y,kind,count],...]}, one record per
/// brick or pickup, positions in whole board units. Kinds: 4, 5, 6 bricks by
/// type; 10 + type for pickups.
class BoardText {
public:
    struct Record {
        int x = 0;
        int y = 0;
        int kind = 0;
        int count = 0;
        bool operator==(const Record&) const = default;
    };

    /// The text of `records`, in their order, with no spaces but the one after "data":.
    [[nodiscard]] static std::string format(const std::vector<Record>& records);
    /// The records of a board text, in order. Nothing (and the log line
    /// "GetBricksFromDB: Parsing to document failed") when the text is not
    /// JSON; no records when it is no object with a "data" array. Reading
    /// stops at the first element that is not an array; an array with fewer
    /// than four entries, or an entry that is not a 32-bit integer, is skipped.
    [[nodiscard]] static std::optional<std::vector<Record>> parse(std::string_view text);
};
