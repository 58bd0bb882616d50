#include "engine/platform/PreferenceStore.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <chrono>
#include <ctime>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/UserPaths.h"

namespace engine {
namespace {

constexpr int kBusyTimeoutMs = 10'000;

enum Statement : std::size_t {
    kSet,
    kGet,
    kDelete,
    kDeleteAll,
    kEntries,
    kBegin,
    kCommit,
    kRollback,
    kCheckpoint,
    kStatementCount
};

constexpr std::array<const char*, kStatementCount> kSql = {
    "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)",
    "SELECT type, value FROM preferences WHERE key = ?1",
    "DELETE FROM preferences WHERE key = ?1",
    "DELETE FROM preferences",
    "SELECT key, type, value FROM preferences ORDER BY key",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "PRAGMA wal_checkpoint(PASSIVE)",
};

constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value NOT NULL) WITHOUT ROWID;";

// An open database with its prepared statements.
class Database {
public:
    ~Database() {
        for (sqlite3_stmt* s : _statements) {
            sqlite3_finalize(s);
        }
        sqlite3_close_v2(_db);
    }

    // Opens and checks the database; returns the SQLite result code (SQLITE_OK on success) and
    // the reason in `error`.
    int Open(const std::string& path, std::string& error) {
        int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) {
            error = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
            return rc;
        }
        sqlite3_extended_result_codes(_db, 1);
        sqlite3_busy_timeout(_db, kBusyTimeoutMs);
        // Another process setting up the same file at this moment holds locks that the busy
        // handler does not always wait for (switching the journal mode, recovering the log), so
        // the set-up is retried for as long as the busy timeout.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
        do {
            rc = Setup(error);
            if (!IsBusy(rc)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < deadline);
        if (rc != SQLITE_OK) {
            return rc;
        }
        for (std::size_t i = 0; i < kStatementCount; ++i) {
            rc = sqlite3_prepare_v3(_db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &_statements[i],
                                    nullptr);
            if (rc != SQLITE_OK) {
                error = sqlite3_errmsg(_db);
                return rc;
            }
        }
        return SQLITE_OK;
    }

    sqlite3* Handle() const { return _db; }

    // A statement ready to bind: reset, bindings cleared.
    sqlite3_stmt* Get(Statement which) {
        sqlite3_stmt* s = _statements[which];
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return s;
    }

private:
    static bool IsBusy(int rc) {
        return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
    }

    int Setup(std::string& error) {
        char* message = nullptr;
        const int rc = sqlite3_exec(_db, kSetup, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            error = message != nullptr ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            return rc;
        }
        return QuickCheck(error);
    }

    int QuickCheck(std::string& error) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                const std::string result = text != nullptr ? text : "";
                rc = result == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
                if (rc != SQLITE_OK) {
                    error = "integrity check: " + result;
                }
            } else {
                error = sqlite3_errmsg(_db);
            }
        } else {
            error = sqlite3_errmsg(_db);
        }
        sqlite3_finalize(s);
        return rc;
    }

    sqlite3* _db = nullptr;
    std::array<sqlite3_stmt*, kStatementCount> _statements{};
};

struct StoreState {
    std::unique_ptr<Database> db;
    std::filesystem::path file;  // empty when in memory
};

StoreState& State() {
    static StoreState state;
    return state;
}

// Whether a failed open means the file itself is unusable (as opposed to busy or unreadable).
bool IsDamaged(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Renames the damaged file (and its log files) to a free name; returns the new name of the main
// file, or an empty path when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    std::error_code ec;
    const std::string base = file.string() + ".damaged-" + Timestamp();
    std::filesystem::path aside = base;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log::Error("cannot rename " + file.string() + " to " + aside.string() + ": " +
                   ec.message());
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, ec)) {
            std::filesystem::rename(companion, aside.string() + suffix, ec);
        }
    }
    return aside;
}

bool OpenInMemory() {
    auto db = std::make_unique<Database>();
    std::string error;
    if (db->Open(":memory:", error) != SQLITE_OK) {
        Log::Error("cannot create the in-memory preference store: " + error);
        return false;
    }
    State().db = std::move(db);
    State().file.clear();
    return true;
}

Database* Db() {
    if (!State().db) {
        PreferenceStore::Open(UserPaths::DataDirectory());
    }
    return State().db.get();
}

void Report(const char* operation, std::string_view key) {
    Log::Error("preference store: " + std::string(operation) + " \"" + std::string(key) +
               "\" failed: " + sqlite3_errmsg(State().db->Handle()));
}

