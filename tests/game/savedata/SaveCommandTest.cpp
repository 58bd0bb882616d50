/*
 * Exercises RunSaveCommand in-process, with string streams standing in for the console, and
 * compares its status and texts with what PreferenceStore holds. Tests seed the store through the
 * save-data classes, export it as JSON, and import files written into the fixture's temporary
 * folder. Refusal tests compare the store or the folder's bytes before and after, since a refused
 * command must leave both as they were. Tests where export has to open the store by itself close
 * it first, so that the command finds the folder through the data directory override. One test
 * forks, because it must give up root rights without affecting the rest of the run.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "SaveDataFixture.h"
#include "engine/platform/UserPaths.h"
#include "game/savedata/CharacterSkinSaveData.h"
#include "game/savedata/SaveCommand.h"
#include "game/savedata/SaveFile.h"
#include "game/savedata/StandardSaveData.h"

namespace game {
namespace {

using engine::PreferenceStore;
using nlohmann::json;

class SaveCommandTest : public SaveDataTest {
protected:
    struct Result {
        // The tests expect 0 for success, 1 for a command that was understood but failed, and 2
        // for wrong arguments.
        int status;
        std::string out;
        std::string err;
    };
    Result Run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunSaveCommand(args, out, err);
        return {status, out.str(), err.str()};
    }
    // Seeds one value for each way an entry can be exported: plain numbers, texts with a decoded
    // form, a float JSON has no number for, and bytes that are not valid UTF-8. The tests rely on
    // these exact values.
    void FillStore() {
        StandardSaveData::SavePoint(75);
        StandardSaveData::SaveStageId(3);
        StandardSaveData::SaveQuitDateTime(engine::DateTime(2026, 12, 22, 23, 59, 58));
        // 25 hours crosses a day boundary, so the stored text needs a day part: one day and one
        // hour, "1.01:00:00".
        StandardSaveData::SaveOfflineElapsedTime(engine::TimeSpan::FromHours(25));
        CharacterSkinSaveData::SaveSelectCharacterSkinId(1);
        engine::IntList owned;
        owned.Add(1);
        owned.Add(3);
        CharacterSkinSaveData::SaveUserCharacterSkinIdList(owned);
        PreferenceStore::SetFloat("volume", 0.3f);
        PreferenceStore::SetFloat("odd", std::numeric_limits<float>::quiet_NaN());
        // The explicit length keeps the NUL in the middle; built from the literal alone, the
        // string would end after its first byte. None of this is valid UTF-8, so export has to use
        // "valueBase64".
        PreferenceStore::SetString("bytes", std::string("\xFF\x00\xFE", 3));
        // Here the key itself is not valid UTF-8, which tests the key's encoding apart from the
        // value's.
        PreferenceStore::SetString(std::string("k\xC0", 2), "v");
    }
};

TEST_F(SaveCommandTest, ExportShowsRawAndDecodedValues) {
    FillStore();
    const Result r = Run({"export"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json document = json::parse(r.out);
    std::map<std::string, json> byKey;
    for (const json& e : document["entries"]) {
        // An entry whose key cannot be written as text has no "key" member, so it is filed under
        // "?" instead of making the lookup throw.
        byKey[e.value("key", std::string("?"))] = e;
    }
    EXPECT_EQ(byKey["point"]["type"], "int");
    EXPECT_EQ(byKey["point"]["decoded"], 75);
    const json list = byKey["user_character_skin_id_list"];
    EXPECT_EQ(list["type"], "string");
    // "value" must be the stored text unchanged, because import restores from it; "decoded" is the
    // readable view of the same text.
    EXPECT_EQ(list["value"], PreferenceStore::GetString("user_character_skin_id_list"));
    EXPECT_EQ(list["decoded"]["items"], json::array({1, 3}));
    // The capacity is part of the stored list and differs from the item count: two Adds give 2
    // items in a capacity of 4.
    EXPECT_EQ(list["decoded"]["capacity"], 4);
    EXPECT_EQ(byKey["quit_date_time"]["decoded"]["text"], "12/22/2026 23:59:58");
    EXPECT_EQ(byKey["quit_date_time"]["decoded"]["second"], 58);
    EXPECT_EQ(byKey["offline_elapsed_time"]["decoded"]["days"], 1);
    EXPECT_EQ(byKey["offline_elapsed_time"]["decoded"]["text"], "1.01:00:00");
    // JSON has no number for NaN, so the float is exported as a string.
    EXPECT_EQ(byKey["odd"]["value"], "NaN");
    EXPECT_TRUE(byKey["bytes"].contains("valueBase64"));
    EXPECT_FALSE(byKey["volume"].contains("decoded"));
}

TEST_F(SaveCommandTest, ExportAndImportRoundTripAStoreExactly) {
    FillStore();
    // Held by value, so the snapshot outlives the DeleteAll below.
    const std::vector<engine::PreferenceEntry> before = *PreferenceStore::Entries();
    const Result exported = Run({"export"});
    ASSERT_EQ(exported.status, 0);
    const std::filesystem::path file = _data.Write("backup.json", exported.out);

    PreferenceStore::DeleteAll();
    // This key is not in the backup. Import must replace the store and not merge into it, or the
    // sizes compared below would differ by one.
    PreferenceStore::SetInt("stray", 1);
    const Result imported = Run({"import", file.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    std::vector<engine::PreferenceEntry> after = *PreferenceStore::Entries();
    ASSERT_EQ(after.size(), before.size());
    // Comparing by index also requires the entries to come back in the same order.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].type, before[i].type);
        EXPECT_EQ(after[i].intValue, before[i].intValue);
        EXPECT_EQ(after[i].stringValue, before[i].stringValue);
        // NaN is unequal to itself, so the "odd" entry can only match through the isnan branch.
        // The other floats, 0.3f among them, must return exactly, without a tolerance.
        EXPECT_TRUE(after[i].floatValue == before[i].floatValue ||
                    (std::isnan(after[i].floatValue) && std::isnan(before[i].floatValue)));
    }
    // A second export must give the same text byte for byte, so the output may depend on nothing
    // but the stored data.
    EXPECT_EQ(Run({"export"}).out, exported.out);
}

TEST_F(SaveCommandTest, ExportShowsTheDamagedValuesAndImportLeavesThemAlone) {
    PreferenceStore::SetString("user_character_skin_id_list", "AAAA");
    // Called for its side effect: the failed read is what moves the text to the damaged values.
    // Without it the text would still be an ordinary entry.
    CharacterSkinSaveData::LoadUserCharacterSkinIdList();
    const auto damaged = PreferenceStore::DamagedValues();
    ASSERT_EQ(damaged.size(), 1u);
    const Result exported = Run({"export"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const json document = json::parse(exported.out);
    ASSERT_EQ(document["damagedValues"].size(), 1u);
    EXPECT_EQ(document["damagedValues"][0]["key"], "user_character_skin_id_list");
    EXPECT_EQ(document["damagedValues"][0]["value"], "AAAA");
    EXPECT_EQ(document["damagedValues"][0]["time"], damaged[0].time);
    const Result imported = Run({"import", _data.Write("backup.json", exported.out).string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The file carries a "damagedValues" list, yet import neither adds to the store's own list nor
    // clears it.
    EXPECT_EQ(PreferenceStore::DamagedValues(), damaged);
}

TEST_F(SaveCommandTest, BadFilesAreRefusedAndNothingIsWritten) {
    // Ends right after "entries":, so each case that uses it supplies the list and the closing
    // brace.
    const std::string head = R"({"format":"slingclimb-save","version":1,"entries":)";
    // Each pair is a file's content and a part of the expected message. Several sit just past a
    // limit: 2147483648 is one more than a 32-bit int holds. 1e999 is too large even for a double,
    // so parsing fails, while 1e300 parses and is then refused as a float. The NUL is appended as
    // a one-character std::string, since a literal would end there.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{", "not valid JSON"},
        {"[]", "not a JSON object"},
        {head + R"([{"key":"f","type":"float","value":1e999}]})", "not valid JSON"},
        {R"({"format":"other","version":1,"entries":[]})", "\"format\""},
        {R"({"format":"slingclimb-save","version":2,"entries":[]})", "\"version\""},
        {head + "{}}", "\"entries\" is not a list"},
        {head + R"([{"key":"a","type":"int","value":2147483648}]})", "entry 1 (\"a\")"},
        {head + R"([{"key":"a","type":"int","value":1.5}]})", "32-bit integer"},
        {head + R"([{"key":"a","type":"bool","value":true}]})", "unknown \"type\""},
        {head + R"([{"key":"a","type":"int","value":1},{"key":"a","type":"int","value":2}]})",
         "entry 2 (\"a\"): the key is listed twice"},
        {head + R"([{"key":"point","type":"string","value":"5"}]})", "reads this key as int"},
        {head + R"([{"key":"user_character_skin_id_list","type":"string","value":"AAAA"}]})",
         "entry 1 (\"user_character_skin_id_list\")"},
        {head + R"([{"key":"quit_date_time","type":"string","value":"yesterday"}]})", "DateTime"},
        {head + R"([{"key":"x","keyBase64":"eA==","type":"int","value":1}]})", "exactly one"},
        {head + R"([{"type":"float","value":1e300,"key":"f"}]})", "not a float"},
        {head + "[]}" + std::string(1, '\0') + "junk", "a NUL byte at offset"},
        {head + "[]} {}", "not valid JSON"},
        {"{\"x\":" + std::string(40, '[') + std::string(40, ']') + "}", "nested deeper than 16"},
        {head + R"([{"key":"a","type":"int","value":[1]}]})", "entry 1 (\"a\"): \"value\" is not"},
        {head + "[{" +
             [] {
                 // Builds "m0":0, to "m19":0, each with its trailing comma so that "key" can
                 // follow. With key, type and value the entry has 23 members, over the limit of
                 // 16.
                 std::string members;
                 for (int i = 0; i < 20; ++i) {
                     members += "\"m" + std::to_string(i) + "\":0,";
                 }
                 return members;
             }() +
             R"("key":"a","type":"int","value":1}]})",
         "entry 1: has more than 16 members"},
        {R"({"format":"slingclimb-save","version":1})", "\"entries\" is not a list"},
        {head + "[],\"entries\":[]}", "\"entries\" is listed twice"},
        {head + "[1]}", "entry 1: not a JSON object"},
    };
    // With a value in the store, an import that cleared it before checking the file would be
    // noticed; an empty store would hide that.
    StandardSaveData::SavePoint(9);
    const auto before = PreferenceStore::Entries();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::filesystem::path file =
            _data.Write("bad" + std::to_string(i) + ".json", cases[i].first);
        const Result r = Run({"import", file.string()});
        EXPECT_EQ(r.status, 1) << cases[i].first;
        EXPECT_NE(r.err.find(cases[i].second), std::string::npos) << r.err;
        // The message must name the file as well as the reason.
        EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
        // Compared after every case, so a write is blamed on the file that caused it.
        EXPECT_EQ(PreferenceStore::Entries(), before);
    }
    EXPECT_EQ(Run({"import", (_data.Path() / "missing.json").string()}).status, 1);
}

TEST_F(SaveCommandTest, ImportFailsWhenTheStoreCannotBeOpenedOnDisk) {
    const std::filesystem::path backup =
        _data.Write("backup.json", R"({"format":"slingclimb-save","version":1,"entries":[]})");
    // A data directory that is a file: the store can only keep values in memory.
    const std::filesystem::path notADirectory = _data.Write("not-a-directory", "");
    // The override still names _data, which can be opened, and the backup is valid, so the
    // expected failure can only come from this failed Open.
    ASSERT_FALSE(PreferenceStore::Open(notADirectory));
    const Result r = Run({"import", backup.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot be opened"), std::string::npos) << r.err;
}

TEST_F(SaveCommandTest, WrongArgumentsPrintTheUsage) {
    // The first element spells out its type because the loop deduces the list's element type from
    // it; the bare braces after it cannot supply one. The cases are no command, an extra argument,
    // a missing file name and an unknown command.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"export", "x"}, {"import"}, {"wipe"}}) {
        const Result r = Run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
}

// Every file of the folder with its content, to see that a command changed nothing.
std::map<std::string, std::string> FolderContent(const std::filesystem::path& dir) {
    std::map<std::string, std::string> content;
    std::error_code ec;
    // With the error code overload, a path that is missing or is not a folder gives an empty range
    // instead of an exception, so such paths yield an empty map.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::ifstream in(e.path(), std::ios::binary);
        content[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return content;
}

TEST_F(SaveCommandTest, ExportReadsTheStoreWithoutChangingIt) {
    StandardSaveData::SavePoint(11);
    // Closed so that the export has to open the store from disk, and so that the snapshot is not
    // taken from a store in use.
    PreferenceStore::Close();
    const auto before = FolderContent(_data.Path());
    const Result r = Run({"export"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"decoded\": 11"), std::string::npos) << r.out;
    // Names are compared along with contents, so a helper file left beside the store would fail
    // this too.
    EXPECT_EQ(FolderContent(_data.Path()), before);
}

TEST_F(SaveCommandTest, ExportRefusesWhatIsNotAStoreAndChangesNothing) {
    PreferenceStore::Close();
    testing_support::TempDirectory other;
    const std::filesystem::path damaged = other.Path() / "damaged";
    std::filesystem::create_directories(damaged);
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the export runs.
    std::ofstream(damaged / PreferenceStore::FileName, std::ios::binary) << std::string(4096, 'x');
    const std::filesystem::path file = other.Write("a-file", "");
    struct Case {
        std::filesystem::path dir;
        std::string message;
    };
    const std::vector<Case> cases = {
        {damaged,
         "the saved data file " + (damaged / PreferenceStore::FileName).string() + " is damaged"},
        {other.Path() / "never-used", "no saved data in " + (other.Path() / "never-used").string()},
        {file, "no saved data in " + file.string()},
    };
    for (const Case& c : cases) {
        const auto before = FolderContent(c.dir);
        // Points the command at the case's path; the fixture's TearDown clears the override.
        engine::UserPaths::SetDataDirectoryOverride(c.dir);
        const Result r = Run({"export"});
        EXPECT_EQ(r.status, 1) << c.dir;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(FolderContent(c.dir), before) << c.dir;
    }
    // FolderContent gives the same empty map for a missing folder and an empty one, so only this
    // shows that the export did not create it.
    EXPECT_FALSE(std::filesystem::exists(other.Path() / "never-used"));
}

// A store this user may read but not write (the folder and the file are read-only) is exported
// as it is. Root may write anywhere, so the export then runs in a child as an unprivileged user.
TEST_F(SaveCommandTest, ExportReadsAStoreItCannotWrite) {
    StandardSaveData::SavePoint(12);
    PreferenceStore::Close();
    // 0555 keeps the search bits, so the file inside can still be reached, while no file can be
    // created next to it.
    std::filesystem::permissions(_data.Path(), std::filesystem::perms(0555));
    std::filesystem::permissions(_data.Path() / PreferenceStore::FileName,
                                 std::filesystem::perms(0444));
    const auto before = FolderContent(_data.Path());
    // Failures recorded in the forked child do not reach the parent's test result, so the child
    // sends its status and output through a pipe for the parent to check.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // The group goes first: once the user id is dropped, the process may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        const Result r = Run({"export"});
        const std::string report = std::to_string(r.status) + "\n" + r.out + r.err;
        const bool written =
            write(pipeFds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        // _exit skips destructors and exit handlers, so the child neither removes the parent's
        // temporary folders nor carries on with the test run. Codes 3 and 4 tell a failed drop of
        // rights from a failed write.
        _exit(written ? 0 : 4);
    }
    // The parent must close its own write end, or the read loop below would not see the end of the
    // data.
    close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    // Drained before waitpid: a report larger than the pipe's buffer would block the child in
    // write while the parent waited for it to exit.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Restored before the next ASSERT, which may leave the test, because the temporary folder can
    // only be emptied while it is writable.
    std::filesystem::permissions(_data.Path(), std::filesystem::perms(0700));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(report.starts_with("0\n")) << report;
    EXPECT_NE(report.find("\"decoded\": 12"), std::string::npos) << report;
    EXPECT_EQ(FolderContent(_data.Path()), before);
}

}  // namespace
}  // namespace game
