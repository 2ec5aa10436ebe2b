/*
 * Turns an XML property list into a tree of PlistValue objects. load fetches the bytes for parse,
 * which has pugixml build the document and hands the first element under the plist root to
 * PlistReader. The reader descends recursively through read, readDict and readArray, and the first
 * problem stops the whole descent, leaving its message for parse to log. Afterwards find, toNumber
 * and toBool look into the finished tree and answer a missing or unsuitable value with null or the
 * caller's fallback instead of an error.
 */
#include "render/PlistValue.h"

#include "base/Log.h"
#include "files/FileLookup.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace yb {
namespace {

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // The second search cannot fail, since a non-blank character is known to exist. For " 12 "
    // first is 1 and the last is 2, so the length is 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// A finite number filling the whole text (surrounding blanks allowed).
std::optional<double> parseNumber(std::string_view text)
{
    const std::string_view digits = trimmed(text);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use, so "1.5x" is caught by comparing the
    // end pointer. It also accepts "inf" and "nan", which the finite check turns away.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

/// Converts one element; leaves `error` set (and returns nothing) on the
/// first problem.
class PlistReader {
public:
    std::optional<PlistValue> read(const pugi::xml_node& element, int depth)
    {
        // The root has depth 0, so an element 64 levels below it is still read and one 65 levels
        // below is refused. This bounds the recursion through readDict and readArray.
        if (depth > PlistValue::maxDepth) {
            return fail("nested too deeply");
        }
        const char* tag = element.name();
        if (std::strcmp(tag, "dict") == 0) {
            return readDict(element, depth);
        }
        if (std::strcmp(tag, "array") == 0) {
            return readArray(element, depth);
        }
        if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0) {
            return PlistValue(std::string(element.child_value()));
        }
        if (std::strcmp(tag, "data") == 0) {
            std::string text = element.child_value();
            // Encoded data is often wrapped over several indented lines; the text is kept encoded,
            // not turned into bytes.
            std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
            return PlistValue(std::move(text));
        }
        if (std::strcmp(tag, "real") == 0 || std::strcmp(tag, "integer") == 0) {
            return readNumber(element);
        }
        if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
            // The tag is already known to be "true" or "false", so its first letter decides.
            return PlistValue(tag[0] == 't');
        }
        return fail(std::string("unknown element <") + tag + ">");
    }

    std::string error;

private:
    std::optional<PlistValue> fail(std::string message)
    {
        error = std::move(message);
        return std::nullopt;
    }

    std::optional<PlistValue> readDict(const pugi::xml_node& element, int depth)
    {
        PlistValue::Dict dict;
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (std::strcmp(child.name(), "key") != 0) {
                return fail("a dict holds <" + std::string(child.name()) + "> where a key belongs");
            }
            // A key and its value are siblings, possibly with comments or other non-element nodes
            // between them, which are passed over.
            pugi::xml_node valueElement = child.next_sibling();
            while (valueElement && valueElement.type() != pugi::node_element) {
                valueElement = valueElement.next_sibling();
            }
            if (!valueElement) {
                return fail(std::string("key \"") + child.child_value() + "\" has no value");
            }
            // Two keys in a row fail here, as read knows no "key" element. The nested call has
            // already set the error, so it is passed up unchanged.
            auto value = read(valueElement, depth + 1);
            if (!value) {
                return std::nullopt;
            }
            // A repeated key is stored again rather than replacing the earlier entry; find then
            // returns the first one.
            dict.emplace_back(child.child_value(), std::move(*value));
            // Moves on to the value, so that the loop's own step lands behind the pair instead of
            // taking the value for a key.
            child = valueElement;
        }
        return PlistValue(std::move(dict));
    }

    std::optional<PlistValue> readArray(const pugi::xml_node& element, int depth)
    {
        PlistValue::Array array;
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            auto value = read(child, depth + 1);
            if (!value) {
                return std::nullopt;
            }
            array.push_back(std::move(*value));
        }
        return PlistValue(std::move(array));
    }

    std::optional<PlistValue> readNumber(const pugi::xml_node& element)
    {
        const auto number = parseNumber(element.child_value());
        if (!number) {
            return fail(std::string("<") + element.name() + "> holds no number");
        }
        return PlistValue(*number);
    }
};

} // namespace

std::optional<PlistValue> PlistValue::parse(std::string_view xml, std::string_view name)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    const int nameLength = static_cast<int>(name.size());
    if (!parsed) {
        logTagged("plist", "%.*s is not well-formed XML: %s at offset %td", nameLength, name.data(),
                  parsed.description(), parsed.offset);
        return std::nullopt;
    }
    // Without a plist element, child gives a null node and the search on it gives another, so one
    // check covers both cases.
    const pugi::xml_node root = document.child("plist").find_child(
        [](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
    if (!root) {
        logTagged("plist", "%.*s holds no <plist> value", nameLength, name.data());
        return std::nullopt;
    }
    PlistReader reader;
    auto value = reader.read(root, 0);
    if (!value) {
        logTagged("plist", "%.*s: %s", nameLength, name.data(), reader.error.c_str());
    }
    return value;
}

std::optional<PlistValue> PlistValue::load(std::string_view file)
{
    const auto bytes = FileLookup::instance().readBytes(file);
    if (!bytes) {
        return std::nullopt;
    }
    return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file);
}

double PlistValue::toNumber(double fallback) const
{
    if (const auto* number = std::get_if<double>(&m_value)) {
        return *number;
    }
    // Numbers written as strings count too: "12" gives 12, while "12px" or a boolean gives the
    // fallback.
    if (const auto* text = std::get_if<std::string>(&m_value)) {
        return parseNumber(*text).value_or(fallback);
    }
    return fallback;
}

bool PlistValue::toBool(bool fallback) const
{
    if (const auto* flag = std::get_if<bool>(&m_value)) {
        return *flag;
    }
    if (const auto* number = std::get_if<double>(&m_value)) {
        return *number != 0;
    }
    // Strings end up here whatever they say, so the text "true" gives the fallback.
    return fallback;
}

const PlistValue* PlistValue::find(std::string_view key) const
{
    const Dict* dict = asDict();
    if (!dict) {
        return nullptr;
    }
    // A linear search in file order.
    const auto found = std::find_if(dict->begin(), dict->end(), [&](const auto& entry) { return entry.first == key; });
    return found != dict->end() ? &found->second : nullptr;
}

} // namespace yb
