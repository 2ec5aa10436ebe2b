#include "LFStrings.h"

#include "JsonDocument.h"
#include "SettingsKeys.h"
#include "base/Log.h"
#include "files/FileLookup.h"
#include "scene/Director.h"
#include "settings/SettingsStore.h"

#include <cstdio>
#include <optional>
#include <utility>

LFStrings::Table LFStrings::data;
std::string LFStrings::languagestr;

namespace {

constexpr const char* textFileFormat = "GameText_%s.json";

/// The texts of the document's "UserList" array; nothing when there is no
/// such array or it is empty. Elements that are not objects with a text
/// "key" and a text "value" are skipped; a later key replaces an earlier one.
std::optional<LFStrings::Table> userListOf(JsonValue root)
{
    const JsonValue list = root.member("UserList");
    if (list.size() == 0) {
        return std::nullopt;
    }
    LFStrings::Table table;
    for (const JsonValue element : list.elements()) {
        std::optional<std::string> key = element.member("key").text();
        std::optional<std::string> value = element.member("value").text();
        if (key && value) {
            table[std::move(*key)] = std::move(*value);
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

    const JsonDocument document(json);
    if (!document.parsed()) {
        yb::log("UserManage::LoadUsers parse json error!");
        return false;
    }
    if (std::optional<Table> table = userListOf(document.root())) {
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
