/*
 * Runs the real scenes from boot to the title, then calls the click handlers directly and checks
 * labels, marks, dialogs and saved data. A test seeds the store before RunToTitle, because the
 * title takes its first state from there. Later steps advance the engine with Frame wherever a
 * dialog, an animation or a scene change needs time. The lookup helpers dereference what they find
 * in the loaded scene, so they are valid only once the title is up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/frame/DialogManager.h"
#include "game/frame/SceneBuildIndex.h"
#include "game/frame/SceneTransitionManager.h"
#include "game/masterdata/CharacterSkinMasterData.h"
#include "game/savedata/CharacterSkinSaveData.h"
#include "game/savedata/SoundSaveData.h"
#include "game/savedata/StandardSaveData.h"
#include "game/scenes/GameScenes.h"
#include "game/title/CharacterSelectController.h"
#include "game/title/CharacterSkinNodeController.h"
#include "game/title/CharacterSpriteLoader.h"
#include "game/title/NoPointDialog.h"
#include "game/title/PurchaseDialog.h"
#include "game/title/SkinSelectViewController.h"
#include "game/title/SoundToggleController.h"
#include "game/title/StartViewController.h"
#include "game/title/ThumbnailController.h"
#include "game/title/TitleManager.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace game {
namespace {

using engine::FindObjectOfType;
using engine::SceneManager;

// The real scenes from the boot scene to the title, on saved data the test may seed first.
class TitleTest : public testing_support::EngineTest {
protected:
    // Opened in the constructor, so the store is ready before the test body seeds it.
    TitleTest() { engine::PreferenceStore::Open(_data.Path()); }
    ~TitleTest() override {
        // Scenes go first, so that objects being destroyed still find an open store; the store is
        // then closed before _data removes its folder.
        GetEngine().UnloadEverything();
        engine::PreferenceStore::Close();
    }

    void RunToTitle() {
        RegisterGameScenes();
        SceneManager::LoadSceneAsync(SceneBuildIndex::BootScene);
        // Stops as soon as the title is ready; 60 frames is the limit, so a stuck boot fails the
        // test instead of hanging it.
        for (int i = 0; i < 60 && !TitleReady(); ++i) {
            Frame();
        }
        ASSERT_TRUE(TitleReady());
        Frames(70);  // the fade-in
    }
    // The title must be the active scene and its transition finished. The order of the conditions
    // matters: the transition manager is asked only once the title scene is active.
    bool TitleReady() const {
        const engine::Scene* active = SceneManager::GetActiveScene();
        return active != nullptr && active->GetBuildIndex() == SceneBuildIndex::TitleScene &&
               !SceneTransitionManager::Instance()->IsLoading();
    }

    TitleManager& Title() { return *FindObjectOfType<TitleManager>(); }
    std::string PointLabel() { return Title()._pointText->GetText(); }
    std::vector<CharacterSkinNodeController*> Nodes() {
        std::vector<CharacterSkinNodeController*> nodes;
        for (const auto& ref :
             Title()._skinSelectViewController->_characterSelectController->Nodes()) {
            nodes.push_back(ref.Get());
        }
        return nodes;
    }
    // Finds the entry by skin id and not by its position in the list. An unknown id throws, which
    // fails the test with a message instead of a null dereference.
    CharacterSkinNodeController& Node(int skinId) {
        for (CharacterSkinNodeController* node : Nodes()) {
            if (node->CharacterSkinMasterData()->Id() == skinId) {
                return *node;
            }
        }
        throw std::runtime_error("no entry for skin " + std::to_string(skinId));
    }
    static bool Marked(const CharacterSkinNodeController& node) {
        return node._selectIconObject->GetActiveSelf();
    }
    // The price tag shows only on skins the player does not own, so the tests read it as "not
    // owned".
    static bool Tagged(const CharacterSkinNodeController& node) {
        return node._thumbnailController->_priceObject->GetActiveSelf();
    }
    static std::size_t OpenDialogs() { return DialogManager::Instance()->OpenDialogCount(); }

    testing_support::TempDirectory _data;
};

TEST_F(TitleTest, FirstLaunchShowsNothingEarnedStageOneAndTheFirstFreeSkin) {
    RunToTitle();
    EXPECT_EQ(PointLabel(), "0");
    EXPECT_EQ(Title()._startViewController->_stageNoText->GetText(), "STAGE 1");
    EXPECT_GT(Title()._stageRoot->GetChildCount(), 0u) << "the stage's scenery is behind";
    EXPECT_TRUE(Title()._startViewController->GetGameObject().GetActiveSelf());
    EXPECT_FALSE(Title()._skinSelectViewController->GetGameObject().GetActiveSelf());
    EXPECT_EQ(CharacterSkinSaveData::LoadSelectCharacterSkinId(), 1);

    // Price order, ties by id; free skins owned (no tag), one mark on the selection.
    std::vector<int> ids;
    for (CharacterSkinNodeController* node : Nodes()) {
        ids.push_back(node->CharacterSkinMasterData()->Id());
        // On a first launch only the free skins are owned, so having a price and having a tag are
        // the same thing here.
        EXPECT_EQ(Tagged(*node), node->CharacterSkinMasterData()->Price() != 0);
        EXPECT_EQ(Marked(*node), node->CharacterSkinMasterData()->Id() == 1);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(TitleTest, ChangeViewShowsExactlyOneView) {
    StandardSaveData::SaveStageId(5);
    RunToTitle();
    EXPECT_EQ(Title()._startViewController->_stageNoText->GetText(), "STAGE 5");
    // Goes to the skin view, back and there again, so that switching is tested in both directions.
    for (const TitleViewType view :
         {TitleViewType::Skin, TitleViewType::Start, TitleViewType::Skin}) {
        Title().ChangeView(view);
        EXPECT_EQ(Title()._startViewController->GetGameObject().GetActiveSelf(),
                  view == TitleViewType::Start);
        EXPECT_EQ(Title()._skinSelectViewController->GetGameObject().GetActiveSelf(),
                  view == TitleViewType::Skin);
    }
    Title()._skinSelectViewController->OnClickCloseButton();
    EXPECT_TRUE(Title()._startViewController->GetGameObject().GetActiveSelf());
}

TEST_F(TitleTest, BuyingWithExactlyThePriceLeavesNothingAndSelectsTheSkin) {
    // Skin 3 costs 50, so this is the boundary: the purchase is allowed and leaves 0.
    StandardSaveData::SavePoint(50);
    RunToTitle();
    Node(3).OnClickButton();
    auto* dialog = FindObjectOfType<PurchaseDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->_beforePointText->GetText(), "50");
    EXPECT_EQ(dialog->_afterPointText->GetText(), "0");
    EXPECT_TRUE(dialog->_thumbnailController->_priceObject->GetActiveSelf());

    dialog->OnClickYesButton();
    Frame();
    EXPECT_EQ(StandardSaveData::LoadPoint(), 0);
    EXPECT_EQ(PointLabel(), "0") << "the label follows at once";
    EXPECT_TRUE(CharacterSkinSaveData::LoadUserCharacterSkinIdList().Contains(3));
    EXPECT_EQ(CharacterSkinSaveData::LoadSelectCharacterSkinId(), 3);
    EXPECT_FALSE(Tagged(Node(3)));
    EXPECT_TRUE(Marked(Node(3)));
    EXPECT_FALSE(Marked(Node(1)));
    EXPECT_EQ(OpenDialogs(), 0u);

    // Owned now: a tap selects it again without a dialog.
    Node(1).OnClickButton();
    Node(3).OnClickButton();
    EXPECT_EQ(OpenDialogs(), 0u);
    EXPECT_EQ(CharacterSkinSaveData::LoadSelectCharacterSkinId(), 3);
}

// Declining or not affording a skin changes nothing: points, owned skins, selection, the list.
TEST_F(TitleTest, NoAndTooFewPointsChangeNothing) {
    StandardSaveData::SavePoint(49);
    RunToTitle();
    Node(3).OnClickButton();
    auto* noPoint = FindObjectOfType<NoPointDialog>();
    ASSERT_NE(noPoint, nullptr) << "one point short";
    EXPECT_EQ(FindObjectOfType<PurchaseDialog>(), nullptr);
    noPoint->OnClickOkButton();
    Frame();
    EXPECT_EQ(OpenDialogs(), 0u);

    // Written straight to the store with the title already open. Skin 4 is listed after skin 3 and
    // so costs at least 50; with the earlier 49 points its tap could not offer a purchase, so the
    // points must be read at the tap.
    StandardSaveData::SavePoint(80);
    Node(4).OnClickButton();
    auto* purchase = FindObjectOfType<PurchaseDialog>();
    ASSERT_NE(purchase, nullptr);
    purchase->OnClickNoButton();
    Frame();
    EXPECT_EQ(OpenDialogs(), 0u);

    EXPECT_EQ(StandardSaveData::LoadPoint(), 80);
    // Only the free skins 1 and 2 are owned, as at the first launch.
    EXPECT_EQ(CharacterSkinSaveData::LoadUserCharacterSkinIdList(), (engine::IntList{1, 2}));
    EXPECT_EQ(CharacterSkinSaveData::LoadSelectCharacterSkinId(), 1);
    EXPECT_TRUE(Tagged(Node(3)));
    EXPECT_TRUE(Tagged(Node(4)));
    EXPECT_TRUE(Marked(Node(1)));
}

// The preview breathes through the selected skin's idle frames, and a new selection brings its
// own frames from the first.
TEST_F(TitleTest, ThePreviewPlaysTheSelectedSkinsIdleFrames) {
    StandardSaveData::SavePoint(50);
    RunToTitle();
    Title().ChangeView(TitleViewType::Skin);
    const CharacterSelectController& list =
        *Title()._skinSelectViewController->_characterSelectController;
    // Runs 80 frames and notes for each which of the skin's idle sprites is on screen, by its
    // index, or -1 for a sprite that is not one of them.
    const auto shown = [&](int skinId) {
        std::vector<int> frames;
        const auto idle = CharacterSpriteLoader::LoadSpriteList(skinId, "idle", 1);
        for (int f = 0; f < 80; ++f) {  // more than one 1.2 s cycle
            Frame();
            const auto at =
                std::find(idle.begin(), idle.end(), list._playerSpriteRenderer->GetSprite());
            frames.push_back(at == idle.end() ? -1 : static_cast<int>(at - idle.begin()));
        }
        return frames;
    };
    const std::vector<int> first = shown(1);
    EXPECT_EQ(std::count(first.begin(), first.end(), -1), 0) << "only skin 1's frames";
    // All four idle frames must turn up within the cycle, so a preview stuck on one frame fails.
    for (int index = 0; index < 4; ++index) {
        EXPECT_NE(std::find(first.begin(), first.end(), index), first.end()) << "frame " << index;
    }
    Node(2).OnClickButton();
    // Checked before any Frame: the click itself must swap the sprite, so the old skin is not
    // shown for a moment longer.
    EXPECT_EQ(list._playerSpriteRenderer->GetSprite(),
              CharacterSpriteLoader::LoadSpriteList(2, "idle", 1).front());
    const std::vector<int> second = shown(2);
    EXPECT_EQ(std::count(second.begin(), second.end(), -1), 0) << "only skin 2's frames";
    // The first sample is taken one frame after the click, so 0 shows that the animation restarted
    // and did not carry on from the old skin's position.
    EXPECT_EQ(second.front(), 0);
}

// The sound switch mutes music and effects, shows it, and the next launch starts muted.
TEST_F(TitleTest, TheSoundToggleMutesEverythingAndTheChoiceIsKept) {
    // Saved before the launch, because the test starts from a mute restored at boot.
    SoundSaveData::SaveMute(true);
    RunToTitle();
    auto* toggle = FindObjectOfType<SoundToggleController>();
    ASSERT_NE(toggle, nullptr);
    AudioManager& audio = *AudioManager::Instance();
    EXPECT_TRUE(audio.IsMute()) << "restored from the last launch";
    EXPECT_EQ(toggle->_icon->GetSprite(), toggle->_soundOffSprite);
    EXPECT_FLOAT_EQ(audio._bgmAudioSource->GetVolume(), 0.0f);

    toggle->OnClickButton();
    EXPECT_FALSE(audio.IsMute());
    EXPECT_FALSE(SoundSaveData::LoadMute());
    EXPECT_EQ(toggle->_icon->GetSprite(), toggle->_soundOnSprite);
    EXPECT_GT(audio._bgmAudioSource->GetVolume(), 0.0f);

    toggle->OnClickButton();
    EXPECT_TRUE(SoundSaveData::LoadMute());
    // Played while muted, to check that starting an effect does not bring its source's volume back
    // up.
    audio.PlaySe("Se_Jump");
    for (const auto& source : audio.SeSources()) {
        EXPECT_FLOAT_EQ(source->GetVolume(), 0.0f);
    }
}

TEST_F(TitleTest, StartLoadsTheRunOnceAfterTheFade) {
    RunToTitle();
    Title()._startViewController->OnClickStartButton();
    // The second click comes while the first one's load is still under way. It must be turned away
    // with one "already loading" message and not start another load.
    Title()._startViewController->OnClickStartButton();
    // The scene changes only after the fade, so frames are run until it does, 120 at most.
    for (int i = 0;
         i < 120 && SceneManager::GetActiveScene()->GetBuildIndex() != SceneBuildIndex::InGameScene;
         ++i) {
        Frame();
    }
    EXPECT_EQ(SceneManager::GetActiveScene()->GetBuildIndex(), SceneBuildIndex::InGameScene);
    EXPECT_EQ(CountLog("already loading"), 1);
}

}  // namespace
}  // namespace game
