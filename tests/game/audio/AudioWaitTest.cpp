#include <filesystem>
#include <functional>

#include "AudioManagerFixture.h"

namespace audio_test {
namespace {

using ClipPtr = game::AudioManager::ClipPtr;

// Runs `start` as a routine on the manager and counts the frames until it has ended (0: it ended
// inside the starting call; -1: not within `limit` frames).
int FramesUntilEnded(game::AudioManager& manager, engine::Routine routine,
                     const std::function<void()>& frame, int limit = 240) {
    engine::RoutineHandle handle = manager.StartRoutine(std::move(routine));
    for (int frames = 0; frames <= limit; ++frames) {
        if (!handle.IsRunning()) {
            return frames;
        }
        frame();
    }
    return -1;
}

TEST_F(AudioManagerTest, WaitRoutinesEndWhenTheirConditionHolds) {
    auto& manager = MakeManager();
    const auto frame = [this] { Frame(); };
    testing_support::WriteSilentWav(_root.Path() / "Late" / "Late.wav", 0.2);
    testing_support::WriteSilentWav(_root.Path() / "Late" / "Gone.wav", 0.2);
    const auto late = engine::AudioClip::FromFile(_root.Path() / "Late" / "Late.wav", "Late");
    const auto gone = engine::AudioClip::FromFile(_root.Path() / "Late" / "Gone.wav", "Gone");
    std::filesystem::remove(_root.Path() / "Late" / "Gone.wav");  // its load will fail

    EXPECT_EQ(FramesUntilEnded(manager, manager.WaitAllClipLoaded({}), frame), 0);
    EXPECT_EQ(FramesUntilEnded(manager, manager.WaitBgmFinish(), frame), 0);
    EXPECT_EQ(FramesUntilEnded(manager, manager.WaitAllClipLoaded(manager.SeClips()), frame), 1)
        << "the packaged clips' data is asked for at start and ready the frame after";

    manager.AddSeClip(late);
    EXPECT_EQ(FramesUntilEnded(manager, manager.WaitClipLoaded(late), frame), 1);

    // A clip whose data cannot be had ends the waits too instead of holding them for good.
    manager.AddSeClip(gone);
    EXPECT_EQ(FramesUntilEnded(manager, manager.WaitAllClipLoaded({late, gone}), frame), 1);
    EXPECT_EQ(gone->GetLoadState(), engine::AudioClip::LoadState::Failed);
    EXPECT_EQ(FramesUntilEnded(manager, manager.WaitClipLoaded(gone), frame), 0);

    manager.PlayBgm("Music_B", false);  // 0.5 s
    const int frames = FramesUntilEnded(manager, manager.WaitBgmFinish(), frame);
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 32);
    manager.PlayBgm("Music_B", true);
    EXPECT_EQ(FramesUntilEnded(manager, manager.WaitBgmFinish(), frame, 120), -1);
}

}  // namespace
}  // namespace audio_test
