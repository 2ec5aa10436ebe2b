/*
 * Runs the settings command line: it reads or changes one entry, or lists them, in the store of a
 * data directory. run() parses the words, checks a new value, opens the store and passes it to
 * dump(), get() or set(). Results go to one stream and complaints to the other, and the outcome
 * becomes the exit code. The parsed command and operands are views into the argument vector, which
 * must outlive them.
 */
#include "settings/cli/SettingsCommand.h"

#include "settings/DataDirectory.h"
#include "settings/SettingsStore.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace yb {
namespace {

constexpr const char* usage = "usage: yarrowbit settings [--data-dir DIR] dump | get KEY | set KEY int|bool|text VALUE";

// Only the directory is a copy; the other two fields borrow from the strings given to
// parseInvocation().
struct Invocation {
    std::filesystem::path dataDirectory;
    std::string_view command;
    std::span<const std::string> operands;
};

// The key comes first; `set` adds the type and the value.
std::optional<std::size_t> operandCount(std::string_view command)
{
    if (command == "dump") {
        return 0;
    }
    if (command == "get") {
        return 1;
    }
    if (command == "set") {
        return 3;
    }
    return std::nullopt;
}

// For --data-dir d set volume int 5, the six words shrink to four once the option is taken off;
// set is the command, and the three left match operandCount(). The option is recognised only in
// first place. The exact count is what lets run() index the operands without further tests.
std::optional<Invocation> parseInvocation(const std::vector<std::string>& args)
{
    std::span<const std::string> words(args);
    Invocation invocation;
    if (!words.empty() && words.front() == "--data-dir") {
        if (words.size() < 2 || words[1].empty()) {
            return std::nullopt;
        }
        invocation.dataDirectory = words[1];
        words = words.subspan(2);
    } else {
        // An empty path is not refused here but in openOnDisk(), which has a message of its own
        // for it.
        invocation.dataDirectory = defaultDataDirectory();
    }
    if (words.empty()) {
        return std::nullopt;
    }
    invocation.command = words.front();
    invocation.operands = words.subspan(1);
    const std::optional<std::size_t> expected = operandCount(invocation.command);
    // The key must not be empty, and front() may be called only when an operand is expected, as
    // dump has none. An empty value passes, so a text can be set to nothing.
    if (!expected || invocation.operands.size() != *expected
        || (*expected > 0 && invocation.operands.front().empty())) {
        return std::nullopt;
    }
    return invocation;
}

std::optional<SettingValue> parseInt(const std::string& text, std::ostream& err)
{
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Tested first to give this case its own message: 2147483648 is a number, but one too large.
    if (error == std::errc::result_out_of_range) {
        err << "settings: " << text << " does not fit a 32-bit int\n";
        return std::nullopt;
    }
    // from_chars() stops at the first character it cannot use, so 12x parses as 12 with stop at
    // the x; comparing with end refuses it. A leading plus sign or space is refused as well.
    if (error != std::errc() || stop != end || text.empty()) {
        err << "settings: " << text << " is not an int\n";
        return std::nullopt;
    }
    return number;
}

std::optional<SettingValue> parseBool(const std::string& text, std::ostream& err)
{
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    err << "settings: " << text << " is not a bool (true, false, 1 or 0)\n";
    return std::nullopt;
}

std::optional<SettingValue> parseValue(const std::string& typeName, const std::string& text, std::ostream& err)
{
    const std::optional<SettingType> type = settingTypeFromName(typeName);
    if (!type) {
        err << "settings: unknown type " << typeName << " (int, bool or text)\n";
        return std::nullopt;
    }
    switch (*type) {
    case SettingType::Int:
        return parseInt(text, err);
    case SettingType::Bool:
        return parseBool(text, err);
    case SettingType::Text:
        return text;
    }
    return std::nullopt;
}

// Keeps each dumped entry on one line with exactly two tabs. The backslash is doubled so that the
// output can be read back without doubt: a real tab prints as \t, while a backslash followed by t
// prints as \\t.
std::string escaped(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            result += "\\\\";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        default:
            result += c;
            break;
        }
    }
    return result;
}

// A store that fell back to memory would show nothing and keep nothing.
std::unique_ptr<SettingsStore> openOnDisk(const std::filesystem::path& directory, std::ostream& err)
{
    if (directory.empty()) {
        err << "settings: no data directory known; pass --data-dir DIR\n";
        return nullptr;
    }
    std::unique_ptr<SettingsStore> store = SettingsStore::open(directory);
    // open() never returns null and falls back to memory when the file cannot be used, so this
    // test is the way to notice that.
    if (!store->isPersistent()) {
        err << "settings: cannot open the settings store in " << directory.string() << '\n';
        return nullptr;
    }
    return store;
}

SettingsCommandExit dump(const SettingsStore& store, std::ostream& out)
{
    for (const SettingsStore::Entry& entry : store.entries()) {
        out << escaped(entry.key) << '\t' << settingTypeName(entry.type) << '\t' << escaped(entry.value) << '\n';
    }
    return SettingsCommandExit::Done;
}

// The value is printed raw, unlike in dump(), so a text with line breaks spans several lines. The
// separate exit code tells a missing key from an empty text, which prints a blank line.
SettingsCommandExit get(const SettingsStore& store, const std::string& key, std::ostream& out)
{
    const std::optional<SettingsStore::Entry> entry = store.entry(key);
    if (!entry) {
        return SettingsCommandExit::MissingKey;
    }
    out << entry->value << '\n';
    return SettingsCommandExit::Done;
}

SettingsCommandExit set(SettingsStore& store, const std::string& key, const SettingValue& value, std::ostream& err)
{
    if (const int* number = std::get_if<int>(&value)) {
        store.setInt(key, *number);
    } else if (const bool* flag = std::get_if<bool>(&value)) {
        store.setBool(key, *flag);
    } else {
        store.setText(key, std::get<std::string>(value));
    }
    // Flushed here rather than left to the store's destructor, which cannot report a failure to
    // the caller.
    if (!store.flush()) {
        err << "settings: the write could not be saved\n";
        return SettingsCommandExit::StoreFailed;
    }
    return SettingsCommandExit::Done;
}

SettingsCommandExit run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const std::optional<Invocation> invocation = parseInvocation(args);
    if (!invocation) {
        err << usage << '\n';
        return SettingsCommandExit::BadInput;
    }
    const std::span<const std::string> operands = invocation->operands;
    // The value is checked before the store is touched, so a bad one writes nothing.
    std::optional<SettingValue> value;
    if (invocation->command == "set") {
        value = parseValue(operands[1], operands[2], err);
        if (!value) {
            return SettingsCommandExit::BadInput;
        }
    }
    std::unique_ptr<SettingsStore> store = openOnDisk(invocation->dataDirectory, err);
    if (!store) {
        return SettingsCommandExit::StoreFailed;
    }
    if (invocation->command == "dump") {
        return dump(*store, out);
    }
    if (invocation->command == "get") {
        return get(*store, operands[0], out);
    }
    // Only set is left, since operandCount() knows no fourth command, and value was filled above
    // for it.
    return set(*store, operands[0], *value, err);
}

} // namespace

// The enum's numeric values are the exit codes, so changing them changes what calling scripts see.
int runSettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return static_cast<int>(run(args, out, err));
}

} // namespace yb
