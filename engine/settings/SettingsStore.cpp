#include "settings/SettingsStore.h"

#include "base/EngineSlot.h"
#include "base/Log.h"

#include "SettingsDatabase.h"


namespace yb {
namespace {

template <typename T> const char* typeNameOf()
{
    // Builds a default value of T just to learn its alternative, so the names stay in one table.
    return settingTypeName(settingTypeOf(SettingValue(std::in_place_type<T>)));
}

} // namespace

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& directory)
{
    return std::make_unique<SettingsStore>(SettingsDatabase::openInDirectory(directory));
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory()
{
    return std::make_unique<SettingsStore>(SettingsDatabase::openInMemory());
}

SettingsStore& SettingsStore::current()
{
    if (SettingsStore* running = EngineSlot<SettingsStore>::get()) {
        return *running;
    }
    static const std::unique_ptr<SettingsStore> standalone = [] {
        logTagged("settings", "no store was set up; keeping settings in memory only");
        return openInMemory();
    }();
    return *standalone;
}

SettingsStore::SettingsStore(LoadedSettings&& loaded)
    : m_database(std::move(loaded.database))
    , m_stored(std::move(loaded.values))
{
}

SettingsStore::~SettingsStore()
{
    flush();
}

// The pointer leads into one of the maps and may dangle or change after the next write or flush,
// so the getters copy the value at once.
const SettingValue* SettingsStore::find(std::string_view key) const
{
    if (const auto pending = m_pending.find(key); pending != m_pending.end()) {
        return &pending->second;
    }
    const auto stored = m_stored.find(key);
    return stored != m_stored.end() ? &stored->second : nullptr;
}

template <typename T> const T* SettingsStore::findAs(std::string_view key) const
{
    const SettingValue* value = find(key);
    if (!value) {
        return nullptr;
    }
    const T* typed = std::get_if<T>(value);
    // emplace() reports whether the key was new, which limits the log to one line per key until
    // write() clears the mark. A text "5" read with getInt() gives the default, not 5.
    if (!typed && m_mismatchLogged.emplace(key).second) {
        logTagged("settings", "\"%.*s\" holds a %s, read as %s: using the default", static_cast<int>(key.size()),
            key.data(), settingTypeName(settingTypeOf(*value)), typeNameOf<T>());
    }
    return typed;
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const
{
    const int* value = findAs<int>(key);
    return value ? *value : defaultValue;
}

bool SettingsStore::getBool(std::string_view key, bool defaultValue) const
{
    const bool* value = findAs<bool>(key);
    return value ? *value : defaultValue;
}

std::string SettingsStore::getText(std::string_view key, std::string_view defaultValue) const
{
    const std::string* value = findAs<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void SettingsStore::write(std::string_view key, SettingValue value)
{
    m_pending.insert_or_assign(std::string(key), std::move(value));
    m_mismatchLogged.erase(std::string(key));
}

void SettingsStore::setInt(std::string_view key, int value)
{
    write(key, value);
}

void SettingsStore::setBool(std::string_view key, bool value)
{
    write(key, value);
}

void SettingsStore::setText(std::string_view key, std::string_view value)
{
    write(key, std::string(value));
}

// With a=1 and b=2 stored and b=3 pending, merge() moves a across and leaves the old b=2 behind,
// as that key is taken. After the swap the stored map is a=1, b=3, and clear() drops the old b. A
// failed commit returns before either map changes.
bool SettingsStore::flush()
{
    if (!m_database->commit(m_pending)) {
        return false;
    }
    // Moves the stored entries that were not overwritten into the pending map,
    // which then becomes the stored one.
    m_pending.merge(m_stored);
    m_stored.swap(m_pending);
    m_pending.clear();
    return true;
}

std::optional<SettingsStore::Entry> SettingsStore::entry(std::string_view key) const
{
    const SettingValue* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    return Entry { std::string(key), settingTypeOf(*value), settingValueText(*value) };
}

std::vector<SettingsStore::Entry> SettingsStore::entries() const
{
    SettingMap merged = m_pending;
    // insert() skips keys already present, so pending values win over stored ones.
    merged.insert(m_stored.begin(), m_stored.end());
    std::vector<Entry> result;
    result.reserve(merged.size());
    for (const auto& [key, value] : merged) {
        result.push_back({ key, settingTypeOf(value), settingValueText(value) });
    }
    return result;
}

bool SettingsStore::isPersistent() const
{
    return m_database->isPersistent();
}

} // namespace yb
