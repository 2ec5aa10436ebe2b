/*
 * Decodes UTF-8 into code points, putting a replacement character where the input is malformed. A
 * lead byte sets the length, continuation bytes add six bits apiece, and the value is checked
 * before it is accepted.
 */
#include "text/Utf8.h"

namespace yb {
namespace {

constexpr char32_t replacement = 0xfffd;

/// The length of the sequence a lead byte starts and the bits it carries.
bool leadByte(unsigned char byte, int& length, char32_t& bits)
{
    if (byte < 0x80) {
        length = 1;
        bits = byte;
    } else if ((byte & 0xe0) == 0xc0) {
        length = 2;
        bits = byte & 0x1f;
    } else if ((byte & 0xf0) == 0xe0) {
        length = 3;
        bits = byte & 0x0f;
    } else if ((byte & 0xf8) == 0xf0) {
        length = 4;
        bits = byte & 0x07;
    } else {
        return false;
    }
    return true;
}

bool validScalar(char32_t value, int length)
{
    // Indexed by length, to catch overlong forms: C0 AF decodes to 0x2F, below the 0x80 a two-byte
    // sequence must reach.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return value >= smallest[length] && value <= 0x10ffff && (value < 0xd800 || value > 0xdfff);
}

} // namespace

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        int length = 0;
        char32_t value = 0;
        if (!leadByte(static_cast<unsigned char>(text[i]), length, value)) {
            result.push_back(replacement);
            ++i;
            continue;
        }
        // The bytes E4 BD A0 build up 0x4, then 0x13D, then 0x4F60.
        int taken = 1;
        while (taken < length && i + taken < text.size() &&
               (static_cast<unsigned char>(text[i + taken]) & 0xc0) == 0x80) {
            value = (value << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3f);
            ++taken;
        }
        result.push_back(taken == length && validScalar(value, length) ? value : replacement);
        // Skips just the bytes consumed, so a valid character right after a truncated sequence is
        // still decoded.
        i += taken;
    }
    return result;
}

} // namespace yb
