/*
 * Defines the process-wide values and registers, during static initialisation, a callback that
 * resets them.
 */
#include "game/savedata/GamePlayingData.h"

#include "engine/core/ProcessState.h"

namespace game {

float GamePlayingData::MusicSelectScrollPositionY = 0.0f;
std::int32_t GamePlayingData::InGamePlayCount = 0;

namespace {

// Repeats the defaults above; keep the two in step.
[[maybe_unused]] const bool kResetRegistered = engine::RegisterProcessStateReset([] {
    GamePlayingData::MusicSelectScrollPositionY = 0.0f;
    GamePlayingData::InGamePlayCount = 0;
});

}  // namespace

}  // namespace game
