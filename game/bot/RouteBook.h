#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"
#include "game/bot/RoutePlanner.h"

namespace game {

// The shots the autoplay bot takes on a stage, worked out by the stage checker and kept beside
// the stage ("Stage/Stage_001.route.json"), since the simulation cannot run inside the game.
struct RouteBook {
    struct Stand {
        int point = -1;  // -1: the start
        engine::Vector2 position;
        std::vector<AimedShot> shots;  // best first; later ones when an attempt went astray
    };
    std::vector<Stand> stands;
    // A jump that falls out of the view, for exercising the miss (point -2: none known).
    int missPoint = -2;
    AimedShot missShot;

    // The stand nearest a position (nullptr when the book is empty).
    const Stand* Nearest(engine::Vector2 position) const;
};

// The book of a plan: for every stand, its shots towards the next stand of the easiest route.
RouteBook MakeRouteBook(const StagePlan& plan, const ShotGrid& grid);
std::string WriteRouteBook(const RouteBook& book);
// Reads a book; on failure returns nothing and says what is wrong in `error`.
std::optional<RouteBook> ParseRouteBook(std::string_view text, std::string& error);

}  // namespace game
