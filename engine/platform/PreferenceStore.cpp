#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceDatabase.h"
#include "engine/platform/UserPaths.h"

namespace engine {
namespace {

constexpr int kBusyTimeoutMs = 10'000;

using Database = PreferenceDatabase;

struct StoreState {
    std::unique_ptr<Database> db;
    std::filesystem::path file;  // empty when in memory
};

StoreState& State() {
    static StoreState state;
    return state;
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
    // The log files go first: once the main file has moved, another process may create a fresh
    // database (with log files of its own) under the old name at any moment.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, ec)) {
            std::filesystem::rename(companion, aside.string() + suffix, ec);
        }
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Log::Error("cannot rename " + file.string() + " to " + aside.string() + ": " +
                   ec.message());
        return {};
    }
    return aside;
}

// An exclusive lock on the lock file beside a store, held while this object lives.
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& file)
        : _fd(open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        while (_fd >= 0 && flock(_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~StoreLock() {
        if (_fd >= 0) {
            close(_fd);
        }
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int _fd;
};

// Replaces a damaged store file by a fresh database, keeping the old one aside; called with the
// store's lock held. Returns the result of opening the fresh database.
int ReplaceDamaged(const std::filesystem::path& file, std::unique_ptr<Database>& db,
                   std::string& error) {
    const std::filesystem::path aside = MoveAside(file);
    if (aside.empty()) {
        return SQLITE_CANTOPEN;
    }
    Log::Error("The saved data file " + file.string() + " is not a readable database (" + error +
               "). It was kept as " + aside.string() +
               " and the game starts with empty saved data.");
    db = std::make_unique<Database>();
    return db->Open(file, Database::Mode::ReadWrite, kBusyTimeoutMs, error);
}

// Whether SQLite or the file system cannot take a path this long; `error` then says which limit.
bool PathTooLong(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(file, ec).string();
    for (const auto& part : std::filesystem::path(absolute)) {
        if (part.native().size() > NAME_MAX) {
            error = "the name " + part.native().substr(0, 24) + "... in its path is " +
                    std::to_string(part.native().size()) +
                    " bytes long; the file system allows at most " + std::to_string(NAME_MAX) +
                    " bytes per name";
            return true;
        }
    }
    if (absolute.size() > Database::MaxPathBytes()) {
        error = "its path is " + std::to_string(absolute.size()) +
                " bytes long; the database library allows at most " +
                std::to_string(Database::MaxPathBytes()) + " bytes";
        return true;
    }
    return false;
}

std::string UtcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

bool OpenInMemory() {
    auto db = std::make_unique<Database>();
    std::string error;
    if (db->Open(":memory:", Database::Mode::ReadWrite, kBusyTimeoutMs, error) != SQLITE_OK) {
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
    return Database::Run(s) == SQLITE_DONE;
}

bool Put(const PreferenceEntry& entry) {
    sqlite3_stmt* s = Db()->Get(Database::kSet);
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

// Reads every row of a (key, type, value) query; returns the result code of the last step
// (SQLITE_DONE when all were read).
int ReadEntries(sqlite3_stmt* s, std::vector<PreferenceEntry>& entries) {
    if (s == nullptr) {
        return SQLITE_ERROR;
    }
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
    return rc;
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

StatementPtr ListStatement(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return StatementPtr(s);
}

int ReadDamagedValues(sqlite3* db, std::vector<DamagedValue>& values) {
    const StatementPtr s =
        ListStatement(db, "SELECT key, value, time FROM damaged_values ORDER BY rowid");
    if (!s) {
        return SQLITE_ERROR;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        values.push_back({ColumnText(s.get(), 0), ColumnText(s.get(), 1), ColumnText(s.get(), 2)});
    }
    return rc;
}

std::optional<PreferenceEntry> Lookup(std::string_view key) {
    Database* db = Db();
    if (db == nullptr) {
        return std::nullopt;
    }
    sqlite3_stmt* s = db->Get(Database::kGet);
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
    const std::filesystem::path file = directory / FileName;
    std::string error;
    std::unique_ptr<Database> db;
    int rc = SQLITE_CANTOPEN;
    if (!PathTooLong(file, error)) {
        std::error_code ec;
        std::filesystem::create_directories(directory, ec);
        // Opening is one process at a time: a new database set up by several processes at once
        // fails in some of them with read errors, and only one may decide that a file is
        // damaged and replace it (the others then open the fresh one).
        const StoreLock lock(file);
        db = std::make_unique<Database>();
        rc = db->Open(file, Database::Mode::ReadWrite, kBusyTimeoutMs, error);
        if (Database::IsDamaged(rc)) {
            db.reset();
            rc = ReplaceDamaged(file, db, error);
        }
    }
    if (rc != SQLITE_OK) {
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
    sqlite3_stmt* s = db->Get(Database::kDelete);
    BindText(s, 1, key);
    if (!Run(s)) {
        Report("delete", key);
    }
}

void PreferenceStore::DeleteAll() {
    Database* db = Db();
    if (db != nullptr && !Run(db->Get(Database::kDeleteAll))) {
        Report("delete all", "*");
    }
}

void PreferenceStore::Save() {
    Database* db = Db();
    if (db == nullptr) {
        return;
    }
    sqlite3_stmt* s = db->Get(Database::kCheckpoint);
    while (sqlite3_step(s) == SQLITE_ROW) {
    }
    sqlite3_reset(s);
}

std::optional<std::vector<PreferenceEntry>> PreferenceStore::Entries() {
    Database* db = Db();
    if (db == nullptr) {
        return std::nullopt;
    }
    std::vector<PreferenceEntry> entries;
    if (ReadEntries(db->Get(Database::kEntries), entries) != SQLITE_DONE) {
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
    if (!Run(db->Get(Database::kBegin))) {
        Report("begin", "*");
        return false;
    }
    bool ok = Run(db->Get(Database::kDeleteAll));
    for (std::size_t i = 0; ok && i < entries.size(); ++i) {
        ok = Put(entries[i]);
    }
    if (ok && Run(db->Get(Database::kCommit))) {
        return true;
    }
    Report("replace all", "*");
    Run(db->Get(Database::kRollback));
    return false;
}

void PreferenceStore::SetAsideDamagedValue(std::string_view key, std::string_view value) {
    Database* db = Db();
    if (db == nullptr) {
        return;
    }
    if (!Run(db->Get(Database::kBegin))) {
        Report("keep aside", key);
        return;
    }
    sqlite3_stmt* keep = db->Get(Database::kKeepDamaged);
    BindText(keep, 1, key);
    BindText(keep, 2, value);
    BindText(keep, 3, UtcTimestamp());
    bool ok = Run(keep);
    if (ok) {
        sqlite3_stmt* remove = db->Get(Database::kDeleteIfValue);
        BindText(remove, 1, key);
        BindText(remove, 2, value);
        ok = Run(remove);
    }
    if (ok && Run(db->Get(Database::kCommit))) {
        return;
    }
    Report("keep aside", key);
    Run(db->Get(Database::kRollback));
}

std::vector<DamagedValue> PreferenceStore::DamagedValues() {
    std::vector<DamagedValue> values;
    Database* db = Db();
    if (db != nullptr && ReadDamagedValues(db->Handle(), values) != SQLITE_DONE) {
        Report("list damaged", "*");
    }
    return values;
}

SnapshotStatus PreferenceStore::ReadSnapshot(const std::filesystem::path& directory,
                                             PreferenceSnapshot& snapshot, std::string& error) {
    snapshot = {};
    const std::filesystem::path file = directory / FileName;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found ||
        !std::filesystem::is_directory(directory, ec)) {
        return SnapshotStatus::Missing;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        error = "the saved data file " + file.string() + " cannot be read (" +
                (ec ? ec.message() : std::string("it is not a regular file")) + ")";
        return SnapshotStatus::Unreadable;
    }
    Database db;
    int rc = db.Open(file, Database::Mode::ReadOnly, kBusyTimeoutMs, error);
    if (rc == SQLITE_OK && db.HasTable("preferences")) {
        rc = ReadEntries(ListStatement(db.Handle(),
                                       "SELECT key, type, value FROM preferences "
                                       "ORDER BY key")
                             .get(),
                         snapshot.entries);
    }
    if ((rc == SQLITE_OK || rc == SQLITE_DONE) && db.HasTable("damaged_values")) {
        rc = ReadDamagedValues(db.Handle(), snapshot.damagedValues);
    }
    if (rc == SQLITE_OK || rc == SQLITE_DONE) {
        return SnapshotStatus::Read;
    }
    if (error.empty() && db.Handle() != nullptr) {
        error = sqlite3_errmsg(db.Handle());
    }
    const bool damaged = Database::IsDamaged(rc);
    error = "the saved data file " + file.string() +
            (damaged ? " is damaged (" : " cannot be read (") + error + ")";
    return damaged ? SnapshotStatus::Damaged : SnapshotStatus::Unreadable;
}

}  // namespace engine
