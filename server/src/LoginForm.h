#pragma once

#include "RankStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rankd {

/// The login's form body, read and checked: "token", "id", "name",
/// "picture" and an optional "friends" (user ids joined by ","). The token
/// is read past and dropped: there is no social network here to ask whether
/// it is real, and it is no business of this server to keep it.
class LoginForm {
public:
    static constexpr std::size_t maxIdBytes = 128;
    static constexpr std::size_t maxNameBytes = 256;
    static constexpr std::size_t maxPictureBytes = 2048;
    static constexpr std::size_t maxFriends = 1000;

    /// The login in `body`, or nothing when the form is broken, the id is
    /// missing, or a field is out of bounds (too long, not UTF-8, control
    /// characters).
    [[nodiscard]] static std::optional<LoginForm> read(std::string_view body);

    /// A text fit for a user id: 1 to maxIdBytes bytes of UTF-8 without
    /// control characters or ",".
    [[nodiscard]] static bool isValidId(std::string_view id);

    PlayerProfile player;
    /// The named friends, without the player and without repeats; nothing
    /// when the login has no "friends" field, which leaves the stored list as it was.
    std::optional<std::vector<std::string>> friends;
};

} // namespace rankd
