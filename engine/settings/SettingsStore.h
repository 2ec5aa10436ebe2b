#pragma once

#include "settings/SettingValue.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

class SettingsDatabase;
struct LoadedSettings;

/// The game's typed key-value settings, kept in an SQLite file.
///
/// Writes are pending in memory, and visible to reads at once, until flush()
/// commits them all in one durable transaction: a process killed at any moment
/// leaves the last flushed state or a later whole group, never part of one.
/// Use from the main thread only.
class SettingsStore {
public:
    /// One stored setting, for listings: the value as settingValueText() gives it.
    struct Entry {
        std::string key;
        SettingType type;
        std::string value;
    };

    /// Opens directory/settings.db, creating the directory (mode 0700) and the
    /// file (mode 0600) if needed. A damaged file is moved aside as
    /// "settings.db.damaged-<time>" (kept) and a fresh store starts; when no
    /// file can be used at all, the store lives in memory. Both are logged.
    /// Never null; the caller owns the result.
    [[nodiscard]] static std::unique_ptr<SettingsStore> open(const std::filesystem::path& directory);
    /// A store that keeps nothing beyond the process. The caller owns the result.
    [[nodiscard]] static std::unique_ptr<SettingsStore> openInMemory();

    /// The running engine's store, which the game uses. Outside an engine it
    /// is an in-memory store (logged when first made), so reads and writes
    /// always work.
    [[nodiscard]] static SettingsStore& current();

    /// Takes the opened database; use open() or openInMemory().
    explicit SettingsStore(LoadedSettings&& loaded);
    /// Flushes what is pending, so a clean shutdown keeps every write.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The stored value; the default when the key is missing or holds another
    /// type (the latter logged once per key).
    [[nodiscard]] int getInt(std::string_view key, int defaultValue) const;
    [[nodiscard]] bool getBool(std::string_view key, bool defaultValue) const;
    [[nodiscard]] std::string getText(std::string_view key, std::string_view defaultValue) const;

    /// Pending until the next flush; a write replaces the key's value and type.
    void setInt(std::string_view key, int value);
    void setBool(std::string_view key, bool value);
    void setText(std::string_view key, std::string_view value);

    /// Commits every pending write in one durable transaction (for a store in
    /// memory: into memory; see isPersistent()). On failure returns false, logs,
    /// and keeps the writes pending for the next flush.
    bool flush();

    /// The key's entry, pending or stored.
    [[nodiscard]] std::optional<Entry> entry(std::string_view key) const;
    /// Every entry, pending or stored, sorted by key.
    [[nodiscard]] std::vector<Entry> entries() const;

    /// False when the store lives in memory only.
    [[nodiscard]] bool isPersistent() const;
    [[nodiscard]] bool hasPendingWrites() const { return !m_pending.empty(); }

private:
    [[nodiscard]] const SettingValue* find(std::string_view key) const;
    template <typename T> [[nodiscard]] const T* findAs(std::string_view key) const;
    void write(std::string_view key, SettingValue value);

    std::unique_ptr<SettingsDatabase> m_database;
    SettingMap m_stored;
    SettingMap m_pending;
    mutable std::set<std::string, std::less<>> m_mismatchLogged;
};

} // namespace yb
