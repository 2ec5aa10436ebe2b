#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace yb {

/// The kinds of value the settings store keeps, in the order of SettingValue's alternatives.
enum class SettingType { Int, Bool, Text };

using SettingValue = std::variant<int, bool, std::string>;

/// Values by key, sorted by key; looked up with string views.
using SettingMap = std::map<std::string, SettingValue, std::less<>>;

/// "int", "bool" or "text": the names the file's type column and the command line use.
[[nodiscard]] const char* settingTypeName(SettingType type);
[[nodiscard]] std::optional<SettingType> settingTypeFromName(std::string_view name);
[[nodiscard]] SettingType settingTypeOf(const SettingValue& value);

/// An int in decimal, a bool as "true" or "false", a text as it is.
[[nodiscard]] std::string settingValueText(const SettingValue& value);

} // namespace yb