void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Runs a statement that returns no rows.
bool Run(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

bool Put(const PreferenceEntry& entry) {
    sqlite3_stmt* s = Db()->Get(kSet);
    BindText(s, 1, entry.key);
    sqlite3_bind_int(s, 2, static_cast<int>(entry.type));
    switch (entry.type) {
        case PreferenceType::Int:
            sqlite3_bind_int(s, 3, entry.intValue);
            break;
        case PreferenceType::Float:
            // The bit pattern, so that every float (NaN, -0) is kept exactly.
            sqlite3_bind_int(s, 3, std::bit_cast<std::int32_t>(entry.floatValue));
            break;
        case PreferenceType::String:
            BindText(s, 3, entry.stringValue);
            break;
    }
    return Run(s);
}

void Set(const PreferenceEntry& entry) {
    if (Db() != nullptr && !Put(entry)) {
        Report("set", entry.key);
    }
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text != nullptr
               ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
               : std::string();
}

// Reads the entry at the statement's current row (columns: type, value from `first`).
std::optional<PreferenceEntry> ReadEntry(sqlite3_stmt* s, int first) {
    PreferenceEntry e;
    const int type = sqlite3_column_int(s, first);
    switch (type) {
        case 0:
            e.type = PreferenceType::Int;
            e.intValue = sqlite3_column_int(s, first + 1);
            break;
        case 1:
            e.type = PreferenceType::Float;
            e.floatValue = std::bit_cast<float>(sqlite3_column_int(s, first + 1));
            break;
        case 2:
            e.type = PreferenceType::String;
            e.stringValue = ColumnText(s, first + 1);
            break;
        default:
            return std::nullopt;
    }
    return e;
}

std::optional<PreferenceEntry> Lookup(std::string_view key) {
    Database* db = Db();
    if (db == nullptr) {
        return std::nullopt;
    }
    sqlite3_stmt* s = db->Get(kGet);
    BindText(s, 1, key);
    const int rc = sqlite3_step(s);
    std::optional<PreferenceEntry> result;
    if (rc == SQLITE_ROW) {
        result = ReadEntry(s, 0);
    } else if (rc != SQLITE_DONE) {
        Report("get", key);
    }
    sqlite3_reset(s);
    return result;
}

}  // namespace

bool PreferenceStore::Open(const std::filesystem::path& directory) {
    Close();
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    const std::filesystem::path file = directory / FileName;
    auto db = std::make_unique<Database>();
    std::string error;
    int rc = db->Open(file.string(), error);
    if (rc != SQLITE_OK && IsDamaged(rc)) {
        db.reset();
        const std::filesystem::path aside = MoveAside(file);
        if (!aside.empty()) {
            Log::Error("The saved data file " + file.string() + " is not a readable database (" +
                       error + "). It was kept as " + aside.string() +
                       " and the game starts with empty saved data.");
            db = std::make_unique<Database>();
            rc = db->Open(file.string(), error);
        }
    }
    if (rc != SQLITE_OK || !db) {
        Log::Error("The saved data file " + file.string() + " cannot be opened (" + error +
                   "). Progress is kept in memory only and will be lost at exit.");
        OpenInMemory();
        return false;
    }
    State().db = std::move(db);
    State().file = file;
    return true;
}

void PreferenceStore::Close() {
    State().db.reset();
    State().file.clear();
}

bool PreferenceStore::IsOpen() {
    return State().db != nullptr;
}

std::filesystem::path PreferenceStore::FilePath() {
    return State().file;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Set({std::string(key), PreferenceType::Int, value, 0.0f, {}});
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    const auto e = Lookup(key);
    return e && e->type == PreferenceType::Int ? e->intValue : defaultValue;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set({std::string(key), PreferenceType::Float, 0, value, {}});
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    const auto e = Lookup(key);
    return e && e->type == PreferenceType::Float ? e->floatValue : defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set({std::string(key), PreferenceType::String, 0, 0.0f, std::string(value)});
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    const auto e = Lookup(key);
    return e && e->type == PreferenceType::String ? e->stringValue : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) {
    return Lookup(key).has_value();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Database* db = Db();
    if (db == nullptr) {
        return;
    }
    sqlite3_stmt* s = db->Get(kDelete);
    BindText(s, 1, key);
    if (!Run(s)) {
        Report("delete", key);
    }
}

void PreferenceStore::DeleteAll() {
    Database* db = Db();
    if (db != nullptr && !Run(db->Get(kDeleteAll))) {
        Report("delete all", "*");
    }
}

void PreferenceStore::Save() {
    Database* db = Db();
    if (db == nullptr) {
        return;
    }
    sqlite3_stmt* s = db->Get(kCheckpoint);
    while (sqlite3_step(s) == SQLITE_ROW) {
    }
    sqlite3_reset(s);
}

std::optional<std::vector<PreferenceEntry>> PreferenceStore::Entries() {
    Database* db = Db();
    if (db == nullptr) {
        return std::nullopt;
    }
    sqlite3_stmt* s = db->Get(kEntries);
    std::vector<PreferenceEntry> entries;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto e = ReadEntry(s, 1);
        if (!e) {
            Log::Warning("preference store: the entry \"" + ColumnText(s, 0) +
                         "\" has an unknown type and is skipped");
            continue;
        }
        e->key = ColumnText(s, 0);
        entries.push_back(std::move(*e));
    }
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        Report("list", "*");
        return std::nullopt;
    }
    return entries;
}

bool PreferenceStore::ReplaceAll(const std::vector<PreferenceEntry>& entries) {
    Database* db = Db();
    if (db == nullptr) {
        return false;
    }
    if (!Run(db->Get(kBegin))) {
        Report("begin", "*");
        return false;
    }
    bool ok = Run(db->Get(kDeleteAll));
    for (std::size_t i = 0; ok && i < entries.size(); ++i) {
        ok = Put(entries[i]);
    }
    if (ok && Run(db->Get(kCommit))) {
        return true;
    }
    Report("replace all", "*");
    Run(db->Get(kRollback));
    return false;
}

}  // namespace engine
