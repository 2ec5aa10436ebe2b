#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace yb {

/// Exit codes of `yarrowbit settings`.
enum class SettingsCommandExit : int {
    Done = 0,
    /// `get` of a key the store does not hold.
    MissingKey = 1,
    /// Bad usage, an unknown type or a value that does not fit it; nothing written.
    BadInput = 2,
    /// The store could not be opened on disk, or the write could not be saved.
    StoreFailed = 3,
};

/// Runs `yarrowbit settings [--data-dir DIR] dump | get KEY | set KEY int|bool|text VALUE`;
/// `args` are the words after "settings". `get` prints the value alone (an int
/// in decimal, a bool as true or false, a text as stored); `dump` prints
/// KEY<TAB>TYPE<TAB>VALUE lines sorted by key, with backslash, tab, newline and
/// carriage return in keys and values written as \\, \t, \n and \r so that
/// each entry stays one line. Returns a SettingsCommandExit as the exit code.
int runSettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace yb
