#pragma once

#include "settings/SettingValue.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteStatement.h"

#include <filesystem>
#include <memory>
#include <string>

namespace yb {

class SettingsDatabase;

/// An opened settings database and the values it held when opened.
struct LoadedSettings {
    std::unique_ptr<SettingsDatabase> database;
    SettingMap values;
};

/// The settings table of one SQLite database: opening with the damage checks,
/// reading every entry, committing a group of writes in one transaction.
/// Internal to the settings module; SettingsStore is the public face.
class SettingsDatabase {
public:
    /// The file name inside the data directory.
    static constexpr const char* fileName = "settings.db";

    /// Opens directory/settings.db. A damaged file is moved aside (kept) and a
    /// fresh one started; when no file can be used, the settings live in
    /// memory. Either way the result holds a working database.
    [[nodiscard]] static LoadedSettings openInDirectory(const std::filesystem::path& directory);
    [[nodiscard]] static LoadedSettings openInMemory();

    /// False when the settings live in memory only.
    [[nodiscard]] bool isPersistent() const { return m_persistent; }

    /// Writes all of them in one durable transaction, or (logged) none.
    [[nodiscard]] bool commit(const SettingMap& writes);

private:
    enum class Outcome { Opened, Damaged, Failed };

    [[nodiscard]] Outcome connect(const std::string& name, SettingMap& values);
    [[nodiscard]] Outcome checkIntegrity();
    [[nodiscard]] Outcome checkTableShape();
    [[nodiscard]] Outcome readAll(SettingMap& values);
    [[nodiscard]] Outcome problem(int result);
    [[nodiscard]] int write(const std::string& key, const SettingValue& value);

    SqliteConnection m_connection;
    SqliteStatement m_upsert;
    std::string m_problem;
    bool m_persistent = false;
};

} // namespace yb
