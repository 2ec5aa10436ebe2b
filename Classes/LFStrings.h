#pragma once

#include <map>
#include <string>
#include <string_view>

/// The display texts of the game by key, loaded once at start-up from the
/// package file "GameText_<language>.json". The language is always English;
/// the device's language is only logged. Main thread only.
class LFStrings {
public:
    /// Texts by key, ordered by key.
    using Table = std::map<std::string, std::string, std::less<>>;

    LFStrings() = delete;

    /// Empties the table and loads the text file; the result of parseFile().
    static bool init();
    /// Loads the text file into the table. True when the file parsed (even
    /// without a usable "UserList"); false, logged, table unchanged, when it
    /// is missing or no JSON.
    static bool parseFile();
    /// The text, or the empty text (and a warning line) when the key is missing.
    [[nodiscard]] static std::string getValue(std::string_view key);
    [[nodiscard]] static bool haveValue(std::string_view key);
    /// The current language code: "en" once loaded.
    [[nodiscard]] static std::string getLanguage();

private:
    static Table data;
    static std::string languagestr;
};
