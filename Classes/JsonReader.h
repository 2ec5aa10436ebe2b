#pragma once

#include <rapidjson/document.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

/// Reads JSON that comes from outside (the host, the ranking server). The
/// parser is rapidjson's iterative one, so deep nesting cannot exhaust the
/// stack, and every member's type is checked before it is read: a member of
/// the wrong type reads as missing.
class JsonReader {
public:
    /// Parses `text`; on failure logs "Parsing to document failed" and
    /// isObject() is false.
    explicit JsonReader(std::string_view text);

    [[nodiscard]] bool parsed() const { return !m_document.HasParseError(); }
    /// Parsed, and the top-level value is an object.
    [[nodiscard]] bool isObject() const { return parsed() && m_document.IsObject(); }

    /// The string at the end of the member path from the top-level object
    /// (for example {"picture", "data", "url"}); nothing when a step is missing
    /// or not an object, or the last value is not a string.
    [[nodiscard]] std::optional<std::string> stringAt(std::initializer_list<const char*> path) const;
    /// The 32-bit integer member `name` of the top-level object, if it is one.
    [[nodiscard]] std::optional<int> intAt(const char* name) const;

private:
    /// The value at the end of the path, or null. Non-owning, valid while this reader lives.
    [[nodiscard]] const rapidjson::Value* valueAt(std::initializer_list<const char*> path) const;

    rapidjson::Document m_document;
};
