#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PreferenceType : std::uint8_t { Int = 0, Float = 1, String = 2 };

// One stored entry: its key, its type and the value of that type.
struct PreferenceEntry {
    std::string key;
    PreferenceType type = PreferenceType::Int;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    bool operator==(const PreferenceEntry&) const = default;
};

// A stored text that the game could not read, kept aside with the time (UTC, ISO 8601) it was
// found so that nothing the player had is thrown away.
struct DamagedValue {
    std::string key;
    std::string value;
    std::string time;

    bool operator==(const DamagedValue&) const = default;
};

// Everything a store holds.
struct PreferenceSnapshot {
    std::vector<PreferenceEntry> entries;     // ordered by key
    std::vector<DamagedValue> damagedValues;  // in the order they were found
};

enum class SnapshotStatus : std::uint8_t {
    Read,
    Missing,     // there is no store in the folder (or no such folder)
    Damaged,     // the file is not a readable database
    Unreadable,  // the file is there but cannot be read (permissions, I/O error)
};

// The persistent key-value preference store: per key one 32-bit integer, one 32-bit float or one
// string. It is one SQLite database in the data directory, in WAL mode with normal
// synchronisation: a commit is written to the log before the set returns but not flushed to the
// disk, so that a tap that saves does not wait for the disk in its frame. A value whose set has
// returned (and is not waiting, see Update) survives the process being killed afterwards; a power
// loss may lose the last commits but never damages the file, since the log is flushed before each
// checkpoint copies it into the database. A crash during a write leaves the previous value. Another process on the same directory waits
// for the lock instead of failing. A file that is not a readable database is kept aside under a
// new name (with a timestamp) and the store starts empty; several processes finding the same
// damage agree through an exclusive lock on a lock file beside the store, so exactly one of them
// moves it and the others use the fresh one. Keys and values only ever reach the database as
// bound parameters.
//
// Every operation opens the default data directory (UserPaths::DataDirectory) when the store has
// not been opened yet. Failures are logged and the operation returns (gets return the default).
class PreferenceStore {
public:
    static constexpr std::string_view FileName = "preferences.sqlite3";

    // Opens (creating if needed) the store in `directory`, closing the open one first. Returns
    // false when the store could not be opened there; it then works in memory only, and says so.
    static bool Open(const std::filesystem::path& directory);
    static void Close();
    static bool IsOpen();
    // The database file in use (empty when the store is in memory only or closed).
    static std::filesystem::path FilePath();

    static void SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // Whatever type the key holds.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Moves the write-ahead log into the database file. Values are already durable when their set
    // returns; this only keeps the log short.
    static void Save();

    // Writes never hold a frame up for long: a write that cannot reach the disk at once (another
    // process holds the store's lock, the disk is full) waits in memory, in order, and every read
    // already sees it. Update (once per frame) tries the waiting writes again; Close waits a few
    // seconds for them and reports what is lost.
    static void Update();

    // While a batch lives, writes wait in memory (reads see them); when the outermost batch ends
    // they go to disk together in one transaction, so that a kill keeps all of them or none.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
    // Why progress cannot be saved at the moment, for the player; empty when it can. Set while
    // writes wait and while the store is in memory only.
    static std::string UnsavedReason();
    static std::size_t PendingWrites();

    // Every entry, ordered by key; std::nullopt (and a logged message) when the store cannot be
    // read.
    static std::optional<std::vector<PreferenceEntry>> Entries();
    // Replaces the whole content with `entries` in one transaction: either all of them are stored
    // and nothing else remains, or (on failure, logged) the store is unchanged.
    static bool ReplaceAll(const std::vector<PreferenceEntry>& entries);

    // Moves the string entry `key` into the damaged values, in one transaction, if it still holds
    // `value`; the key then reads as missing. The damaged values are left alone by DeleteAll and
    // ReplaceAll.
    static void SetAsideDamagedValue(std::string_view key, std::string_view value);
    static std::vector<DamagedValue> DamagedValues();

    // Reads the store in `directory` without changing anything on disk and without touching the
    // open store. On failure `error` names the file and the problem.
    static SnapshotStatus ReadSnapshot(const std::filesystem::path& directory,
                                       PreferenceSnapshot& snapshot, std::string& error);
};

}  // namespace engine
