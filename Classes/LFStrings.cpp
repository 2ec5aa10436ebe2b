#include "LFStrings.h"

#include "SettingsKeys.h"
#include "base/Log.h"
#include "files/FileLookup.h"
#include "scene/Director.h"
#include "settings/SettingsStore.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <optional>

LFStrings::Table LFStrings::data;
std::string LFStrings::languagestr;

namespace {

constexpr const char* textFileFormat = "GameText_%s.json";
constexpr int iterativeParse = rapidjson::kParseIterativeFlag;

std::string textOf(const rapidjson::Value& value)
{
    return { value.GetString(), value.GetStringLength() };
}

/// The member `name` of `object` when it is a text, else null.
const rapidjson::Value* textMember(const rapidjson::Value& object, const char* name)
{
    const auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsString() ? &member->value : nullptr;
}

/// The texts of the document's "UserList" array; nothing when there is no
/// such array or it is empty. Elements that are not objects with a text
/// "key" and a text "value" are skipped; a later key replaces an earlier one.
std::optional<LFStrings::Table> userListOf(const rapidjson::Document& document)
{
    if (!document.IsObject()) {
        return std::nullopt;
    }
    const auto list = document.FindMember("UserList");
    if (list == document.MemberEnd() || !list->value.IsArray() || list->value.Empty()) {
        return std::nullopt;
    }
    LFStrings::Table table;
    for (const rapidjson::Value& element : list->value.GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        const rapidjson::Value* key = textMember(element, "key");
        const rapidjson::Value* value = textMember(element, "value");
        if (key != nullptr && value != nullptr) {
            table[textOf(*key)] = textOf(*value);
        }
    }
    return table;
}

} // namespace

bool LFStrings::init()
{
    data.clear();
    return parseFile();
}

bool LFStrings::parseFile()
{
    languagestr = yb::SettingsStore::current().getText(keys::language, yb::Director::instance().getLanguageCode());
    yb::log("My phone language is %s", languagestr.c_str());
    // Only the English table ships.
    languagestr = "en";

    char fileName[64];
    std::snprintf(fileName, sizeof fileName, textFileFormat, languagestr.c_str());
    const std::string json = yb::FileLookup::instance().readText(fileName);

    rapidjson::Document document;
    document.Parse<iterativeParse>(json.c_str(), json.size());
    if (document.HasParseError()) {
        yb::log("UserManage::LoadUsers parse json error!");
        return false;
    }
    if (std::optional<Table> table = userListOf(document)) {
        data = std::move(*table);
    }
    return true;
}

std::string LFStrings::getValue(std::string_view key)
{
    const auto found = data.find(key);
    if (found == data.end()) {
        const std::string name(key);
        yb::log("Waring : LFStrings::getValue --> _key[%s] is not found!", name.c_str());
        return {};
    }
    return found->second;
}

bool LFStrings::haveValue(std::string_view key)
{
    return data.find(key) != data.end();
}

std::string LFStrings::getLanguage()
{
    return languagestr;
}
