#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"

namespace game {

// The player's points, the current stage, the quit time and an offline duration, read from and
// written to the preference store on every access (nothing is cached).
class StandardSaveData {
public:
    static constexpr std::string_view KeyPoint = "point";
    static constexpr std::string_view KeyStageId = "stage_id";
    static constexpr std::string_view KeyQuitDateTime = "quit_date_time";
    static constexpr std::string_view KeyOfflineElapsedTime = "offline_elapsed_time";

    static void SavePoint(std::int32_t point);
    static std::int32_t LoadPoint();  // 0 when missing
    static void SaveStageId(std::int32_t stageId);
    static std::int32_t LoadStageId();  // 1 when missing
    static void SaveQuitDateTime(engine::DateTime dateTime);
    static engine::DateTime LoadQuitDateTime();
    static void SaveOfflineElapsedTime(engine::TimeSpan timeSpan);
    static engine::TimeSpan LoadOfflineElapsedTime();
    // Deletes the offline duration and the quit time.
    static void DeleteOfflineData();
    // The standard record needs no defaults beyond the read defaults.
    static void AddDefaultData() {}
};

}  // namespace game
