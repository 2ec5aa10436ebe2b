/*
 * Turns manifest text into a list of typed entries and answers lookups on it. Each line is split
 * into words, the first word selects a shape, and the fixed fields are then read by position
 * before the KEY=VALUE arguments. Once the lines are read, a pass in manifest order checks paths,
 * names and atlas references across entries. The first error ends the parse, so a caller gets a
 * complete manifest or none.
 */
#include "Manifest.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace yb::assetgen {
namespace {

/// Splits a line into words; a double-quoted stretch keeps its spaces.
bool tokenize(std::string_view line, std::vector<std::string>& words, std::string& error)
{
    std::string word;
    // Kept apart from word being non-empty, so that "" in quotes still counts as a word.
    bool inWord = false;
    bool quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            // A quote may open in the middle of a word: text1="FREE COINS" becomes the single word
            // text1=FREE COINS.
            quoted = inWord = true;
        } else if (c == '#' && !inWord) {
            // A # starts a comment only between words; inside one, as in a#b, it is an ordinary
            // character.
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // Treating \r as a blank lets files with CRLF line ends parse the same way.
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        error = "unterminated quote";
        return false;
    }
    if (inWord)
        words.push_back(std::move(word));
    return true;
}

bool toSize(const std::string& word, int& value)
{
    // The whole word must be a number from 1 to 8192: "12px" stops the conversion early and is
    // refused, as are 0 and 8193.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size() && value > 0 && value <= 8192;
}

struct Shape {
    EntryKind kind;
    size_t fixedWords; // words before the KEY=VALUE arguments, the keyword included
};

// A frame needs 6 words, for example: keyword, atlas, name, width, height and painter. A picture
// has no atlas field and needs 5.
const std::map<std::string, Shape, std::less<>> kShapes = {
    {"picture", {EntryKind::Picture, 5}}, {"atlas", {EntryKind::Atlas, 3}},
    {"frame", {EntryKind::Frame, 6}},     {"font", {EntryKind::Font, 2}},
    {"sound", {EntryKind::Sound, 3}},     {"data", {EntryKind::Data, 2}},
};

bool parseEntry(const std::vector<std::string>& words, ManifestEntry& entry, std::string& error)
{
    // words must not be empty; parse skips blank lines before calling this.
    auto shape = kShapes.find(words[0]);
    if (shape == kShapes.end()) {
        error = "unknown kind '" + words[0] + "'";
        return false;
    }
    if (words.size() < shape->second.fixedWords) {
        error = "too few fields for '" + words[0] + "'";
        return false;
    }
    entry.kind = shape->second.kind;
    // Index of the next unread word; the size check above covers the fixed reads. For a frame, 1
    // is the atlas, 2 the name, 3 and 4 the size, 5 the painter, and arguments start at 6.
    size_t next = 1;
    if (entry.kind == EntryKind::Frame)
        entry.atlas = words[next++];
    entry.name = words[next++];
    // An atlas line has its page after the name, whereas a frame line has its atlas before it.
    if (entry.kind == EntryKind::Atlas)
        entry.atlas = words[next++];
    if (entry.kind == EntryKind::Picture || entry.kind == EntryKind::Frame) {
        if (!toSize(words[next], entry.width) || !toSize(words[next + 1], entry.height)) {
            error = "bad size '" + words[next] + " " + words[next + 1] + "'";
            return false;
        }
        next += 2;
    }
    if (entry.kind == EntryKind::Picture || entry.kind == EntryKind::Frame || entry.kind == EntryKind::Sound)
        entry.painter = words[next++];
    std::map<std::string, std::string> values;
    for (; next < words.size(); ++next) {
        // Splits at the first '=', so a value may contain more of them: a=b=c gives key a and
        // value b=c. An empty value is accepted, an empty key is not.
        size_t eq = words[next].find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "expected KEY=VALUE, got '" + words[next] + "'";
            return false;
        }
        // emplace does not overwrite an existing key, and its false result exposes the repeat.
        if (!values.emplace(words[next].substr(0, eq), words[next].substr(eq + 1)).second) {
            error = "repeated argument '" + words[next].substr(0, eq) + "'";
            return false;
        }
    }
    entry.args = Args(std::move(values));
    return true;
}

