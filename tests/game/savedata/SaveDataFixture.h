/*
 * Gives each save-data test an open store in its own temporary folder and puts the process-wide
 * log, path and asset settings back afterwards. TearDown closes the store while the folder still
 * exists, since members are destroyed later.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UserPaths.h"
#include "game/masterdata/MasterDataManager.h"
#include "support/TempDirectory.h"

namespace game {

// A fresh preference store per test, and master data from a skin table the test gives.
class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::UserPaths::SetDataDirectoryOverride(_data.Path());
        ASSERT_TRUE(engine::PreferenceStore::Open(_data.Path()));
    }
    void TearDown() override {
        engine::PreferenceStore::Close();
        engine::UserPaths::SetDataDirectoryOverride({});
        engine::Resources::SetRoot(SLINGCLIMB_SOURCE_ASSETS_DIR);
        engine::Log::SetStderrEnabled(true);
    }
    // May be called repeatedly in one test; Initialize must come last, because it reads the table
    // from the new root.
    void UseSkinTable(const std::string& csv) {
        _assets.Write("Csv/CharacterSkin.csv", csv);
        ASSERT_TRUE(engine::Resources::SetRoot(_assets.Path()));
        MasterDataManager::Initialize();
    }

    testing_support::TempDirectory _data;
    testing_support::TempDirectory _assets;
};

}  // namespace game
