/*
 * Turns a login body into a checked LoginForm. FormDecoder splits and unescapes the body, then
 * each field used is tested for length and plain UTF-8, and the friends list is cut into distinct
 * ids. One bad field refuses the whole login.
 */
#include "LoginForm.h"

#include "FormDecoder.h"

#include <algorithm>
#include <set>

namespace rankd {
namespace {

/// The length of the UTF-8 sequence that starts with `lead`, 0 for a byte that cannot start one.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 could only start overlong two-byte forms, so they are left out, and the
    // overlong test in isPlainText needs only lengths 3 and 4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

/// Well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) without control characters.
bool isPlainText(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = sequenceLength(lead);
        // Checked before the loop below reads the following bytes, so a sequence cut off at the
        // end is never read past.
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
            return false;
        }
        // The mask keeps the lead byte's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
        // For the bytes C3 A9 the code starts at 3 and becomes 3 * 64 + 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || (code >= 0x80 && code < 0xA0)) {
            return false;
        }
        i += length;
    }
    return true;
}

// A missing field reads as an empty text and is accepted; nothing is returned only for a value
// that is too long or not plain text.
std::optional<std::string> field(const FormDecoder::Fields& fields, std::string_view name, std::size_t maxBytes)
{
    const auto found = fields.find(name);
    const std::string value = found == fields.end() ? std::string() : found->second;
    if (value.size() > maxBytes || !isPlainText(value)) {
        return std::nullopt;
    }
    return value;
}

/// The ids of a "friends" field, or nothing when one of them is no id or there are too many.
std::optional<std::vector<std::string>> friendIds(std::string_view list, const std::string& self)
{
    std::vector<std::string> ids;
    std::set<std::string, std::less<>> seen;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string_view id = list.substr(start, end - start);
        start = end + 1;
        // Skipped before the limit is tested, so repeats, gaps and the player's own id do not
        // count: for player "b", "a,,b,a" gives just "a".
        if (id.empty() || id == self || seen.contains(id)) {
            continue;
        }
        // The list may hold exactly maxFriends ids; one more distinct id refuses it.
        if (!LoginForm::isValidId(id) || ids.size() == LoginForm::maxFriends) {
            return std::nullopt;
        }
        seen.emplace(id);
        ids.emplace_back(id);
    }
    return ids;
}

} // namespace

bool LoginForm::isValidId(std::string_view id)
{
    // A comma would split the id in two inside a "friends" list.
    return !id.empty() && id.size() <= maxIdBytes && id.find(',') == std::string_view::npos && isPlainText(id);
}

std::optional<LoginForm> LoginForm::read(std::string_view body)
{
    const std::optional<FormDecoder::Fields> fields = FormDecoder::decode(body);
    if (!fields) {
        return std::nullopt;
    }
    const auto id = fields->find("id");
    std::optional<std::string> name = field(*fields, "name", maxNameBytes);
    std::optional<std::string> picture = field(*fields, "picture", maxPictureBytes);
    if (id == fields->end() || !isValidId(id->second) || !name || !picture) {
        return std::nullopt;
    }
    LoginForm login;
    login.player = PlayerProfile { id->second, std::move(*name), std::move(*picture) };
    // An empty "friends" field gives an empty list, unlike a missing one, which leaves friends
    // unset. The player is filled in first because friendIds compares against its id.
    if (const auto named = fields->find("friends"); named != fields->end()) {
        login.friends = friendIds(named->second, login.player.id);
        if (!login.friends) {
            return std::nullopt;
        }
    }
    return login;
}

} // namespace rankd
