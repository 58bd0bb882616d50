/*
 * Drives the save notice through a working store, a failed one and a working one again. The notice
 * follows the store's state on a frame, so each Open is followed by Frame before the plate is
 * checked.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/savedata/SaveProblemNotice.h"
#include "game/scenes/FrameScenes.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace game {
namespace {

using engine::PreferenceStore;

class SaveProblemNoticeTest : public testing_support::EngineTest {
protected:
    // Closes the store before _data, a member, removes its folder.
    void TearDown() override { PreferenceStore::Close(); }

    testing_support::TempDirectory _data;
};

// The notice shows the store's reason while progress cannot be saved, and goes once it can.
TEST_F(SaveProblemNoticeTest, ShowsWhileProgressCannotBeSaved) {
    auto& root = engine::GameObject::Create("Kept");
    BuildSaveProblemNotice(root.GetTransform());
    SaveProblemNotice* notice = root.GetComponentInChildren<SaveProblemNotice>();
    ASSERT_NE(notice, nullptr);

    ASSERT_TRUE(PreferenceStore::Open(_data.Path()));
    Frame();
    EXPECT_FALSE(notice->_plate.Get()->GetActiveSelf());

    // A file in place of the folder makes Open fail, and this also replaces the working store
    // without a Close in between.
    ASSERT_FALSE(PreferenceStore::Open(_data.Write("not-a-folder", "")));
    Frame();
    EXPECT_TRUE(notice->_plate.Get()->GetActiveSelf());
    EXPECT_EQ(notice->_text.Get()->GetText(),
              "Progress can't be saved: the saved data file cannot be opened");

    ASSERT_TRUE(PreferenceStore::Open(_data.Path()));
    Frame();
    EXPECT_FALSE(notice->_plate.Get()->GetActiveSelf());
}

}  // namespace
}  // namespace game
