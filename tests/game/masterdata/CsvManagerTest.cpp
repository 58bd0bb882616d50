/*
 * Tests how CSV text becomes rows of string cells and how single cells become values. Most cases
 * are tables of input and expected result, run through a small helper for in-memory text. The two
 * file tests build a temporary folder and make it, or a folder inside it, the resource root before
 * any load, since both the resource loader and the data folder loader look there. Log output to
 * stderr is switched off around cases that log on purpose and on again afterwards, because that
 * switch outlives a single test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/text/Errors.h"
#include "game/masterdata/CsvManager.h"
#include "game/masterdata/ExtractStringArray.h"
#include "game/masterdata/StringExtensions.h"
#include "support/TempDirectory.h"

namespace game {
namespace {

// Wraps the text in an asset built in memory, so that the parsing cases need neither a file nor a
// resource root.
CsvRows Rows(std::string_view text) {
    return CsvManager::LoadFromTextAsset(engine::TextAsset{"t", std::string(text)});
}

TEST(CsvManager, CutsRowsAndCellsWithoutQuotingOrTrimming) {
    const std::vector<std::pair<std::string_view, CsvRows>> cases = {
        {"Id,Price\n1,0\n2,100\n", {{"Id", "Price"}, {"1", "0"}, {"2", "100"}}},
        {"Id,Price\n1,0\n2,100", {{"Id", "Price"}, {"1", "0"}, {"2", "100"}}},
        {"a,b\n\nc", {{"a", "b"}, {""}, {"c"}}},
        {"a,\"b,c\"", {{"a", "\"b", "c\""}}},
        {" a , b ", {{" a ", " b "}}},
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a\rb\r\rc", {{"a"}, {"b"}, {""}, {"c"}}},
        {"a,,b,", {{"a", "", "b", ""}}},
        {"\n", {{""}}},
        {"", {}},
        {"x\n\n", {{"x"}, {""}}},
    };
    // A line end closes a row and does not open another, so "x\n\n" gives {"x"} and {""}, while an
    // empty text gives no row at all. A blank line is a row with one empty cell, not an empty row.
    // "\r\n" counts as one line end and a lone "\r" as one too, which is why "a\rb\r\rc" has a
    // blank third row.
    for (const auto& [text, rows] : cases) {
        EXPECT_EQ(Rows(text), rows) << text;
    }
}

TEST(CsvManager, CreatesOneLineFromDefaultTexts) {
    EXPECT_EQ(CsvManager::CreateCsv({1, std::string("x"), 2.5f}), "1,x,2.5");
    // An empty value still takes its place at the front, which leaves the leading comma; only
    // commas at the end are dropped.
    EXPECT_EQ(CsvManager::CreateCsv({std::monostate{}, true, std::int64_t{-5}, 0.1}),
              ",True,-5,0.1");
    // Trailing empty values are lost, as every trailing comma is removed.
    EXPECT_EQ(CsvManager::CreateCsv({1, std::string(), std::monostate{}}), "1");
    EXPECT_EQ(CsvManager::CreateCsv({}), "");
}

TEST(CsvManager, LoadsFromResourcesAndTheDataFolder) {
    const testing_support::TempDirectory assets;
    // The three leading bytes are the UTF-8 byte order mark. It must not end up in the first cell,
    // or a header lookup for "h1" would fail.
    assets.Write("Csv/Table.csv", "\xEF\xBB\xBFh1,h2\n1,2\n");
    assets.Write("Plain.csv", "\xEF\xBB\xBFk\n");
    engine::Log::SetStderrEnabled(false);
    ASSERT_TRUE(engine::Resources::SetRoot(assets.Path()));
    // The resource name is given in lower case and without its extension, yet it finds
    // Csv/Table.csv.
    EXPECT_EQ(CsvManager::LoadFromResources("csv/table"), (CsvRows{{"h1", "h2"}, {"1", "2"}}));
    EXPECT_FALSE(CsvManager::LoadFromResources("Csv/Missing").has_value());
    EXPECT_EQ(CsvManager::LoadFromDataFolder("Plain"), (CsvRows{{"k"}}));
    EXPECT_THROW(CsvManager::LoadFromDataFolder("Missing"), engine::FileNotFoundError);
    // Writing a file below "Folder.csv" makes that name a directory, so the path exists but cannot
    // be read as a table.
    assets.Write("Folder.csv/inside.txt", "a folder where the file should be");
    EXPECT_THROW(CsvManager::LoadFromDataFolder("Folder"), engine::FileNotFoundError);
    engine::Log::SetStderrEnabled(true);
}

TEST(CsvManager, RefusesNamesThatLeaveTheDataFolder) {
    const testing_support::TempDirectory root;
    root.Write("data/plain.csv", "inside\n");
    root.Write("data/abs.csv", "abs inside\n");
    root.Write("data/a/keep.txt", "");
    root.Write("x.csv", "outside\n");
    root.Write("abs.csv", "outside\n");
    // The link leads from data/up back to the root, so "up/x" names the existing x.csv outside the
    // folder without containing "..". The writes above come first because the data folder has to
    // exist before a link can be made in it.
    std::filesystem::create_directory_symlink(root.Path(), root.Path() / "data" / "up");
    ASSERT_TRUE(engine::Resources::SetRoot(root.Path() / "data"));
    // The name is joined as text, so a leading "/" stays inside the folder.
    const std::pair<std::string_view, std::optional<CsvRows>> cases[] = {
        {"plain", CsvRows{{"inside"}}},
        {"a/../plain", CsvRows{{"inside"}}},
        {"/abs", CsvRows{{"abs inside"}}},
        {"../x", std::nullopt},
        {"a/../../x", std::nullopt},
        {"up/x", std::nullopt},  // through a link that points out of the folder
        {std::string_view("plain\0/../../x", 15), std::nullopt},
    };
    engine::Log::SetStderrEnabled(false);
    // Both x.csv and abs.csv exist outside the folder, so a name that got out would load "outside"
    // instead of failing for a missing file. The last name is given with a length because a view
    // made from the bare literal would end at the embedded null and read as "plain".
    for (const auto& [name, rows] : cases) {
        std::vector<std::string> errors;
        engine::ScopedLogListener listener(
            [&](std::string_view text, std::string_view, engine::LogType type) {
                if (type == engine::LogType::Error) {
                    errors.emplace_back(text);
                }
            });
        if (rows) {
            EXPECT_EQ(CsvManager::LoadFromDataFolder(name), *rows) << name;
            EXPECT_TRUE(errors.empty()) << name;
        } else {
            EXPECT_THROW(CsvManager::LoadFromDataFolder(name), engine::FileNotFoundError) << name;
            // The exact message separates a refused name from a file that was merely not found, as
            // both raise the same error type.
            EXPECT_EQ(errors,
                      std::vector<std::string>{std::string(name) + " is outside the data folder"})
                << name;
        }
    }
    engine::Log::SetStderrEnabled(true);
}

TEST(ExtractStringArray, HandsOutCellsInOrderAndFailsPastTheEnd) {
    ExtractStringArray row({"a", "b"});
    EXPECT_EQ(row.CurrentElement(), "a");
    EXPECT_EQ(row.CurrentElement(), "b");
    EXPECT_THROW(row.CurrentElement(), engine::IndexOutOfRangeError);
    // The failed third read does not move the index on.
    EXPECT_EQ(row.Index(), 2);
}

TEST(StringExtensions, ParsesVectorsAndLogsTheWrongPartCount) {
    EXPECT_EQ(StringExtensions::ToVector2("(1.5, -2)"), engine::Vector2(1.5f, -2.0f));
    EXPECT_EQ(StringExtensions::ToVector3("((1,2,3))"), engine::Vector3(1, 2, 3));
    EXPECT_EQ(StringExtensions::ToVector2("3,4"), engine::Vector2(3, 4));
    int failures = 0;
    {
        engine::Log::SetStderrEnabled(false);
        engine::ScopedLogListener listener(
            [&](std::string_view text, std::string_view, engine::LogType type) {
                failures += text == "conversion failed" && type == engine::LogType::Error;
            });
        EXPECT_EQ(StringExtensions::ToVector2("(1,2,3)"), engine::Vector2());
        EXPECT_EQ(StringExtensions::ToVector3("(1,2)"), engine::Vector3());
        EXPECT_EQ(StringExtensions::ToVector2(""), engine::Vector2());
        engine::Log::SetStderrEnabled(true);
    }
    // One failure for each of the three inputs with the wrong number of parts, the empty text
    // included. Those return a zero vector, whereas a part that is not a number raises an error.
    EXPECT_EQ(failures, 3);
    EXPECT_THROW(StringExtensions::ToVector2("(a, 1)"), engine::FormatError);
    EXPECT_EQ(StringExtensions::ToSplitCommaValues(" a,,b "),
              (std::vector<std::string>{" a", "", "b "}));
}

}  // namespace
}  // namespace game
