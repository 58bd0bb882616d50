#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A stage as its file describes it (docs/stages.md). World units, y up; y = 0 is the bottom of
// the first screen, x = 0 its centre.
struct StageRect {
    float x = 0.0f;  // centre
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

struct StagePointData {
    float x = 0.0f;  // centre of the ledge's top surface
    float y = 0.0f;
    float w = 1.0f;    // ledge width
    bool left = true;  // the ledge sticks out of the left wall (its open tip is on the right)
    bool goal = false;
};

struct StageData {
    std::string name;
    std::string theme;    // "rock", "brick" or "ice"
    float height = 9.6f;  // the stage's top, for the background
    float startX = 0.0f;
    float startY = 0.5f;
    bool startFacingRight = false;
    std::vector<StageRect> solids;     // walls and ledges, tagged "Stage"
    std::vector<StageRect> safeAreas;  // "SafePoint" areas
    std::vector<StagePointData> points;
};

// Reads a stage file. On failure returns nothing and says where the problem is in `error`
// ("points[2].w: must be a number above 0").
std::optional<StageData> ParseStageData(std::string_view text, std::string& error);

// The themes a stage may name.
bool IsStageTheme(std::string_view theme);

}  // namespace game
