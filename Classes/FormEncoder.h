#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Builds application/x-www-form-urlencoded text, for POST bodies and
/// query strings: every value arrives at the server as it was given, whatever
/// it holds ("&", "=", "+", "%", spaces, non-ASCII).
class FormEncoder {
public:
    /// Appends "name=value", with "&" before it unless it is the first pair.
    /// `name` is encoded too.
    FormEncoder& add(std::string_view name, std::string_view value);

    /// The pairs so far, joined with "&".
    [[nodiscard]] const std::string& text() const { return m_text; }

    /// `value` form-encoded: letters, digits and "-._*" stay, a space becomes
    /// "+", every other byte "%XX" (upper-case hex).
    [[nodiscard]] static std::string encode(std::string_view value);

private:
    std::string m_text;
};
