#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace yb {

/// One value of an XML property list (atlases, the particle file): a
/// dictionary, an array, a string (also <data>, kept as its base64 text
/// with whitespace removed, and <date>), a number or a boolean.
class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    /// Keys in file order.
    using Dict = std::vector<std::pair<std::string, PlistValue>>;

    /// Nesting deeper than this is refused as malformed.
    static constexpr int maxDepth = 64;

    /// Parses plist XML; nothing (and one "plist:" log line naming `name`)
    /// when it is not a well-formed plist.
    [[nodiscard]] static std::optional<PlistValue> parse(std::string_view xml, std::string_view name);
    /// Reads and parses a package file found through FileLookup.
    [[nodiscard]] static std::optional<PlistValue> load(std::string_view file);

    PlistValue() = default;
    explicit PlistValue(bool value) : m_value(value) {}
    explicit PlistValue(double value) : m_value(value) {}
    explicit PlistValue(std::string value) : m_value(std::move(value)) {}
    explicit PlistValue(Array value) : m_value(std::move(value)) {}
    explicit PlistValue(Dict value) : m_value(std::move(value)) {}

    /// Null unless this is of that kind. Non-owning, valid while this value lives.
    [[nodiscard]] const Dict* asDict() const { return std::get_if<Dict>(&m_value); }
    [[nodiscard]] const Array* asArray() const { return std::get_if<Array>(&m_value); }
    [[nodiscard]] const std::string* asString() const { return std::get_if<std::string>(&m_value); }
    /// A number, or a string holding one; `fallback` otherwise.
    [[nodiscard]] double toNumber(double fallback) const;
    /// A boolean, or a number (non-zero is true); `fallback` otherwise.
    [[nodiscard]] bool toBool(bool fallback) const;
    /// The member `key` of a dictionary; null when absent or not a dictionary.
    [[nodiscard]] const PlistValue* find(std::string_view key) const;

private:
    std::variant<std::monostate, bool, double, std::string, Array, Dict> m_value;
};

} // namespace yb
