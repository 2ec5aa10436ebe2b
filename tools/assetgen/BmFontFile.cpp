/*
 * Turns a text bitmap-font description into line metrics, a page image name and a map of glyph
 * rectangles keyed by character id. The input is taken line by line: the line is split into a
 * key/value map first, then its leading tag decides which keys are copied into the result. Lines
 * with other tags are ignored, and a check at the end decides whether enough was found to return a
 * font.
 */
#include "BmFontFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace yb::assetgen {
namespace {

/// KEY=VALUE pairs of one line (quotes removed).
std::map<std::string, std::string> fields(const std::string& line)
{
    std::map<std::string, std::string> result;
    std::istringstream words(line);
    std::string word;
    // The first word is the line's tag, not a pair, so it is dropped here.
    words >> word;
    while (words >> word) {
        size_t eq = word.find('=');
        if (eq == std::string::npos)
            continue;
        std::string value = word.substr(eq + 1);
        if (!value.empty() && value.front() == '"') {
            // Splitting on blanks cuts a quoted value apart, so words are joined again until the
            // closing quote: file="my font.png" arrives as "my and font.png". The size test stops
            // a lone quote from counting as its own closing quote.
            while (value.size() < 2 || value.back() != '"') {
                std::string more;
                if (!(words >> more))
                    break;
                value += " " + more;
            }
            value = value.substr(1, value.size() >= 2 ? value.size() - 2 : 0);
        }
        result[word.substr(0, eq)] = value;
    }
    return result;
}

int number(const std::map<std::string, std::string>& values, const char* key)
{
    auto it = values.find(key);
    // A missing key and text that is not a number both give 0.
    return it == values.end() ? 0 : std::atoi(it->second.c_str());
}

} // namespace

std::optional<BmFontFile> BmFontFile::read(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", file.string().c_str());
        return std::nullopt;
    }
    BmFontFile font;
    std::string line;
    while (std::getline(in, line)) {
        auto values = fields(line);
        // The blank in the prefix matters: it keeps a "chars count=" line from being taken for a
        // "char " line.
        if (line.rfind("common ", 0) == 0) {
            font.lineHeight = number(values, "lineHeight");
            font.base = number(values, "base");
            font.scaleW = number(values, "scaleW");
            font.scaleH = number(values, "scaleH");
        } else if (line.rfind("page ", 0) == 0) {
            font.pageFile = values["file"];
        } else if (line.rfind("char ", 0) == 0) {
            font.chars[number(values, "id")] = {number(values, "x"),       number(values, "y"),
                                                number(values, "width"),   number(values, "height"),
                                                number(values, "xoffset"), number(values, "yoffset"),
                                                number(values, "xadvance")};
        }
    }
    // The fields start at 0 and empty, so these tests also catch a line that was present but
    // lacked its value.
    if (font.lineHeight <= 0 || font.pageFile.empty()) {
        std::fprintf(stderr, "assetgen: %s has no common or page line\n", file.string().c_str());
        return std::nullopt;
    }
    return font;
}

} // namespace yb::assetgen
