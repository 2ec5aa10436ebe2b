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

/// One character read from `text` at `at`.
struct Character {
    char32_t code = 0;
    std::size_t length = 0;
};

/// The character at `at` when it is well-formed UTF-8 (no overlong form, no
/// surrogate, nothing past U+10FFFF); nothing otherwise.
std::optional<Character> characterAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = sequenceLength(lead);
    if (length == 0 || at + length > text.size()) {
        return std::nullopt;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return std::nullopt;
    }
    return Character { code, length };
}

bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

/// Well-formed UTF-8 without control characters.
bool isPlainText(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Character> character = characterAt(text, i);
        if (!character || isControl(character->code)) {
            return false;
        }
        i += character->length;
    }
    return true;
}

/// `text` made fit for a name: broken bytes become U+FFFD, control
/// characters spaces, spaces at the ends go, and it is cut to `maxBytes`
/// at a character's end.
std::string cleanName(std::string_view text, std::size_t maxBytes)
{
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string clean;
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Character> character = characterAt(text, i);
        std::string_view piece = character ? text.substr(i, character->length) : replacement;
        if (character && isControl(character->code)) {
            piece = " ";
        }
        i += character ? character->length : 1;
        if (clean.size() + piece.size() > maxBytes) {
            break;
        }
        clean += piece;
    }
    const std::size_t first = clean.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

std::string valueOf(const FormDecoder::Fields& fields, std::string_view name)
{
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

/// The ids of a "friends" field that can be ids, without repeats and the
/// player, at most maxFriends of them.
std::vector<std::string> friendIds(std::string_view list, const std::string& self)
{
    std::vector<std::string> ids;
    std::set<std::string, std::less<>> seen;
    std::size_t start = 0;
    while (start <= list.size() && ids.size() < LoginForm::maxFriends) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string_view id = list.substr(start, end - start);
        start = end + 1;
        if (id != self && !seen.contains(id) && LoginForm::isValidId(id)) {
            seen.emplace(id);
            ids.emplace_back(id);
        }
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
    if (id == fields->end() || !isValidId(id->second)) {
        return std::nullopt;
    }
    LoginForm login;
    std::string picture = valueOf(*fields, "picture");
    // A picture address cut short or with control characters in it is no address.
    if (picture.size() > maxPictureBytes || !isPlainText(picture)) {
        picture.clear();
    }
    login.player = PlayerProfile { id->second, cleanName(valueOf(*fields, "name"), maxNameBytes), std::move(picture) };
    login.token = valueOf(*fields, "token");
    if (login.token.size() > maxTokenBytes) {
        login.token.clear();
    }
    if (const auto named = fields->find("friends"); named != fields->end()) {
        login.friends = friendIds(named->second, login.player.id);
    }
    return login;
}

} // namespace rankd
