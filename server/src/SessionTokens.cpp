/*
 * Makes random session tokens, hashes them and checks their form. Both the token and its hash are
 * written by the same lower-case hex helper.
 */
#include "SessionTokens.h"

#include "ServerLog.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>

namespace rankd {
namespace {

// Writes the high half of each byte first, so 0xA7 becomes "a7" and leading zeros are kept.
std::string toHex(const unsigned char* bytes, std::size_t count)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0x0F];
    }
    return hex;
}

} // namespace

std::optional<std::string> SessionTokens::generate()
{
    // Two hex digits per byte: 64 digits need 32 bytes.
    std::array<unsigned char, tokenLength / 2> bytes {};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        logLine("session: the random source failed, no session made");
        return std::nullopt;
    }
    return toHex(bytes.data(), bytes.size());
}

std::string SessionTokens::hash(std::string_view token)
{
    // Sized for the largest digest; SHA-256 fills 32 bytes, and length keeps the rest out of the
    // hex.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int length = 0;
    EVP_Digest(token.data(), token.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return toHex(digest.data(), length);
}

bool SessionTokens::isWellFormed(std::string_view text)
{
    return text.size() == tokenLength && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

} // namespace rankd
