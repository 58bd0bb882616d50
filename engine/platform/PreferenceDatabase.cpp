#include "engine/platform/PreferenceDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

constexpr std::array<const char*, PreferenceDatabase::kStatementCount> kSql = {
    "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)",
    "SELECT type, value FROM preferences WHERE key = ?1",
    "DELETE FROM preferences WHERE key = ?1",
    "DELETE FROM preferences",
    "SELECT key, type, value FROM preferences ORDER BY key",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "PRAGMA wal_checkpoint(PASSIVE)",
    "INSERT INTO damaged_values (key, value, time) VALUES (?1, ?2, ?3)",
    "DELETE FROM preferences WHERE key = ?1 AND type = 2 AND value = ?2",
};

constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS damaged_values ("
    " key TEXT NOT NULL,"
    " value NOT NULL,"
    " time TEXT NOT NULL);";

// SQLite's room for the names it derives from the database's ("-journal" is the longest suffix).
constexpr std::size_t kJournalSuffixBytes = 8;

// The path as a URI for sqlite3_open_v2, with the characters that URIs reserve escaped.
std::string FileUri(const std::filesystem::path& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7F) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + query;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

PreferenceDatabase::~PreferenceDatabase() {
    for (sqlite3_stmt* s : _statements) {
        sqlite3_finalize(s);
    }
    sqlite3_close_v2(_db);
}

int PreferenceDatabase::Open(const std::filesystem::path& path, Mode mode, int busyTimeoutMs,
                             std::string& error) {
    int rc = SQLITE_OK;
    if (mode == Mode::ReadWrite) {
        rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    } else {
        // Without a log file the database file holds everything, and it is read as it stands:
        // a read-only connection would otherwise leave new log and index files beside it, or
        // fail where it cannot make them (a read-only folder). With a log file (another process
        // has the store open, or one ended without closing it) the log must be read too.
        const bool withLog = Exists(path.string() + "-wal");
        rc = sqlite3_open_v2(FileUri(path, withLog ? "?mode=ro" : "?mode=ro&immutable=1").c_str(),
                             &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (rc != SQLITE_OK) {
        error = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        return rc;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, busyTimeoutMs);
    if (mode == Mode::ReadOnly) {
        return QuickCheck(error);
    }
    // Another process setting up the same file at this moment holds locks that the busy handler
    // does not always wait for (switching the journal mode, recovering the log), so the set-up is
    // retried for as long as the busy timeout.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMs);
    do {
        rc = Setup(error);
        if (!IsBusy(rc)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return rc == SQLITE_OK ? Prepare(error) : rc;
}

sqlite3_stmt* PreferenceDatabase::Get(Statement which) {
    sqlite3_stmt* s = _statements[which];
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return s;
}

int PreferenceDatabase::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

bool PreferenceDatabase::HasTable(const char* name) {
    sqlite3_stmt* s = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1",
                           -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
        found = sqlite3_step(s) == SQLITE_ROW;
    }
    sqlite3_finalize(s);
    return found;
}

std::size_t PreferenceDatabase::MaxPathBytes() {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return static_cast<std::size_t>(vfs != nullptr ? vfs->mxPathname : 512) - kJournalSuffixBytes;
}

bool PreferenceDatabase::IsDamaged(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH;
}

bool PreferenceDatabase::IsBusy(int rc) {
    return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

bool PreferenceDatabase::IsFull(int rc) {
    return (rc & 0xFF) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_FSYNC;
}

int PreferenceDatabase::Setup(std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(_db, kSetup, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = message != nullptr ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return rc;
    }
    return QuickCheck(error);
}

int PreferenceDatabase::QuickCheck(std::string& error) {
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

int PreferenceDatabase::Prepare(std::string& error) {
    for (std::size_t i = 0; i < kStatementCount; ++i) {
        const int rc = sqlite3_prepare_v3(_db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT,
                                          &_statements[i], nullptr);
        if (rc != SQLITE_OK) {
            error = sqlite3_errmsg(_db);
            return rc;
        }
    }
    return SQLITE_OK;
}

}  // namespace engine
