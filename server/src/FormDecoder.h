#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rankd {

/// Reads application/x-www-form-urlencoded text strictly: "+" is a space,
/// "%XX" a byte; a broken escape, a pair without "=", an empty name or a
/// name given twice make the whole text unreadable rather than half-read.
class FormDecoder {
public:
    using Fields = std::map<std::string, std::string, std::less<>>;

    /// The fields of `text`, or nothing when it is not a well-formed form.
    [[nodiscard]] static std::optional<Fields> decode(std::string_view text);

    /// One encoded name or value, decoded; nothing on a broken escape.
    [[nodiscard]] static std::optional<std::string> decodeComponent(std::string_view encoded);
    /// A name or value encoded for a form (for the forms this server sends):
    /// letters, digits and "-._~" as they are, every other byte as "%XX".
    [[nodiscard]] static std::string encodeComponent(std::string_view text);
};

} // namespace rankd
