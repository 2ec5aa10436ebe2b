#pragma once

#include <string>
#include <string_view>

namespace yb {

/// Decodes UTF-8; each malformed or overlong sequence becomes U+FFFD.
[[nodiscard]] std::u32string decodeUtf8(std::string_view text);

} // namespace yb
