/*
 * Checks resource lookup against a folder of test data, and the seeded random generator. The
 * fixture points the static resource root at the test data, and the tests then load by path, by
 * folder or through a registered loader. One test builds its own temporary tree and compares the
 * file index with std::filesystem. The root is shared by the whole process, so it has to be put
 * back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

using engine::Resources;
using engine::TextAsset;

class ResourcesTest : public testing_support::EngineTest {
protected:
    ResourcesTest() { Resources::SetRoot(std::string(SLINGCLIMB_TEST_DATA_DIR) + "/resources"); }
    // Also undoes the roots that single tests set for themselves, such as the temporary directory
    // or the missing one.
    ~ResourcesTest() override { Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR); }
};

TEST_F(ResourcesTest, PathsMatchWithoutRegardToCase) {
    for (const char* path :
         {"Stage/Stage_001", "stage/stage_001", "STAGE/STAGE_001", "/Stage/Stage_001"}) {
        SCOPED_TRACE(path);
        auto text = Resources::Load<TextAsset>(path);
        ASSERT_NE(text, nullptr);
        // The name keeps the spelling on disk, whichever of the four spellings was asked for.
        EXPECT_EQ(text->name, "Stage_001");
        EXPECT_EQ(text->text, "hello") << "the byte-order mark is removed";
    }
    EXPECT_EQ(Resources::Load<TextAsset>("Stage/Stage_002"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Stage/Stage_001.txt"), nullptr)
        << "paths have no extension";
}

TEST_F(ResourcesTest, LoadAllOfAFolderInPathOrder) {
    auto all = Resources::LoadAll<TextAsset>("csv");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, "Another");
    EXPECT_EQ(all[1]->name, "CharacterSkin");
    // Comparing pointers, not contents, shows that both calls gave the same object, even though
    // the folder was spelled "csv" before.
    EXPECT_EQ(Resources::Load<TextAsset>("Csv/CharacterSkin"), all[1]) << "loaded once, cached";
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Nothing").empty());
}

struct Blob {
    std::size_t size;
};

TEST_F(ResourcesTest, TypedLoadersChooseByExtension) {
    // Indexed extensions are in lower case, as the file name test below expects, so ".CSV" can
    // match only if case is ignored at registration.
    Resources::RegisterLoader<Blob>({".CSV"}, [](const engine::ResourceFile& f) {
        return std::make_shared<Blob>(
            Blob{static_cast<std::size_t>(std::filesystem::file_size(f.path))});
    });
    EXPECT_NE(Resources::Load<Blob>("Csv/Another"), nullptr);
    EXPECT_EQ(Resources::Load<Blob>("Stage/Stage_001"), nullptr) << ".txt is not this loader's";
}

// Each file's relative path, name and extension read as std::filesystem reads them, whether the
// root is given with a trailing separator or not.
TEST_F(ResourcesTest, FileNamesAndExtensionsAreReadAsTheFileSystemLibraryReadsThem) {
    testing_support::TempDirectory dir;
    // Edge cases for splitting names: "Mixed.Case.PNG" gives the stem "Mixed.Case" and extension
    // ".png", ".hidden" is all stem with no extension, and "trailing." has the extension ".".
    const std::vector<std::string> files = {
        "Sub/Deep/Mixed.Case.PNG", "Sub/.hidden", "noext", "trailing.",
        "Sub/.dotted.Json",        "plain.txt"};
    for (const std::string& file : files) {
        dir.Write(file, "x");
    }
    for (const std::string& root : {dir.Path().string(), dir.Path().string() + "/"}) {
        SCOPED_TRACE(root);
        ASSERT_TRUE(Resources::SetRoot(root));
        const auto found = Resources::FilesIn("");
        // The equal count and the search below work together: one catches files left out, the
        // other catches paths that were never written.
        ASSERT_EQ(found.size(), files.size());
        for (const engine::ResourceFile* file : found) {
            SCOPED_TRACE(file->relative);
            EXPECT_NE(std::find(files.begin(), files.end(), file->relative), files.end());
            const std::filesystem::path path(file->relative);
            EXPECT_EQ(file->name, path.stem().string());
            std::string extension = path.extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            EXPECT_EQ(file->extension, extension);
            EXPECT_EQ(file->path, dir.Path() / file->relative);
        }
    }
}

TEST_F(ResourcesTest, MissingRootIsReported) {
    EXPECT_FALSE(Resources::SetRoot("/nonexistent/assets"));
    EXPECT_EQ(Logs().size(), 1u);
}

TEST(RandomTest, RangeIsHalfOpenAndSeedable) {
    engine::Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        // The upper bound is left out, so these draws can be 0, 1 or 2.
        const int v = engine::Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        first.push_back(v);
    }
    // The same seed must replay the 200 draws in the same order.
    engine::Random::InitState(7);
    for (int v : first) {
        EXPECT_EQ(engine::Random::Range(0, 3), v);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

}  // namespace
