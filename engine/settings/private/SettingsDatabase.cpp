#include "SettingsDatabase.h"

#include "base/Log.h"

#include "PrivateFiles.h"

#include <limits>
#include <optional>

#include <sqlite3.h>

namespace yb {
namespace fs = std::filesystem;

namespace {

// Long enough to wait out the command-line tool, short enough not to stall a frame for long.
constexpr int busyTimeoutMilliseconds = 200;

// WAL with full syncing makes each commit durable and atomic across a crash at any moment.
constexpr const char* setupStatements[] = {
    "PRAGMA journal_mode=WAL",
    "PRAGMA synchronous=FULL",
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
};
constexpr const char* selectSql = "SELECT key, type, value FROM settings";
constexpr const char* upsertSql = "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                                  "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

bool isDamage(int result)
{
    // SQLITE_ERROR on our fixed statements means the file's schema is not ours.
    const int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

bool fitsInt(std::int64_t number)
{
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// A hand-edited or foreign row that is not one of our three kinds gives nothing.
std::optional<SettingValue> rowValue(const SqliteStatement& row)
{
    const std::optional<SettingType> type = settingTypeFromName(row.columnText(1));
    const int storage = row.columnType(2);
    if (type == SettingType::Int && storage == SQLITE_INTEGER && fitsInt(row.columnInt(2))) {
        return static_cast<int>(row.columnInt(2));
    }
    if (type == SettingType::Bool && storage == SQLITE_INTEGER && (row.columnInt(2) == 0 || row.columnInt(2) == 1)) {
        return row.columnInt(2) == 1;
    }
    if (type == SettingType::Text && storage == SQLITE_TEXT) {
        return row.columnText(2);
    }
    return std::nullopt;
}

// Ints and bools as INTEGER (bools 0 or 1), texts as TEXT.
int bindValue(SqliteStatement& statement, int index, const SettingValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        return statement.bindText(index, *text);
    }
    if (const auto* number = std::get_if<int>(&value)) {
        return statement.bindInt(index, *number);
    }
    return statement.bindInt(index, std::get<bool>(value) ? 1 : 0);
}

LoadedSettings fallBackToMemory(const fs::path& file, const std::string& why)
{
    logTagged("settings", "cannot use %s (%s); keeping settings in memory only", file.c_str(), why.c_str());
    return SettingsDatabase::openInMemory();
}

} // namespace

LoadedSettings SettingsDatabase::openInDirectory(const fs::path& directory)
{
    // Absolute, so that SQLite never reads the name as a "file:" URI.
    std::error_code error;
    const fs::path file = fs::absolute(directory, error) / fileName;
    if (error || !PrivateFiles::ensureDirectory(file.parent_path())) {
        return fallBackToMemory(file, "no usable directory");
    }
    for (bool startedAfresh = false;; startedAfresh = true) {
        if (!PrivateFiles::ensureFile(file)) {
            return fallBackToMemory(file, "cannot create the file");
        }
        LoadedSettings loaded { std::make_unique<SettingsDatabase>(), {} };
        const Outcome outcome = loaded.database->connect(file.string(), loaded.values);
        if (outcome == Outcome::Opened) {
            loaded.database->m_persistent = true;
            return loaded;
        }
        const std::string why = loaded.database->m_problem;
        loaded.database->m_connection.closeAsFound(); // closed before the file is renamed
        loaded.database.reset();
        if (outcome == Outcome::Failed || startedAfresh) {
            return fallBackToMemory(file, why);
        }
        const std::optional<fs::path> aside = PrivateFiles::moveAside(file);
        if (!aside) {
            return fallBackToMemory(file, "damaged (" + why + ") and cannot be moved aside");
        }
        logTagged(
            "settings", "%s is damaged (%s); kept as %s, starting afresh", file.c_str(), why.c_str(), aside->c_str());
    }
}

LoadedSettings SettingsDatabase::openInMemory()
{
    LoadedSettings loaded { std::make_unique<SettingsDatabase>(), {} };
    if (loaded.database->connect(":memory:", loaded.values) != Outcome::Opened) {
        logTagged("settings", "cannot set up the in-memory store (%s)", loaded.database->m_problem.c_str());
    }
    return loaded;
}

SettingsDatabase::Outcome SettingsDatabase::connect(const std::string& name, SettingMap& values)
{
    if (const int result = m_connection.open(name); result != SQLITE_OK) {
        return problem(result);
    }
    m_connection.setBusyTimeout(busyTimeoutMilliseconds);
    m_connection.distrustSchema();
    // Checked before the set-up statements, which would write to a damaged file.
    if (const Outcome integrity = checkIntegrity(); integrity != Outcome::Opened) {
        return integrity;
    }
    if (const Outcome shape = checkTableShape(); shape != Outcome::Opened) {
        return shape;
    }
    for (const char* sql : setupStatements) {
        if (const int result = m_connection.exec(sql); result != SQLITE_OK) {
            return problem(result);
        }
    }
    if (const Outcome read = readAll(values); read != Outcome::Opened) {
        return read;
    }
    if (const int result = m_connection.prepare(upsertSql, m_upsert); result != SQLITE_OK) {
        return problem(result);
    }
    return Outcome::Opened;
}

SettingsDatabase::Outcome SettingsDatabase::checkIntegrity()
{
    SqliteStatement check;
    if (const int result = m_connection.prepare("PRAGMA integrity_check(1)", check); result != SQLITE_OK) {
        return problem(result);
    }
    const int result = check.step();
    if (result != SQLITE_ROW) {
        return problem(result);
    }
    if (const std::string verdict = check.columnText(0); verdict != "ok") {
        m_problem = "integrity check: " + verdict;
        return Outcome::Damaged;
    }
    return Outcome::Opened;
}

SettingsDatabase::Outcome SettingsDatabase::checkTableShape()
{
    SqliteStatement lookup;
    int result = m_connection.prepare("SELECT 1 FROM sqlite_schema WHERE name = 'settings'", lookup);
    if (result == SQLITE_OK) {
        result = lookup.step();
    }
    if (result == SQLITE_DONE) {
        return Outcome::Opened; // a new file: the set-up creates the table
    }
    if (result != SQLITE_ROW) {
        return problem(result);
    }
    // Compiling the query is enough to show that our columns are there.
    SqliteStatement select;
    result = m_connection.prepare(selectSql, select);
    return result == SQLITE_OK ? Outcome::Opened : problem(result);
}

SettingsDatabase::Outcome SettingsDatabase::readAll(SettingMap& values)
{
    SqliteStatement select;
    if (const int result = m_connection.prepare(selectSql, select); result != SQLITE_OK) {
        return problem(result);
    }
    int result = SQLITE_OK;
    while ((result = select.step()) == SQLITE_ROW) {
        std::string key = select.columnText(0);
        if (std::optional<SettingValue> value = rowValue(select)) {
            values.insert_or_assign(std::move(key), std::move(*value));
        } else {
            logTagged("settings", "ignoring stored entry \"%s\": not a valid int, bool or text", key.c_str());
        }
    }
    return result == SQLITE_DONE ? Outcome::Opened : problem(result);
}

SettingsDatabase::Outcome SettingsDatabase::problem(int result)
{
    m_problem = m_connection.errorMessage();
    return isDamage(result) ? Outcome::Damaged : Outcome::Failed;
}

bool SettingsDatabase::commit(const SettingMap& writes)
{
    if (writes.empty()) {
        return true;
    }
    int result = m_connection.exec("BEGIN IMMEDIATE");
    for (auto entry = writes.begin(); result == SQLITE_OK && entry != writes.end(); ++entry) {
        result = write(entry->first, entry->second);
    }
    if (result == SQLITE_OK) {
        result = m_connection.exec("COMMIT");
    }
    if (result == SQLITE_OK) {
        return true;
    }
    const std::string why = m_connection.errorMessage();
    if (m_connection.inTransaction()) {
        (void)m_connection.exec("ROLLBACK");
    }
    logTagged("settings", "cannot save %zu settings (%s); they stay pending", writes.size(), why.c_str());
    return false;
}

int SettingsDatabase::write(const std::string& key, const SettingValue& value)
{
    int result = m_upsert.bindText(1, key);
    if (result == SQLITE_OK) {
        result = m_upsert.bindText(2, settingTypeName(settingTypeOf(value)));
    }
    if (result == SQLITE_OK) {
        result = bindValue(m_upsert, 3, value);
    }
    if (result == SQLITE_OK) {
        result = m_upsert.step();
    }
    m_upsert.reset();
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

} // namespace yb