/// A path of the res tree: relative, made of plain names, no way up or out.
bool isTreePath(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    std::filesystem::path path(name);
    // A trailing slash yields an empty last part, so "dir/" is refused here too.
    for (const auto& part : path)
        if (part == ".." || part == "." || part.empty())
            return false;
    return true;
}

/// Names must be unique per kind of lookup: a file path once in the tree, a
/// frame name once in the process-wide frame cache, and every frame's atlas declared first.
bool checkNames(const std::vector<ManifestEntry>& entries, std::string& error)
{
    std::set<std::string> files;
    // One set serves all atlases, so two atlases cannot both hold a frame of the same name.
    std::set<std::string> frames;
    std::set<std::string> atlases;
    for (const ManifestEntry& entry : entries) {
        bool fresh = true;
        // Frame names are not paths and skip the test; an atlas has two paths to test, its plist
        // and its page.
        bool pathsOk = (entry.kind == EntryKind::Frame || isTreePath(entry.name)) &&
                       (entry.kind != EntryKind::Atlas || isTreePath(entry.atlas));
        if (!pathsOk) {
            error = "line " + std::to_string(entry.line) + ": not a path inside the res tree";
            return false;
        }
        if (entry.kind == EntryKind::Frame) {
            // Because entries are visited in order, an atlas listed below its frame is still
            // unknown here.
            if (!atlases.count(entry.atlas)) {
                error = "line " + std::to_string(entry.line) + ": frame of undeclared atlas '" + entry.atlas + "'";
                return false;
            }
            fresh = frames.insert(entry.name).second;
        } else {
            fresh = files.insert(entry.name).second;
            if (entry.kind == EntryKind::Atlas) {
                atlases.insert(entry.name);
                fresh = files.insert(entry.atlas).second;
            }
        }
        if (!fresh) {
            error = "line " + std::to_string(entry.line) + ": '" + entry.name + "' listed twice";
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<Manifest> Manifest::parse(std::string_view text, std::string& error)
{
    Manifest manifest;
    int lineNumber = 0;
    size_t start = 0;
    // With <= the text after the last newline is read as a line as well, even when empty. At the
    // end of the text, end + 1 exceeds the size and stops the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Blank and comment lines count too, so reported numbers match the file.
        ++lineNumber;
        std::vector<std::string> words;
        std::string lineError;
        ManifestEntry entry;
        entry.line = lineNumber;
        if (!tokenize(text.substr(start, end - start), words, lineError) ||
            (!words.empty() && !parseEntry(words, entry, lineError))) {
            // The helpers give messages without a position; it is added here. checkNames adds its
            // own from entry.line.
            error = "line " + std::to_string(lineNumber) + ": " + lineError;
            return std::nullopt;
        }
        if (!words.empty())
            manifest.m_entries.push_back(std::move(entry));
        start = end + 1;
    }
    if (!checkNames(manifest.m_entries, error))
        return std::nullopt;
    return manifest;
}

std::optional<Manifest> Manifest::load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "manifest: cannot read %s\n", file.string().c_str());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Manifest> manifest = parse(text.str(), error);
    if (!manifest)
        std::fprintf(stderr, "manifest: %s: %s\n", file.string().c_str(), error.c_str());
    return manifest;
}

// The pointers lead into this manifest's own list, so they must not outlive it.
std::vector<const ManifestEntry*> Manifest::ofKind(EntryKind kind) const
{
    std::vector<const ManifestEntry*> result;
    for (const ManifestEntry& entry : m_entries)
        if (entry.kind == kind)
            result.push_back(&entry);
    return result;
}

std::vector<const ManifestEntry*> Manifest::framesOf(const std::string& plist) const
{
    std::vector<const ManifestEntry*> result;
    // For a frame, atlas holds the plist, which is the name of the atlas entry, not its page PNG.
    for (const ManifestEntry& entry : m_entries)
        if (entry.kind == EntryKind::Frame && entry.atlas == plist)
            result.push_back(&entry);
    return result;
}

// A picture and a frame may share a name, since checkNames tracks them in separate sets; the one
// listed first is returned.
const ManifestEntry* Manifest::findImage(const std::string& name) const
{
    for (const ManifestEntry& entry : m_entries)
        if ((entry.kind == EntryKind::Picture || entry.kind == EntryKind::Frame) && entry.name == name)
            return &entry;
    return nullptr;
}

} // namespace yb::assetgen
