#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One SQLite connection to a preference database, with its prepared statements. Internal to the
// preference store.
class PreferenceDatabase {
public:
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
        kKeepDamaged,
        kDeleteIfValue,
        kStatementCount
    };

    enum class Mode {
        ReadWrite,  // creates the file and its tables when missing
        // Changes nothing on disk (not even the log files where it cannot write them) and
        // prepares no statements: the caller queries what it needs.
        ReadOnly,
    };

    PreferenceDatabase() = default;
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;
    ~PreferenceDatabase();

    // Opens and checks the database; returns the SQLite result code (SQLITE_OK on success) and
    // the reason in `error`. `busyTimeoutMs` is how long an operation waits for another process's
    // lock before it fails as busy.
    int Open(const std::filesystem::path& path, Mode mode, int busyTimeoutMs, std::string& error);

    sqlite3* Handle() const { return _db; }
    // A statement ready to bind: reset, bindings cleared.
    sqlite3_stmt* Get(Statement which);
    // Runs a statement that returns no rows; returns the SQLite result code of its step.
    static int Run(sqlite3_stmt* statement);

    // Whether the table exists (a store written by an older build lacks the newer ones).
    bool HasTable(const char* name);

    // The longest database path, in bytes, that SQLite opens (its journal names must fit too).
    static std::size_t MaxPathBytes();
    // Whether a failed open means the file itself is unusable (as opposed to busy or unreadable).
    static bool IsDamaged(int rc);
    static bool IsBusy(int rc);
    static bool IsFull(int rc);

private:
    int Setup(std::string& error);
    int QuickCheck(std::string& error);
    int Prepare(std::string& error);

    sqlite3* _db = nullptr;
    std::array<sqlite3_stmt*, kStatementCount> _statements{};
};

}  // namespace engine
