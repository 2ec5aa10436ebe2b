#include "ScriptParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

namespace yb {
namespace {

using Words = std::vector<std::string>;

/// "at FRAME answer CALLBACK": an answer line's words; the rest is its payload.
constexpr std::size_t answerWordCount = 4;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

/// Reads the quoted part whose opening quote is just before `at` into `word`,
/// with \" and \\ unescaped; `at` ends after the closing quote. False when the
/// line ends first.
bool readQuoted(std::string_view line, std::size_t& at, std::string& word)
{
    for (; at < line.size(); ++at) {
        if (line[at] == '"') {
            ++at;
            return true;
        }
        if (line[at] == '\\' && at + 1 < line.size() && (line[at + 1] == '"' || line[at + 1] == '\\')) {
            ++at;
        }
        word += line[at];
    }
    return false;
}

/// Reads words from `line[at]` on until `count` are in `words`, the line ends
/// or a comment ("#" outside quotes) starts; `at` ends after the last word
/// read, or at the line's end. Nothing on success, the reason otherwise.
std::optional<std::string> splitWords(std::string_view line, std::size_t& at, Words& words, std::size_t count)
{
    while (words.size() < count) {
        while (at < line.size() && isBlank(line[at])) {
            ++at;
        }
        if (at == line.size() || line[at] == '#') {
            at = line.size();
            return std::nullopt;
        }
        std::string word;
        while (at < line.size() && !isBlank(line[at]) && line[at] != '#') {
            if (line[at] != '"') {
                word += line[at++];
            } else if (!readQuoted(line, ++at, word)) {
                return "unterminated quote";
            }
        }
        words.push_back(std::move(word));
    }
    if (at < line.size() && line[at] == '#') {
        at = line.size();
    }
    return std::nullopt;
}

/// Splits a line into its words. An answer line stops after the callback's
/// name, and `rest` is then where its payload begins.
std::optional<std::string> splitLine(std::string_view line, Words& words, std::size_t& rest)
{
    rest = 0;
    std::optional<std::string> reason = splitWords(line, rest, words, answerWordCount);
    if (reason || (words.size() == answerWordCount && words[2] == "answer")) {
        return reason;
    }
    return splitWords(line, rest, words, std::numeric_limits<std::size_t>::max());
}

/// Nothing but blanks, or blanks and then a comment.
bool isBlankOrComment(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos || (first > 0 && text[first] == '#');
}

/// An answer's payload from `rest`, the text after the callback's name: the
/// text as written up to a comment (a blank and "#"), without the blanks
/// around it; or, when it is wholly in double quotes, what they hold.
std::string answerPayload(std::string_view rest)
{
    const std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    if (rest[start] == '"') {
        std::size_t at = start + 1;
        std::string quoted;
        if (readQuoted(rest, at, quoted) && isBlankOrComment(rest.substr(at))) {
            return quoted;
        }
    }
    std::size_t end = start;
    while (end < rest.size() && !(rest[end] == '#' && end > 0 && isBlank(rest[end - 1]))) {
        ++end;
    }
    while (end > start && isBlank(rest[end - 1])) {
        --end;
    }
    return std::string(rest.substr(start, end - start));
}

// Accepts a word only if the whole of it is a number that fits the type. For 12x from_chars stops
// at the x, so stop differs from end and the word is refused. An overflowing value or an empty
// word sets error instead.
template <typename Number> bool parseNumber(const std::string& word, Number& value)
{
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    return error == std::errc() && stop == end;
}

std::optional<std::string> parsePoint(const Words& words, ScriptCommand& command)
{
    // The words are at, FRAME, the command, X and Y, so a point command has exactly five. This
    // check also guards the indexing below.
    if (words.size() != 5) {
        return "'" + words[2] + "' takes X and Y";
    }
    float x = 0;
    float y = 0;
    // from_chars reads inf and nan as valid floats, hence the extra test for finite values.
    if (!parseNumber(words[3], x) || !parseNumber(words[4], y) || !std::isfinite(x) || !std::isfinite(y)) {
        return "X and Y must be numbers";
    }
    if (std::fabs(x) > ScriptParser::maxCoordinate || std::fabs(y) > ScriptParser::maxCoordinate) {
        return "X and Y are out of range";
    }
    command.point = Vec2(x, y);
    return std::nullopt;
}

/// The names of a table of (name, value) pairs, for a message: "a, b, c".
template <typename Table> std::string namesOf(const Table& table)
{
    std::string names;
    for (const auto& entry : table) {
        names += (names.empty() ? "" : ", ") + std::string(entry.first);
    }
    return names;
}

std::optional<std::string> parseKey(const Words& words, ScriptCommand& command)
{
    if (words.size() != 4) {
        return "'key' takes one key name";
    }
    for (const auto& [name, key] : scriptKeyNames) {
        if (words[3] == name) {
            command.key = key;
            return std::nullopt;
        }
    }
    return "unknown key '" + words[3] + "' (" + namesOf(scriptKeyNames) + ")";
}

/// `pad BUTTON`, `pad axis X Y` or `pad unplug`: the script's gamepad.
std::optional<std::string> parsePad(const Words& words, ScriptCommand& command)
{
    using Kind = ScriptCommand::Kind;
    const std::string& what = words.size() > 3 ? words[3] : std::string();
    if (what == "axis") {
        float x = 0;
        float y = 0;
        if (words.size() != 6 || !parseNumber(words[4], x) || !parseNumber(words[5], y) || !(std::fabs(x) <= 1)
            || !(std::fabs(y) <= 1)) {
            return "'pad axis' takes X and Y from -1 to 1";
        }
        command.kind = Kind::PadAxis;
        command.stick = Vec2(x, y);
        return std::nullopt;
    }
    if (words.size() != 4) {
        return "'pad' takes a button name, 'axis X Y' or 'unplug'";
    }
    if (what == "unplug") {
        command.kind = Kind::PadUnplug;
        return std::nullopt;
    }
    for (const auto& [name, button] : scriptPadButtonNames) {
        if (what == name) {
            command.padButton = button;
            return std::nullopt;
        }
    }
    return "unknown pad button '" + what + "' (" + namesOf(scriptPadButtonNames) + ")";
}

std::optional<std::string> expectNoArguments(const Words& words)
{
    if (words.size() != 3) {
        return "'" + words[2] + "' takes no arguments";
    }
    return std::nullopt;
}

std::optional<std::string> parseCommand(const Words& words, ScriptCommand& command)
{
    using Kind = ScriptCommand::Kind;
    static constexpr std::array<std::pair<std::string_view, Kind>, 11> kinds { {
        { "down", Kind::Down },
        { "move", Kind::Move },
        { "up", Kind::Up },
        { "tap", Kind::Tap },
        { "key", Kind::Key },
        { "background", Kind::Background },
        { "foreground", Kind::Foreground },
        { "answer", Kind::Answer },
        { "shot", Kind::Shot },
        { "quit", Kind::Quit },
        { "pad", Kind::Pad },
    } };
    const std::string& name = words[2];
    const auto* found
        = std::find_if(kinds.begin(), kinds.end(), [&](const auto& entry) { return entry.first == name; });
    if (found == kinds.end()) {
        return "unknown command '" + name + "'";
    }
    command.kind = found->second;
    switch (command.kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
    case Kind::Tap:
        return parsePoint(words, command);
    case Kind::Key:
        return parseKey(words, command);
    case Kind::Pad:
    case Kind::PadAxis:
    case Kind::PadUnplug:
        return parsePad(words, command);
    case Kind::Answer:
        if (words.size() < 4 || words[3].empty()) {
            return "'answer' takes a callback name and its payload";
        }
        command.name = words[3];
        return std::nullopt;
    case Kind::Shot:
        if (words.size() != 4 || words[3].empty()) {
            return "'shot' takes one file name";
        }
        command.name = words[3];
        return std::nullopt;
    case Kind::Background:
    case Kind::Foreground:
    case Kind::Quit:
        return expectNoArguments(words);
    }
    return std::nullopt;
}

/// Reads one non-blank line into `command`; the reason when it is malformed.
std::optional<std::string> parseLine(const Words& words, std::uint64_t previousFrame, ScriptCommand& command)
{
    // Reading words[0] needs at least one word; parse skips lines that have none.
    if (words[0] != "at") {
        return "a command line starts with 'at FRAME'";
    }
    // The size test comes first because words[1] may not exist. A sign, as in -1 or +1, is refused
    // by the unsigned parse.
    if (words.size() < 2 || !parseNumber(words[1], command.frame) || command.frame > ScriptParser::maxFrame) {
        return "FRAME must be a whole number from 0 to " + std::to_string(ScriptParser::maxFrame);
    }
    // Equal frames pass, so several commands can share one. ScriptPlayer depends on this order, as
    // it stops at the first command that lies ahead.
    if (command.frame < previousFrame) {
        return "frame " + std::to_string(command.frame) + " comes before the frame of an earlier line ("
            + std::to_string(previousFrame) + ")";
    }
    if (words.size() < 3) {
        return "a command must follow the frame";
    }
    return parseCommand(words, command);
}

} // namespace

std::string ScriptError::describe(std::string_view source) const
{
    std::ostringstream message;
    message << source;
    if (line > 0) {
        message << ':' << line;
    }
    message << ": " << reason;
    if (!text.empty()) {
        message << ": " << text;
    }
    return message.str();
}

ScriptParser::Result ScriptParser::parse(std::string_view text)
{
    Result result;
    std::uint64_t previousFrame = 0;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        Words words;
        std::size_t rest = 0;
        std::optional<std::string> reason = splitLine(line, words, rest);
        if (!reason && words.empty()) {
            continue;
        }
        ScriptCommand command;
        command.line = lineNumber;
        if (!reason) {
            reason = parseLine(words, previousFrame, command);
        }
        if (!reason && command.kind == ScriptCommand::Kind::Answer) {
            command.payload = answerPayload(line.substr(rest));
        }
        if (reason) {
            return { {}, ScriptError { lineNumber, std::string(line), std::move(*reason) } };
        }
        previousFrame = command.frame;
        result.commands.push_back(std::move(command));
    }
    return result;
}

ScriptParser::Result ScriptParser::parseFile(const std::filesystem::path& path)
{
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(path, error);
    // The size is asked only of a regular file, so error still tells why the first check failed,
    // and directories or devices are never opened.
    const std::uintmax_t size = regular ? std::filesystem::file_size(path, error) : 0;
    if (!regular || error) {
        return { {}, ScriptError { 0, {}, "not a readable file" } };
    }
    // Checked before the buffer is allocated, so the limit also bounds the memory used.
    if (size > maxFileSize) {
        return { {}, ScriptError { 0, {}, "larger than " + std::to_string(maxFileSize) + " bytes" } };
    }
    std::ifstream file(path, std::ios::binary);
    std::string contents(static_cast<std::size_t>(size), '\0');
    // Fails when the file did not open or holds fewer bytes than its size promised. An empty file
    // reads zero bytes and gives an empty script.
    if (!file.read(contents.data(), static_cast<std::streamsize>(size))) {
        return { {}, ScriptError { 0, {}, "not a readable file" } };
    }
    return parse(contents);
}

} // namespace yb
