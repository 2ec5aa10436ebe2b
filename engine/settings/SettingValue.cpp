/*
 * Converts between a setting's type, its name and its position among the variant's alternatives,
 * and turns a value into text, with that position as the link between them.
 */
#include "settings/SettingValue.h"

#include <array>

namespace yb {
namespace {

// Indexed by SettingType and by SettingValue's alternative, so a new kind must take the same
// position here, in the enum and in the variant.
constexpr std::array<const char*, 3> typeNames = { "int", "bool", "text" };

} // namespace

const char* settingTypeName(SettingType type)
{
    return typeNames[static_cast<std::size_t>(type)];
}

std::optional<SettingType> settingTypeFromName(std::string_view name)
{
    for (std::size_t index = 0; index < typeNames.size(); ++index) {
        if (name == typeNames[index]) {
            return static_cast<SettingType>(index);
        }
    }
    return std::nullopt;
}

SettingType settingTypeOf(const SettingValue& value)
{
    return static_cast<SettingType>(value.index());
}

std::string settingValueText(const SettingValue& value)
{
    switch (settingTypeOf(value)) {
    case SettingType::Int:
        return std::to_string(std::get<int>(value));
    case SettingType::Bool:
        return std::get<bool>(value) ? "true" : "false";
    case SettingType::Text:
        return std::get<std::string>(value);
    }
    return {};
}

} // namespace yb
