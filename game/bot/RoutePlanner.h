#pragma once

#include <string>
#include <vector>

#include "game/bot/AimedShot.h"
#include "game/bot/ClimbSimulator.h"

namespace game {

// What a stand's jumps lead to.
struct StandSurvey {
    ClimbStand stand;
    std::vector<ShotResult> results;  // one per shot of the grid, in grid order
    // The shot the bot takes from here (index into the grid), -1 when none leads on, and the
    // shots towards the same next stand, most robust first (chosenShot is the first).
    int chosenShot = -1;
    std::vector<int> rankedShots;
    int successes = 0;  // shots that bring the climber closer to the goal
};

struct StagePlan {
    bool clearable = false;
    std::vector<StandSurvey> stands;  // start first, then the points
    // The easiest route (fewest expected aimed shots): stand indices from the start to the last
    // one before the goal.
    std::vector<int> route;
    double expectedShots = 0.0;  // along the easiest route, if each shot were a random one
    int stuckStand = -1;         // when not clearable: a reachable stand that leads nowhere new
    // The route's jumps by kind.
    int catches = 0;
    int landings = 0;
    int bumps = 0;
};

// Surveys every stand of the stage and finds the easiest route to the goal, with
// the shot the bot should take from each stand: one whose neighbours in the grid reach the same
// place, so that a climber standing a little off the planned spot still gets there.
StagePlan PlanStage(const ClimbSimulator& simulator, const ShotGrid& grid);

}  // namespace game
