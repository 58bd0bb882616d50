/*
 * Tests the loading of CSV tables into typed records, from finding the class for a file to the
 * error texts for a bad table. Each test writes its tables to a temporary folder through the
 * fixture, makes that folder the resource root and initialises the manager; the records are then
 * asked for by class. A table's class is found by its file name plus "MasterData", so
 * Csv/Plain.csv needs a class registered as "PlainMasterData". The registry, the resource root and
 * the log switch are shared by the whole process, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/text/Errors.h"
#include "game/masterdata/CharacterSkinMasterData.h"
#include "game/masterdata/MasterDataError.h"
#include "game/masterdata/MasterDataManager.h"
#include "game/masterdata/MasterDataRegistry.h"
#include "support/TempDirectory.h"

namespace game {
namespace {

// A record class with no table, and a registered class that is not a master record.
class UnusedMasterData : public MasterDataBase {
protected:
    // Reads no cell, which is enough because the tests give this class either a table without rows
    // or no table.
    void SetData() override {}
};
struct Plain {};

class MasterDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        // Both names must be registered before a load, as a table whose class is not found stops
        // it.
        MasterDataRegistry::Register<UnusedMasterData>("UnusedMasterData");
        MasterDataRegistry::Register<Plain>("PlainMasterData");
    }
    void TearDown() override {
        MasterDataRegistry::Unregister("UnusedMasterData");
        MasterDataRegistry::Unregister("PlainMasterData");
        // Later tests in the same process expect the real assets, not this test's temporary
        // folder.
        engine::Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR);
        engine::Log::SetStderrEnabled(true);
    }
    // Loads master data from a folder holding only `files` (path below assets -> content).
    void Load(const std::vector<std::pair<std::string, std::string>>& files) {
        // A second load in the same test starts from a new folder, so no table from the earlier
        // one can leak into it. The member keeps the folder object alive after this function
        // returns.
        _assets = std::make_unique<testing_support::TempDirectory>();
        for (const auto& [path, content] : files) {
            _assets->Write(path, content);
        }
        ASSERT_TRUE(engine::Resources::SetRoot(_assets->Path()));
        MasterDataManager::Initialize();
    }
    // The error text of loading a skin table with this content.
    std::string SkinTableError(const std::string& content) {
        // Catches only the master data error; any other exception leaves the helper and fails the
        // test.
        try {
            Load({{"Csv/CharacterSkin.csv", content}});
        } catch (const MasterDataError& e) {
            return e.what();
        }
        return "no error";
    }

    std::unique_ptr<testing_support::TempDirectory> _assets;
};

TEST_F(MasterDataManagerTest, MakesOneRecordPerDataRowInRowOrder) {
    // The ids are deliberately out of order, to show that records follow the rows and are not
    // sorted by id. The third cell of the last row has no field to go to and is ignored.
    Load({{"Csv/CharacterSkin.csv", "Id,Price\n3,0\n1,50\n5,300,extra\n"}});
    const auto skins = MasterDataManager::GetData<CharacterSkinMasterData>();
    ASSERT_EQ(skins.size(), 3u);
    EXPECT_EQ(skins[0]->Id(), 3);
    EXPECT_EQ(skins[1]->Price(), 50);
    EXPECT_EQ(skins[2]->Id(), 5);
    EXPECT_EQ(skins[2]->Price(), 300);
    const auto again = MasterDataManager::GetData<CharacterSkinMasterData>();
    EXPECT_NE(&skins, &again);
    EXPECT_EQ(skins, again);  // the same record objects in a new list
}

// The smallest valid skin table. The game refuses to load without one, so tests about other tables
// have to supply it too.
constexpr const char* kSkins = "Id,Price\n1,0\n";

TEST_F(MasterDataManagerTest, AHeaderOnlyTableIsEmpty) {
    // A table the game can run without: any header, no rows.
    Load({{"Csv/Unused.csv", "anything at all\n"}, {"Csv/CharacterSkin.csv", kSkins}});
    // An empty list, not an error: the table exists, which sets this case apart from a class that
    // has no table at all.
    EXPECT_TRUE(MasterDataManager::GetData<UnusedMasterData>().empty());
}

TEST_F(MasterDataManagerTest, TheSkinTableMustExistNameItsColumnsAndHoldARow) {
    const std::pair<std::vector<std::pair<std::string, std::string>>, std::string> cases[] = {
        {{},
         "Csv/CharacterSkin.csv: the file is missing (the CharacterSkinMasterData records are "
         "read from it)"},
        {{{"Csv/CharacterSkin.csv", "Id,Cost\n1,0\n"}},
         "Csv/CharacterSkin.csv: the header has no column Price (column 2 is \"Cost\"; expected "
         "Id,Price)"},
        {{{"Csv/CharacterSkin.csv", "Id\n1\n"}},
         "Csv/CharacterSkin.csv: the header has no column Price (the header has only 1 column; "
         "expected Id,Price)"},
        {{{"Csv/CharacterSkin.csv", "Price,Id\n1,0\n"}},
         "Csv/CharacterSkin.csv: the header has no column Id (column 1 is \"Price\"; expected "
         "Id,Price)"},
        {{{"Csv/CharacterSkin.csv", ""}},
         "Csv/CharacterSkin.csv: the file is empty; its first line must be the header Id,Price"},
        {{{"Csv/CharacterSkin.csv", "Id,Price\r\n"}},
         "Csv/CharacterSkin.csv: the table has no data rows; the game needs at least one"},
    };
    // Columns are checked by position, not just by presence: "Price,Id" holds both names and is
    // still refused at column 1. A table that is empty, one that has only a header and one that is
    // missing each get their own message.
    for (const auto& [files, message] : cases) {
        SCOPED_TRACE(message);
        try {
            Load(files);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const MasterDataError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // Extra columns after the record's are fine.
    Load({{"Csv/CharacterSkin.csv", "Id,Price,Note\n4,10,x\n"}});
    EXPECT_EQ(MasterDataManager::GetData<CharacterSkinMasterData>().size(), 1u);
}

TEST_F(MasterDataManagerTest, BadCellsNameTheFileRowAndCell) {
    const std::pair<std::string, std::string> cases[] = {
        {"Id,Price\n1,0\n2,5\nabc,1\n",
         "Csv/CharacterSkin.csv: row 4, cell 1: \"abc\" is not an integer"},
        {"Id,Price\n1,0\n\n2,5\n", "Csv/CharacterSkin.csv: row 3, cell 1: \"\" is not an integer"},
        {"Id,Price\n7\n", "Csv/CharacterSkin.csv: row 2, cell 2: the row has only 1 cell"},
        {"Id,Price\n1, 2x\n", "Csv/CharacterSkin.csv: row 2, cell 2: \" 2x\" is not an integer"},
        {"Id,Price\n1,99999999999\n",
         "Csv/CharacterSkin.csv: row 2, cell 2: \"99999999999\" is out of range for a 32-bit "
         "integer"},
    };
    // Rows and cells are counted from 1 and the header is row 1, so "abc" after the header and two
    // good rows is in row 4. A blank line counts as a row with one empty cell, which is why the
    // second case fails at row 3, cell 1. The last case has only digits but exceeds 2147483647, so
    // it gets the range message instead of the one for text that is no integer.
    for (const auto& [content, message] : cases) {
        EXPECT_EQ(SkinTableError(content), message);
    }
    // White space and a sign are fine.
    EXPECT_EQ(SkinTableError("Id,Price\n +4 ,-0\r\n"), "no error");
}

TEST_F(MasterDataManagerTest, TablesWithoutAClassOrWithTheSameClassStopTheLoad) {
    // No class is registered for "Unknown". The valid skin table beside it makes sure that a
    // missing skin table is not what raises the error.
    EXPECT_THROW(Load({{"Csv/Unknown.csv", "h\n1\n"}, {"Csv/CharacterSkin.csv", kSkins}}),
                 MasterDataError);
    try {
        // The folder plays no part in choosing the class, so two files named CharacterSkin.csv
        // claim the same one.
        Load({{"Csv/CharacterSkin.csv", kSkins}, {"Csv/More/CharacterSkin.csv", kSkins}});
        FAIL();
    } catch (const MasterDataError& e) {
        EXPECT_NE(std::string(e.what()).find("CharacterSkinMasterData"), std::string::npos);
    }
}

TEST_F(MasterDataManagerTest, AClassThatIsNotMasterDataIsLoggedPerRow) {
    std::vector<std::string> errors;
    engine::ScopedLogListener listener([&](std::string_view text, std::string_view,
                                           engine::LogType) { errors.emplace_back(text); });
    Load({{"Csv/Plain.csv", "h\n1\n2\n"}, {"Csv/CharacterSkin.csv", kSkins}});
    // Two data rows give two messages, and the load goes on to its end instead of throwing. The
    // listener takes every log type, so this also shows that nothing else was logged.
    EXPECT_EQ(errors, (std::vector<std::string>{"PlainMasterData is not MasterData",
                                                "PlainMasterData is not MasterData"}));
}

TEST_F(MasterDataManagerTest, AClassWithoutATableIsAKeyNotFoundError) {
    Load({{"Csv/CharacterSkin.csv", kSkins}});
    // The class is registered, but that alone gives it no list; only a table does.
    EXPECT_THROW(MasterDataManager::GetData<UnusedMasterData>(), engine::KeyNotFoundError);
}

TEST_F(MasterDataManagerTest, ThePackagedSkinTableIsAffordable) {
    // Uses the real assets instead of a temporary folder, so an edit to the shipped table is
    // checked here.
    ASSERT_TRUE(engine::Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR));
    MasterDataManager::Initialize();
    const auto skins = MasterDataManager::GetData<CharacterSkinMasterData>();
    ASSERT_GE(skins.size(), 8u);
    std::set<int> ids;
    int free = 0;
    // Starts far above any accepted price, so a table without a single priced skin fails the upper
    // limit below.
    int cheapest = 1 << 30;
    for (const auto& s : skins) {
        ids.insert(s->Id());
        if (s->Price() == 0) {
            ++free;
        } else {
            cheapest = std::min(cheapest, s->Price());
        }
    }
    // The set drops duplicates, so the sizes match only when every id is unique.
    EXPECT_EQ(ids.size(), skins.size());
    EXPECT_GE(free, 2);
    // A clear banks about 15 to 25 points: the first priced skin takes two or three clears.
    EXPECT_GE(cheapest, 30);
    // 75 is three clears at 25 points, and 30 above is two clears at 15.
    EXPECT_LE(cheapest, 75);
}

}  // namespace
}  // namespace game
