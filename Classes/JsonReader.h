#pragma once

#include "JsonDocument.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

/// Reads the answers of the host and the ranking server, whose top-level
/// value is an object: a member of the wrong type reads as missing.
class JsonReader {
public:
    /// Parses `text`; on failure logs "Parsing to document failed" and
    /// isObject() is false.
    explicit JsonReader(std::string_view text);

    [[nodiscard]] bool parsed() const { return m_document.parsed(); }
    /// Parsed, and the top-level value is an object.
    [[nodiscard]] bool isObject() const { return m_document.root().isObject(); }

    /// The string at the end of the member path from the top-level object
    /// (for example {"picture", "data", "url"}); nothing when a step is missing
    /// or not an object, or the last value is not a string.
    [[nodiscard]] std::optional<std::string> stringAt(std::initializer_list<const char*> path) const;
    /// The 32-bit integer member `name` of the top-level object, if it is one.
    [[nodiscard]] std::optional<int> intAt(const char* name) const;

private:
    JsonDocument m_document;
};
