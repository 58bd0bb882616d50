/*
 * Turns the JSON text of a stage into a StageData, or into one error message that says where the
 * problem is. ParseStageData goes through the keys in a fixed order and uses Reader to check type
 * and range before a field is written. The first problem ends the parse with an empty result, so a
 * caller gets a stage that passed the checks or none. Optional keys that are absent leave the
 * defaults of the structs standing.
 */
#include "game/ingame/StageData.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::json;

// Bounds that no real stage comes near; they keep a damaged file from building a huge world.
constexpr float MaxCoordinate = 1000.0f;
constexpr std::size_t MaxItems = 2000;

// Holds the checks the parse shares. They return true for a good value or an allowed absent one
// and false once a problem is stored, so calls can be chained and stop at the first failure.
class Reader {
public:
    explicit Reader(std::string& error) : _error(error) {}

    // Returns false in both cases, so a check can report and fail in one return statement. A
    // message already stored is kept.
    bool Fail(const std::string& where, const std::string& problem) {
        if (_error.empty()) {
            _error = where + ": " + problem;
        }
        return false;
    }

    // Leaves out untouched unless the value is good. An absent optional key counts as success,
    // which keeps the default the caller put there.
    bool Number(const Json& object, const char* key, const std::string& where, float& out,
                bool required, float min, float max) {
        const auto it = object.find(key);
        if (it == object.end()) {
            return !required || Fail(where + key, "missing");
        }
        if (!it->is_number()) {
            return Fail(where + key, "must be a number");
        }
        const double value = it->get<double>();
        // The range is tested on the double, before narrowing: 1e300 is refused here rather than
        // cast to a float that cannot hold it.
        if (!std::isfinite(value) || value < min || value > max) {
            return Fail(where + key, "out of range");
        }
        out = static_cast<float>(value);
        return true;
    }

    // The order of the two words decides what the flag means: points pass "left" first, the start
    // passes "right" first. An absent key leaves the flag at its default.
    bool Side(const Json& object, const char* key, const std::string& where, const char* first,
              const char* second, bool& isFirst) {
        const auto it = object.find(key);
        if (it == object.end()) {
            return true;
        }
        if (it->is_string() && it->get<std::string>() == first) {
            isFirst = true;
            return true;
        }
        if (it->is_string() && it->get<std::string>() == second) {
            isFirst = false;
            return true;
        }
        return Fail(where + key, std::string("must be \"") + first + "\" or \"" + second + "\"");
    }

    bool Rect(const Json& item, const std::string& where, StageRect& rect) {
        if (!item.is_object()) {
            return Fail(where, "must be an object");
        }
        // The lower bound of 0.01 on w and h keeps sizes above zero, which AddTiles in
        // StageTemplate.cpp needs because it divides by the shorter side.
        return Number(item, "x", where + ".", rect.x, true, -MaxCoordinate, MaxCoordinate) &&
               Number(item, "y", where + ".", rect.y, true, -MaxCoordinate, MaxCoordinate) &&
               Number(item, "w", where + ".", rect.w, true, 0.01f, MaxCoordinate) &&
               Number(item, "h", where + ".", rect.h, true, 0.01f, MaxCoordinate);
    }

    bool Rects(const Json& root, const char* key, std::vector<StageRect>& out) {
        const auto it = root.find(key);
        if (it == root.end()) {
            return true;
        }
        // The count is checked before the resize, so an oversized list allocates no rectangles. A
        // bad width in the third solid is reported as "solids[2].w".
        if (!it->is_array() || it->size() > MaxItems) {
            return Fail(key, "must be a list of at most 2000 rectangles");
        }
        out.resize(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (!Rect((*it)[i], std::string(key) + "[" + std::to_string(i) + "]", out[i])) {
                return false;
            }
        }
        return true;
    }

    bool Point(const Json& item, const std::string& where, StagePointData& point) {
        if (!item.is_object()) {
            return Fail(where, "must be an object");
        }
        const std::string prefix = where + ".";
        if (!Number(item, "x", prefix, point.x, true, -MaxCoordinate, MaxCoordinate) ||
            !Number(item, "y", prefix, point.y, true, -MaxCoordinate, MaxCoordinate) ||
            !Number(item, "w", prefix, point.w, false, 0.2f, 20.0f) ||
            !Side(item, "side", prefix, "left", "right", point.left)) {
            return false;
        }
        if (const auto goal = item.find("goal"); goal != item.end()) {
            if (!goal->is_boolean()) {
                return Fail(prefix + "goal", "must be true or false");
            }
            point.goal = goal->get<bool>();
        }
        return true;
    }

private:
    std::string& _error;
};

}  // namespace

// The accepted name becomes part of a resource folder path in ThemeArt, so a new theme needs its
// own folder of pictures as well as an entry here.
bool IsStageTheme(std::string_view theme) {
    return theme == "rock" || theme == "brick" || theme == "ice";
}

std::optional<StageData> ParseStageData(std::string_view text, std::string& error) {
    // Fail writes only into an empty string; text left from an earlier call would hide the new
    // message.
    error.clear();
    Reader reader(error);
    // With exceptions switched off, bad JSON comes back as a discarded value.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        reader.Fail("file", "not valid JSON");
        return std::nullopt;
    }
    if (!root.is_object()) {
        reader.Fail("file", "must hold one JSON object");
        return std::nullopt;
    }

    StageData stage;
    if (const auto name = root.find("name"); name != root.end() && name->is_string()) {
        stage.name = name->get<std::string>();
    }
    const auto theme = root.find("theme");
    if (theme == root.end() || !theme->is_string() || !IsStageTheme(theme->get<std::string>())) {
        reader.Fail("theme", "must be \"rock\", \"brick\" or \"ice\"");
        return std::nullopt;
    }
    stage.theme = theme->get<std::string>();
    if (!reader.Number(root, "height", "", stage.height, true, 1.0f, MaxCoordinate)) {
        return std::nullopt;
    }

    const auto start = root.find("start");
    if (start == root.end() || !start->is_object()) {
        reader.Fail("start", "missing");
        return std::nullopt;
    }
    if (!reader.Number(*start, "x", "start.", stage.startX, true, -MaxCoordinate, MaxCoordinate) ||
        !reader.Number(*start, "y", "start.", stage.startY, true, -MaxCoordinate, MaxCoordinate) ||
        !reader.Side(*start, "facing", "start.", "right", "left", stage.startFacingRight)) {
        return std::nullopt;
    }

    if (!reader.Rects(root, "solids", stage.solids) ||
        !reader.Rects(root, "safeAreas", stage.safeAreas)) {
        return std::nullopt;
    }

    const auto points = root.find("points");
    if (points == root.end() || !points->is_array() || points->empty() ||
        points->size() > MaxItems) {
        reader.Fail("points", "must be a list of 1 to 2000 stage points");
        return std::nullopt;
    }
    stage.points.resize(points->size());
    bool hasGoal = false;
    for (std::size_t i = 0; i < points->size(); ++i) {
        if (!reader.Point((*points)[i], "points[" + std::to_string(i) + "]", stage.points[i])) {
            return std::nullopt;
        }
        hasGoal = hasGoal || stage.points[i].goal;
    }
    // Reaching a goal point is what clears a stage, so at least one is required; several are
    // accepted.
    if (!hasGoal) {
        reader.Fail("points", "no point is the goal");
        return std::nullopt;
    }
    return stage;
}

}  // namespace game
