/*
 * Turns a finished plan into the short list of shots the bot needs, and carries that list to and
 * from JSON. MakeRouteBook picks the shots, WriteRouteBook and ParseRouteBook are each other's
 * counterpart, and Nearest finds the entry for a position while playing. The parser checks types,
 * ranges and list lengths before it accepts a value, and gives back either a whole book or none.
 */
#include "game/bot/RouteBook.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::json;

// Shared by MakeRouteBook, which stops at this many, and ParseRouteBook, which refuses more. The
// parser's error text spells the number out and has to change with it.
constexpr std::size_t MaxShotsPerStand = 6;
constexpr std::size_t MaxStands = 2000;

// Checks the double before narrowing it, so a number too large for a float is refused and not
// converted. Both limits are allowed values, and `out` is untouched on failure.
bool ReadFloat(const Json& json, float min, float max, float& out) {
    if (!json.is_number()) {
        return false;
    }
    const double value = json.get<double>();
    if (!std::isfinite(value) || value < min || value > max) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// The order is angle, then strength. A bad strength can leave the angle already written, so a
// caller must drop the shot on failure.
bool ReadShot(const Json& json, AimedShot& shot) {
    return json.is_array() && json.size() == 2 && ReadFloat(json[0], -360.0f, 360.0f, shot.angle) &&
           ReadFloat(json[1], 0.0f, 10.0f, shot.speed);
}

}  // namespace

// Stands without shots are passed over, so the result is also nullptr when no stand has any. The
// pointer refers into `stands` and is good only until that list changes.
const RouteBook::Stand* RouteBook::Nearest(engine::Vector2 position) const {
    const Stand* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Stand& stand : stands) {
        const float d = (stand.position - position).SqrMagnitude();
        if (!stand.shots.empty() && d < bestDistance) {
            bestDistance = d;
            best = &stand;
        }
    }
    return best;
}

RouteBook MakeRouteBook(const StagePlan& plan, const ShotGrid& grid) {
    // The plan stores shots as indices into the grid, so this must be the grid the plan was made
    // with.
    const std::vector<AimedShot> shots = grid.Shots();
    RouteBook book;
    for (const StandSurvey& survey : plan.stands) {
        // No results means the stand cannot be reached from the start. A reached stand with no way
        // on is still listed, with no shots.
        if (survey.results.empty()) {
            continue;
        }
        RouteBook::Stand stand{survey.stand.pointIndex, survey.stand.position, {}};
        for (int index : survey.rankedShots) {
            if (stand.shots.size() == MaxShotsPerStand) {
                break;
            }
            stand.shots.push_back(shots[static_cast<std::size_t>(index)]);
        }
        book.stands.push_back(std::move(stand));
    }
    // The miss: the shot whose grid neighbours miss too (so a climber standing a little off the
    // planned spot misses as well), from as high a stand as possible.
    const int speedCount = grid.SpeedCount();
    int bestScore = -1;
    for (const StandSurvey& survey : plan.stands) {
        // Indices before the first or after the last shot count as not missed, so the offsets
        // below need no checks of their own.
        const auto missed = [&](int i) {
            return i >= 0 && static_cast<std::size_t>(i) < survey.results.size() &&
                   survey.results[static_cast<std::size_t>(i)].outcome == ShotOutcome::Missed;
        };
        for (int i = 0; i < static_cast<int>(survey.results.size()); ++i) {
            if (!missed(i)) {
                continue;
            }
            int agree = 0;
            // Shots lie angle by angle, speedCount to an angle, so a step of speedCount changes
            // the angle and a step of 1 the strength. With 5 strengths the offsets are -6, -5, -4,
            // -1, 1, 4, 5 and 6.
            for (int d : {-speedCount - 1, -speedCount, -speedCount + 1, -1, 1, speedCount - 1,
                          speedCount, speedCount + 1}) {
                agree += missed(i + d) ? 1 : 0;
            }
            // Agreement outweighs height for stands below 100: 8 agreeing neighbours at height
            // 12.5 score 8125, 7 at height 50 score 7500. On a tie the earlier shot stays.
            const int score = agree * 1000 + static_cast<int>(survey.stand.position.y * 10.0f);
            if (score > bestScore) {
                bestScore = score;
                book.missPoint = survey.stand.pointIndex;
                book.missShot = shots[static_cast<std::size_t>(i)];
            }
        }
    }
    return book;
}

std::string WriteRouteBook(const RouteBook& book) {
    Json stands = Json::array();
    for (const RouteBook::Stand& stand : book.stands) {
        Json shots = Json::array();
        for (const AimedShot& shot : stand.shots) {
            // Two numbers in braces become a JSON array such as [45.0, 7.5], while the pairs below
            // that begin with a string become the members of an object.
            shots.push_back({shot.angle, shot.speed});
        }
        stands.push_back({{"point", stand.point},
                          {"x", stand.position.x},
                          {"y", stand.position.y},
                          {"shots", shots}});
    }
    Json root{{"stands", stands}};
    // -2 means that no miss is known. The entry is then left out, and the parser keeps -2 when it
    // finds none, so the book survives the round trip.
    if (book.missPoint != -2) {
        root["miss"] = {{"point", book.missPoint},
                        {"shot", {book.missShot.angle, book.missShot.speed}}};
    }
    return root.dump(1) + "\n";
}

std::optional<RouteBook> ParseRouteBook(std::string_view text, std::string& error) {
    // The last argument turns exceptions off; broken text comes back as a discarded value.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const auto stands = root.find("stands");
    if (stands == root.end() || !stands->is_array() || stands->size() > MaxStands) {
        error = "stands: must be a list";
        return std::nullopt;
    }
    RouteBook book;
    for (std::size_t i = 0; i < stands->size(); ++i) {
        const Json& item = (*stands)[i];
        const std::string where = "stands[" + std::to_string(i) + "]";
        RouteBook::Stand stand;
        float point = 0.0f;
        // Each `contains` has to stand before its lookup: on a const object, operator[] with a
        // missing key is undefined. The short-circuit keeps that order.
        if (!item.is_object() || !item.contains("point") ||
            !ReadFloat(item["point"], -1.0f, 1e6f, point) || !item.contains("x") ||
            !ReadFloat(item["x"], -1e4f, 1e4f, stand.position.x) || !item.contains("y") ||
            !ReadFloat(item["y"], -1e4f, 1e4f, stand.position.y) || !item.contains("shots") ||
            !item["shots"].is_array() || item["shots"].size() > MaxShotsPerStand) {
            error = where + ": needs point, x, y and up to 6 shots";
            return std::nullopt;
        }
        // Read as a float like the coordinates, then cut to a whole number. Floats hold whole
        // numbers exactly well past the limit of 1e6, so no index is altered.
        stand.point = static_cast<int>(point);
        for (const Json& shot : item["shots"]) {
            AimedShot aimed;
            if (!ReadShot(shot, aimed)) {
                error = where + ".shots: each is [angle, strength]";
                return std::nullopt;
            }
            stand.shots.push_back(aimed);
        }
        book.stands.push_back(std::move(stand));
    }
    // The miss is optional, but one that is present and malformed fails the whole book.
    if (const auto miss = root.find("miss"); miss != root.end()) {
        float point = 0.0f;
        if (!miss->is_object() || !miss->contains("point") ||
            !ReadFloat((*miss)["point"], -1.0f, 1e6f, point) || !miss->contains("shot") ||
            !ReadShot((*miss)["shot"], book.missShot)) {
            error = "miss: needs point and shot";
            return std::nullopt;
        }
        book.missPoint = static_cast<int>(point);
    }
    return book;
}

}  // namespace game
