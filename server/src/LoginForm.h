#pragma once

#include "RankStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rankd {

/// The login's form body, read and checked: "token", "id", "name",
/// "picture" and an optional "friends" (user ids joined by ","). The social
/// token is kept only to be checked with the social network, when the
/// server is set to; it is never stored or logged.
class LoginForm {
public:
    static constexpr std::size_t maxIdBytes = 128;
    static constexpr std::size_t maxNameBytes = 256;
    static constexpr std::size_t maxPictureBytes = 2048;
    static constexpr std::size_t maxFriends = 1000;
    static constexpr std::size_t maxTokenBytes = 4096;

    /// The login in `body`, or nothing when the form is broken or the id is
    /// missing or no id. The rest is made fit rather than refused: a name
    /// cut to maxNameBytes with its broken bytes and control characters
    /// replaced, a picture address that is too long or not plain text
    /// dropped, friend ids that cannot be ids skipped, at most maxFriends kept.
    [[nodiscard]] static std::optional<LoginForm> read(std::string_view body);

    /// A text fit for a user id: 1 to maxIdBytes bytes of UTF-8 without
    /// control characters or ",".
    [[nodiscard]] static bool isValidId(std::string_view id);

    PlayerProfile player;
    /// The social network's token, up to maxTokenBytes (a longer one is dropped: it can be nobody's).
    std::string token;
    /// The named friends, without the player and without repeats; nothing
    /// when the login has no "friends" field, which leaves the stored list as it was.
    std::optional<std::vector<std::string>> friends;
};

} // namespace rankd
