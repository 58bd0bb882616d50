/*
 * Tests the preference store within one process: typed values, defaults, deletion, batches,
 * damaged files and folders that cannot be used. The store is static and shared, so the fixture
 * opens it in a fresh temporary directory before each test and closes it afterwards. Reopen closes
 * and opens it again in the same directory, which shows what really reached the disk and not just
 * memory. Tests about failures collect the error messages through a log listener and check their
 * text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UserPaths.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

using namespace std::string_literals;

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        ASSERT_TRUE(PreferenceStore::Open(_dir.Path()));
    }
    void TearDown() override {
        PreferenceStore::Close();
        // The override is process-wide and set by one of the tests, so it is cleared here for all
        // of them.
        UserPaths::SetDataDirectoryOverride({});
        Log::SetStderrEnabled(true);
    }
    void Reopen() {
        PreferenceStore::Close();
        ASSERT_TRUE(PreferenceStore::Open(_dir.Path()));
    }
    std::vector<std::filesystem::path> DamagedFiles() const {
        std::vector<std::filesystem::path> result;
        for (const auto& e : std::filesystem::directory_iterator(_dir.Path())) {
            const std::string name = e.path().filename().string();
            // The damaged files themselves, not the log files kept beside them.
            if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                result.push_back(e.path());
            }
        }
        return result;
    }

    testing_support::TempDirectory _dir;
};

TEST_F(PreferenceStoreTest, StoresEachTypeAndKeepsItAcrossRuns) {
    const std::string odd = "it's \"quoted\"; DROP TABLE preferences; --";
    // The s suffix keeps all three characters; a plain literal turned into a string would end at
    // the zero byte.
    const std::string withNul = "a\0b"s;
    PreferenceStore::SetInt("int", -7);
    PreferenceStore::SetFloat("float", 0.1f);
    PreferenceStore::SetString("string", "hello");
    PreferenceStore::SetString(odd, odd);
    PreferenceStore::SetString(withNul, withNul);
    PreferenceStore::SetInt("replaced", 1);
    // A key holds one value of one type, so this removes the integer stored above, and asking for
    // an integer later gives the default.
    PreferenceStore::SetString("replaced", "now a string");
    // Written through the write-ahead log.
    EXPECT_TRUE(std::filesystem::exists(PreferenceStore::FilePath().string() + "-wal"));
    Reopen();
    EXPECT_EQ(PreferenceStore::GetInt("int"), -7);
    EXPECT_EQ(PreferenceStore::GetFloat("float"), 0.1f);
    EXPECT_EQ(PreferenceStore::GetString("string"), "hello");
    EXPECT_EQ(PreferenceStore::GetString(odd), odd);
    EXPECT_EQ(PreferenceStore::GetString(withNul), withNul);
    // A key cut off at its zero byte would have been stored as "a".
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_EQ(PreferenceStore::GetString("replaced"), "now a string");
    EXPECT_EQ(PreferenceStore::GetInt("replaced", 5), 5);
}

TEST_F(PreferenceStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    EXPECT_EQ(PreferenceStore::GetInt("missing", 3), 3);
    EXPECT_EQ(PreferenceStore::GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(PreferenceStore::GetString("missing", "d"), "d");
    PreferenceStore::SetInt("i", 1);
    // The key exists but holds an integer: a getter of another type does not convert it, it
    // returns the default, while HasKey still says yes.
    EXPECT_EQ(PreferenceStore::GetString("i", "d"), "d");
    EXPECT_EQ(PreferenceStore::GetFloat("i", 2.0f), 2.0f);
    EXPECT_TRUE(PreferenceStore::HasKey("i"));
}

TEST_F(PreferenceStoreTest, DeletesOneKeyOrAll) {
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::SetString("b", "2");
    PreferenceStore::DeleteKey("a");
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_TRUE(PreferenceStore::HasKey("b"));
    PreferenceStore::DeleteAll();
    PreferenceStore::Save();
    // Reading after a reopen shows that the deletion reached the file and did not just empty the
    // values in memory.
    Reopen();
    EXPECT_EQ(PreferenceStore::Entries()->size(), 0u);
}

TEST_F(PreferenceStoreTest, ListsAndReplacesEntries) {
    PreferenceStore::SetString("z", "last");
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::SetFloat("m", 2.5f);
    const std::vector<PreferenceEntry> entries = *PreferenceStore::Entries();
    ASSERT_EQ(entries.size(), 3u);
    // The entries come sorted by key, not in the order they were set (z, a, m). Fields that do not
    // belong to an entry's type hold zero or an empty text.
    EXPECT_EQ(entries[0], (PreferenceEntry{"a", PreferenceType::Int, 1, 0.0f, {}}));
    EXPECT_EQ(entries[1], (PreferenceEntry{"m", PreferenceType::Float, 0, 2.5f, {}}));
    EXPECT_EQ(entries[2], (PreferenceEntry{"z", PreferenceType::String, 0, 0.0f, "last"}));

    // Listed in key order, because the result is compared with Entries as a whole. The keys a, m
    // and z must be gone.
    const std::vector<PreferenceEntry> replacement = {{"b", PreferenceType::String, 0, 0.0f, "x"},
                                                      {"c", PreferenceType::Int, 9, 0.0f, {}}};
    EXPECT_TRUE(PreferenceStore::ReplaceAll(replacement));
    Reopen();
    EXPECT_EQ(*PreferenceStore::Entries(), replacement);
}

// A batch's writes are read at once but reach the disk only together, when the outermost batch
// ends: another reader of the file sees none of them before and all of them after.
TEST_F(PreferenceStoreTest, ABatchWritesEverythingAtOnceWhenItEnds) {
    // Set outside any batch, so 50 is on disk at once and serves as the old value that other
    // readers keep seeing.
    PreferenceStore::SetInt("point", 50);
    // Reads the file through a snapshot, past the values the store holds in memory. A missing key
    // gives nullopt, which keeps it apart from a stored 0.
    const auto onDisk = [this](std::string_view key) {
        PreferenceSnapshot snapshot;
        std::string error;
        EXPECT_EQ(PreferenceStore::ReadSnapshot(_dir.Path(), snapshot, error), SnapshotStatus::Read)
            << error;
        const auto it = std::find_if(snapshot.entries.begin(), snapshot.entries.end(),
                                     [key](const PreferenceEntry& e) { return e.key == key; });
        return it == snapshot.entries.end() ? std::optional<std::int32_t>{} : it->intValue;
    };
    {
        PreferenceStore::Batch outer;
        PreferenceStore::SetInt("point", 0);
        {
            // The end of this inner batch must not write anything; "skin" is still missing on disk
            // further down, until the outer one ends.
            PreferenceStore::Batch inner;
            PreferenceStore::SetInt("skin", 3);
        }
        PreferenceStore::Update();  // a frame's retry does not cut a batch short
        EXPECT_EQ(PreferenceStore::GetInt("point"), 0);
        EXPECT_EQ(PreferenceStore::GetInt("skin"), 3);
        EXPECT_EQ(onDisk("point"), 50);
        EXPECT_EQ(onDisk("skin"), std::nullopt);
    }
    // The outer batch ended with the scope above, and its end alone wrote both values, with no
    // call to Save or Update.
    EXPECT_EQ(PreferenceStore::PendingWrites(), 0u);
    EXPECT_EQ(onDisk("point"), 0);
    EXPECT_EQ(onDisk("skin"), 3);
}

TEST_F(PreferenceStoreTest, OpensTheDataDirectoryWhenUsedBeforeOpen) {
    // SetUp has already opened the store, so it is closed to get back to the state before any
    // Open.
    PreferenceStore::Close();
    testing_support::TempDirectory other;
    // The folder "nested" is not created here, so the first set has to create it as well as open
    // the store there.
    UserPaths::SetDataDirectoryOverride(other.Path() / "nested");
    PreferenceStore::SetInt("lazy", 4);
    EXPECT_EQ(PreferenceStore::FilePath(), other.Path() / "nested" / PreferenceStore::FileName);
    EXPECT_TRUE(std::filesystem::exists(PreferenceStore::FilePath()));
}

TEST_F(PreferenceStoreTest, KeepsADamagedFileAsideAndStartsEmpty) {
    PreferenceStore::SetInt("lost", 1);
    PreferenceStore::Close();
    const std::filesystem::path file = _dir.Path() / PreferenceStore::FileName;
    // The second text starts with the 16 bytes that open every SQLite file, so its header looks
    // right and the damage shows only further in.
    const std::vector<std::string> damages = {
        std::string(4096, 'x'),                                                // not a database
        "SQLite format 3" + std::string(1, '\0') + std::string(8000, '\x7f'),  // broken pages
    };
    for (const std::string& damage : damages) {
        // Log files left by the previous database do not belong to the text written below and
        // would mix with it on opening.
        std::filesystem::remove(file.string() + "-wal");
        std::filesystem::remove(file.string() + "-shm");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damage;
        std::vector<std::string> errors;
        ScopedLogListener listener([&](std::string_view text, std::string_view, LogType type) {
            if (type == LogType::Error) {
                errors.emplace_back(text);
            }
        });
        // Open still succeeds: the damaged file is moved out of the way and an empty store takes
        // its place, so old keys are gone and new ones work.
        EXPECT_TRUE(PreferenceStore::Open(_dir.Path()));
        EXPECT_FALSE(PreferenceStore::HasKey("lost"));
        PreferenceStore::SetInt("fresh", 2);
        EXPECT_EQ(PreferenceStore::GetInt("fresh"), 2);
        PreferenceStore::Close();
        // The listener and its list are made anew in each pass, so this means one error for each
        // damaged file.
        ASSERT_EQ(errors.size(), 1u);
        const std::vector<std::filesystem::path> aside = DamagedFiles();
        ASSERT_FALSE(aside.empty());
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        // The message names the file it kept (the folder lists the kept files in no set order).
        EXPECT_TRUE(std::any_of(aside.begin(), aside.end(), [&](const auto& p) {
            // The space after the name makes sure that the whole name is matched, and not just the
            // start of a longer one.
            return errors[0].find(p.filename().string() + " ") != std::string::npos;
        })) << errors[0];
    }
    // Both damaged files are kept, the second under a name of its own.
    const std::vector<std::filesystem::path> aside = DamagedFiles();
    ASSERT_EQ(aside.size(), 2u);
    // The order of the folder listing is not fixed, so the first file found may hold either text;
    // it must match one of them byte for byte.
    std::ifstream in(aside[0], std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(kept == damages[0] || kept == damages[1]);
}

TEST_F(PreferenceStoreTest, APathTooLongNamesTheLimitAndKeepsValuesInMemory) {
    PreferenceStore::Close();
    // One name over the file system's limit, and a path over the database library's.
    std::filesystem::path deep = _dir.Path();
    // Each name has 100 bytes, well under the limit for a name, so only the length of the whole
    // path is at fault. Every pass adds 101 bytes with the separator: a start of 20 bytes gives
    // 626 after six passes.
    while (deep.string().size() < 600) {
        deep /= std::string(100, 'd');
    }
    const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
        {_dir.Path() / std::string(300, 'n'), "at most 255 bytes per name"},
        {deep, "the database library allows at most"},
    };
    for (const auto& [folder, limit] : cases) {
        std::vector<std::string> errors;
        ScopedLogListener listener([&](std::string_view text, std::string_view, LogType type) {
            if (type == LogType::Error) {
                errors.emplace_back(text);
            }
        });
        // Open reports the failure but leaves a store that can be used, so the set and get below
        // work without any file.
        EXPECT_FALSE(PreferenceStore::Open(folder));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(limit), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("kept in memory only"), std::string::npos) << errors[0];
        PreferenceStore::SetInt("kept", 3);
        EXPECT_EQ(PreferenceStore::GetInt("kept"), 3);
        // Ends the store held in memory, so that the next folder is tried from a closed state.
        PreferenceStore::Close();
    }
}

}  // namespace
}  // namespace engine
