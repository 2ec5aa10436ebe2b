#pragma once

#include "ScriptCommand.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

/// Why a script was refused: the first malformed line.
struct ScriptError {
    /// From 1; 0 when the file itself could not be read.
    int line = 0;
    /// The line as written (without its line break).
    std::string text;
    std::string reason;

    /// "SOURCE:LINE: REASON: TEXT", the message the runner prints (without
    /// LINE and TEXT for a file that could not be read).
    [[nodiscard]] std::string describe(std::string_view source) const;
};

/// Reads runner scripts: one command a line, `at FRAME COMMAND ARGS`, `#`
/// starting a comment, blank lines ignored. A word may be double-quoted to
/// hold spaces or `#` (with \" and \\ inside). An `answer CALLBACK PAYLOAD`
/// line's payload is the rest of the line as written, up to a comment that
/// starts with a blank and `#`; a payload wholly in double quotes loses them
/// (with \" and \\ unescaped). Frames may repeat but never go back. The
/// whole script is checked before anything runs.
class ScriptParser {
public:
    struct Result {
        std::vector<ScriptCommand> commands;
        /// Set when a line is malformed; the commands are then empty.
        std::optional<ScriptError> error;
    };

    /// The highest frame a script may name (a little over 190 days at 60 a second).
    static constexpr std::uint64_t maxFrame = 1'000'000'000;
    /// Coordinates beyond this are certainly typing mistakes.
    static constexpr float maxCoordinate = 1'000'000;
    /// Scripts are typed by hand or made by tools; anything larger is a mistake.
    static constexpr std::uintmax_t maxFileSize = 16u * 1024 * 1024;

    [[nodiscard]] static Result parse(std::string_view text);
    [[nodiscard]] static Result parseFile(const std::filesystem::path& path);
};

} // namespace yb
