#include "FormDecoder.h"

#include <algorithm>
#include <cctype>

namespace rankd {
namespace {

std::optional<int> hexDigit(char digit)
{
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> FormDecoder::decodeComponent(std::string_view encoded)
{
    std::string decoded;
    decoded.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char character = encoded[i];
        if (character == '+') {
            decoded += ' ';
        } else if (character != '%') {
            decoded += character;
        } else {
            // Both digits must lie inside the text: "%41" passes, "%4" is refused.
            if (i + 2 >= encoded.size()) {
                return std::nullopt;
            }
            const std::optional<int> high = hexDigit(encoded[i + 1]);
            const std::optional<int> low = hexDigit(encoded[i + 2]);
            if (!high || !low) {
                return std::nullopt;
            }
            // "%C3" gives 12 * 16 + 3 = 195, one raw byte; whether the bytes form valid UTF-8 is
            // not checked here.
            decoded += static_cast<char>(*high * 16 + *low);
            i += 2;
        }
    }
    return decoded;
}

std::string FormDecoder::encodeComponent(std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (std::isalnum(byte) || character == '-' || character == '.' || character == '_' || character == '~') {
            encoded += character;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0x0F];
        }
    }
    return encoded;
}

std::optional<FormDecoder::Fields> FormDecoder::decode(std::string_view text)
{
    Fields fields;
    if (text.empty()) {
        return fields;
    }
    std::size_t start = 0;
    // The "<=" lets a trailing "&" yield one more, empty pair, which is refused: in "a=1&" start
    // reaches 4, the size.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string_view pair = text.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            return std::nullopt;
        }
        // Decoding comes after splitting, so an escaped "&" or "=" stays part of the text.
        std::optional<std::string> name = decodeComponent(pair.substr(0, equals));
        std::optional<std::string> value = decodeComponent(pair.substr(equals + 1));
        // emplace reports false for a name already present, which is how a repeat is caught.
        if (!name || !value || name->empty() || !fields.emplace(std::move(*name), std::move(*value)).second) {
            return std::nullopt;
        }
        start = end + 1;
    }
    return fields;
}

} // namespace rankd
