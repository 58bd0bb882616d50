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
#include <deque>
#include <map>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceDatabase.h"
#include "engine/platform/UserPaths.h"

namespace engine {
namespace {

// How long opening, importing and the other one-off operations wait for another process's lock.
constexpr int kBusyTimeoutMs = 10'000;
// How long one frame's write may wait for it: what cannot be written then waits in memory and is
// tried again in later frames.
constexpr int kWriteAttemptMs = 2;
// How long a read waits (reads of the log-based store rarely wait at all).
constexpr int kReadTimeoutMs = 20;
// How long closing the store waits for the writes still waiting.
constexpr int kCloseWaitMs = 3'000;

using Database = PreferenceDatabase;

// A write not yet in the database, in the order it was made.
struct PendingWrite {
    enum class Kind : std::uint8_t { Set, Delete, DeleteAll };
    Kind kind = Kind::Set;
    PreferenceEntry entry;  // Set: the entry; Delete: its key only
};

struct StoreState {
    std::unique_ptr<Database> db;
    std::filesystem::path file;  // empty when in memory
    std::deque<PendingWrite> pending;
    std::string unsavedReason;  // why progress cannot be saved at the moment (empty: it can)
    bool memoryOnly = false;
    int batchDepth = 0;  // open batches: writes wait for the outermost one to close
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

// What the player is told while writes cannot reach the disk.
std::string UnsavedReasonFor(int rc) {
    if (Database::IsBusy(rc)) {
        return "the saved data is in use by another program";
    }
    if (Database::IsFull(rc)) {
        return "the disk is full";
    }
    if ((rc & 0xFF) == SQLITE_READONLY) {
        return "the saved data file cannot be written";
    }
    return std::string("the saved data file cannot be written (") + sqlite3_errstr(rc) + ")";
}

// Whether a failed write may succeed later (another process's lock, a full disk).
bool IsTransient(int rc) {
    return Database::IsBusy(rc) || Database::IsFull(rc) || (rc & 0xFF) == SQLITE_IOERR;
}

int Apply(Database& db, const PendingWrite& write) {
    switch (write.kind) {
        case PendingWrite::Kind::Set:
            return Put(write.entry) ? SQLITE_DONE : sqlite3_extended_errcode(db.Handle());
        case PendingWrite::Kind::Delete: {
            sqlite3_stmt* s = db.Get(Database::kDelete);
            BindText(s, 1, write.entry.key);
            return Database::Run(s);
        }
        case PendingWrite::Kind::DeleteAll:
            break;
    }
    return Database::Run(db.Get(Database::kDeleteAll));
}

// Writes the waiting writes in order, in one transaction, waiting at most `waitMs` for another
// process's lock. True when none is left waiting.
bool Flush(int waitMs) {
    StoreState& state = State();
    if (state.pending.empty() || !state.db) {
        return true;
    }
    Database& db = *state.db;
    sqlite3_busy_timeout(db.Handle(), waitMs);
    int rc = SQLITE_DONE;
    while (!state.pending.empty()) {
        rc = Database::Run(db.Get(Database::kBegin));
        if (rc != SQLITE_DONE) {
            break;
        }
        auto failed = state.pending.begin();
        for (; failed != state.pending.end(); ++failed) {
            if ((rc = Apply(db, *failed)) != SQLITE_DONE) {
                break;
            }
        }
        if (rc == SQLITE_DONE) {
            rc = Database::Run(db.Get(Database::kCommit));
            if (rc == SQLITE_DONE) {
                break;
            }
        }
        Database::Run(db.Get(Database::kRollback));
        if (failed == state.pending.end() || IsTransient(rc)) {
            break;
        }
        // A write the database refuses for good (not a lock or a full disk) is dropped, and
        // the others go on.
        Log::Error("preference store: writing \"" + failed->entry.key +
                   "\" failed: " + sqlite3_errstr(rc));
        state.pending.erase(failed);
        rc = SQLITE_DONE;
    }
    sqlite3_busy_timeout(db.Handle(), kReadTimeoutMs);
    if (rc == SQLITE_DONE) {
        state.pending.clear();
        if (!state.memoryOnly && !state.unsavedReason.empty()) {
            state.unsavedReason.clear();
            Log::Info("The saved data is written again to " + state.file.string() + ".");
        }
        return true;
    }
    const std::string reason = UnsavedReasonFor(rc);
    if (reason != state.unsavedReason) {
        state.unsavedReason = reason;
        Log::Warning("Progress can't be saved to " + state.file.string() + " at the moment (" +
                     reason + "); it is kept in memory and written as soon as it can be.");
    }
    return false;
}

// Queues a write behind the ones still waiting (a later write of the same key replaces an earlier
// one; deleting everything drops what was waiting) and writes it at once when none was waiting.
void Write(PendingWrite write) {
    if (Db() == nullptr) {
        return;
    }
    auto& pending = State().pending;
    if (write.kind == PendingWrite::Kind::DeleteAll) {
        pending.clear();
    } else {
        std::erase_if(pending, [&](const PendingWrite& w) {
            return w.kind != PendingWrite::Kind::DeleteAll && w.entry.key == write.entry.key;
        });
    }
    const bool waiting = !pending.empty();
    pending.push_back(std::move(write));
    if (!waiting && State().batchDepth == 0) {
        Flush(kWriteAttemptMs);  // otherwise it goes with the others, in the next Update
    }
}

// The last waiting write that decides `key`: its entry for a set, nullopt for a delete; none when
// no waiting write concerns the key.
std::optional<std::optional<PreferenceEntry>> PendingValue(std::string_view key) {
    const auto& pending = State().pending;
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        if (it->kind == PendingWrite::Kind::DeleteAll) {
            return std::optional<PreferenceEntry>();
        }
        if (it->entry.key == key) {
            return it->kind == PendingWrite::Kind::Set ? std::optional(it->entry) : std::nullopt;
        }
    }
    return std::nullopt;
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
    if (auto waiting = PendingValue(key)) {
        return *waiting;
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

// Whether the key already holds exactly this value (floats bit for bit), as stored or waiting.
bool Holds(const PreferenceEntry& entry) {
    const auto current = Lookup(entry.key);
    if (!current || current->type != entry.type) {
        return false;
    }
    switch (entry.type) {
        case PreferenceType::Int:
            return current->intValue == entry.intValue;
        case PreferenceType::Float:
            return std::bit_cast<std::uint32_t>(current->floatValue) ==
                   std::bit_cast<std::uint32_t>(entry.floatValue);
        case PreferenceType::String:
            return current->stringValue == entry.stringValue;
    }
    return false;
}

void Set(const PreferenceEntry& entry) {
    // Setting the value a key already holds changes nothing on disk: it costs no transaction and
    // no wait for the disk's sync (the game saves some values at every launch).
    if (Holds(entry)) {
        return;
    }
    Write({PendingWrite::Kind::Set, entry});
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
        State().memoryOnly = true;
        State().unsavedReason = PathTooLong(file, error) ? "the data folder's path is too long"
                                                         : "the saved data file cannot be opened";
        return false;
    }
    sqlite3_busy_timeout(db->Handle(), kReadTimeoutMs);
    State().db = std::move(db);
    State().file = file;
    return true;
}

void PreferenceStore::Close() {
    StoreState& state = State();
    if (!Flush(kCloseWaitMs)) {
        Log::Error(std::to_string(state.pending.size()) + " saved values could not be written to " +
                   state.file.string() + " (" + state.unsavedReason + ") and are lost.");
    }
    state.pending.clear();
    state.db.reset();
    state.file.clear();
    state.unsavedReason.clear();
    state.memoryOnly = false;
}

void PreferenceStore::Update() {
    if (State().batchDepth == 0) {
        Flush(kWriteAttemptMs);
    }
}

PreferenceStore::Batch::Batch() {
    ++State().batchDepth;
}

PreferenceStore::Batch::~Batch() {
    if (--State().batchDepth == 0) {
        Flush(kWriteAttemptMs);
    }
}

std::string PreferenceStore::UnsavedReason() {
    return State().unsavedReason;
}

std::size_t PreferenceStore::PendingWrites() {
    return State().pending.size();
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
    PendingWrite write{PendingWrite::Kind::Delete, {}};
    write.entry.key = key;
    Write(std::move(write));
}

void PreferenceStore::DeleteAll() {
    Write({PendingWrite::Kind::DeleteAll, {}});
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
    if (State().pending.empty()) {
        return entries;
    }
    // What is written and what waits, as it will be once written.
    std::map<std::string, PreferenceEntry> byKey;
    for (PreferenceEntry& e : entries) {
        std::string key = e.key;
        byKey.emplace(std::move(key), std::move(e));
    }
    for (const PendingWrite& write : State().pending) {
        switch (write.kind) {
            case PendingWrite::Kind::Set:
                byKey.insert_or_assign(write.entry.key, write.entry);
                break;
            case PendingWrite::Kind::Delete:
                byKey.erase(write.entry.key);
                break;
            case PendingWrite::Kind::DeleteAll:
                byKey.clear();
                break;
        }
    }
    entries.clear();
    for (auto& [key, e] : byKey) {
        entries.push_back(std::move(e));
    }
    return entries;
}

bool PreferenceStore::ReplaceAll(const std::vector<PreferenceEntry>& entries) {
    Database* db = Db();
    if (db == nullptr) {
        return false;
    }
    State().pending.clear();  // replaced, like everything else
    sqlite3_busy_timeout(db->Handle(), kBusyTimeoutMs);
    const bool begun = Run(db->Get(Database::kBegin));
    sqlite3_busy_timeout(db->Handle(), kReadTimeoutMs);
    if (!begun) {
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
