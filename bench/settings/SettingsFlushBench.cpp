// A durable flush of one 5 KB text and five ints through the settings store,
// beside a bare SQLite transaction doing the same writes with the same pragmas.
// Both run on the temporary directory ($TMPDIR), so its disk sets the figure.

#include "settings/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Both benchmarks write this same amount of text and these keys, which is what makes their times
// comparable.
constexpr std::size_t textSize = 5 * 1024;
const std::array<std::string, 5> intKeys = { "coins", "level", "best", "balls", "stars" };

// Makes a directory with a unique name and removes it with its contents at the end. Copying is
// ruled out because the first of two copies to go would delete the directory under the other.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        std::string pattern = (fs::temp_directory_path() / "yb-bench-settings-XXXXXX").string();
        // mkdtemp fills in the X's in place and returns null on failure; the path then stays empty
        // and the destructor finds nothing to remove.
        if (::mkdtemp(pattern.data())) {
            m_path = pattern;
        }
    }
    ~ScratchDirectory()
    {
        // Takes the error code so that a failed removal does not throw out of the destructor.
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    [[nodiscard]] const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

/// Changes one character a round so that every flush writes a new text.
void vary(std::string& text, std::int64_t round)
{
    // Round 1 puts 'b' at index 1. Round 5121 comes back to index 1 with 'z', as 5120 is no
    // multiple of 26.
    text[static_cast<std::size_t>(round) % text.size()] = static_cast<char>('a' + round % 26);
}

void storeFlush(benchmark::State& state)
{
    // Declared before the store, so the store is destroyed first and its directory after it.
    ScratchDirectory scratch;
    std::unique_ptr<yb::SettingsStore> store = yb::SettingsStore::open(scratch.path());
    // A store without a file would flush without touching the disk, and its time would mean
    // nothing here.
    if (!store->isPersistent()) {
        state.SkipWithError("no store on disk");
        return;
    }
    std::string text(textSize, 'x');
    std::int64_t round = 0;
    for (auto _ : state) {
        vary(text, ++round);
        store->setText("board", text);
        for (const std::string& key : intKeys) {
            store->setInt(key, static_cast<int>(round));
        }
        if (!store->flush()) {
            state.SkipWithError("flush failed");
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            break;
        }
    }
}

bool run(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A non-null text is bound as the value, otherwise the number is. SQLITE_STATIC means that SQLite
// keeps the pointers without copying, so the strings must live until the step is done.
bool upsert(sqlite3_stmt* statement, const std::string& key, const char* type, const std::string* text, int number)
{
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(statement, 2, type, -1, SQLITE_STATIC);
    if (text) {
        sqlite3_bind_text(statement, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    } else {
        sqlite3_bind_int(statement, 3, number);
    }
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    // Makes the statement ready for the next call, which binds all three parameters anew.
    sqlite3_reset(statement);
    return done;
}

void bareSqliteTransaction(benchmark::State& state)
{
    ScratchDirectory scratch;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    const std::string file = (scratch.path() / "bare.db").string();
    // The chain stops at the first step that fails. In WAL mode, synchronous=FULL syncs the log at
    // each commit, which makes the transaction durable.
    const bool ready = sqlite3_open(file.c_str(), &db) == SQLITE_OK && run(db, "PRAGMA journal_mode=WAL")
        && run(db, "PRAGMA synchronous=FULL")
        && run(db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID")
        && sqlite3_prepare_v2(db,
               "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
               -1, &statement, nullptr)
            == SQLITE_OK;
    // There is no early return, because the finalize and close at the end must also run after a
    // half-finished setup; both accept null.
    if (!ready) {
        state.SkipWithError("cannot set up the bare database");
    }
    std::string text(textSize, 'x');
    std::int64_t round = 0;
    for (auto _ : state) {
        if (!ready) {
            break;
        }
        vary(text, ++round);
        // The six upserts share one transaction and so pay for one commit. IMMEDIATE takes the
        // write lock at the start.
        bool ok = run(db, "BEGIN IMMEDIATE") && upsert(statement, "board", "text", &text, 0);
        for (const std::string& key : intKeys) {
            ok = ok && upsert(statement, key, "int", nullptr, static_cast<int>(round));
        }
        // A transaction left open by a failure is rolled back when the connection closes.
        if (!(ok && run(db, "COMMIT"))) {
            state.SkipWithError("transaction failed");
            break;
        }
    }
    // The statement goes first: sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

} // namespace

// Measured in real time because waiting for the disk uses hardly any processor time.
BENCHMARK(storeFlush)->Name("SettingsStore/flush_5KB_text_5_ints")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(bareSqliteTransaction)
    ->Name("BareSqlite/transaction_5KB_text_5_ints")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
