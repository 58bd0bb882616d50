/*
 * Works out which stage files to check, plans each one with PlanStage and prints the easiest route
 * jump by jump. One shot grid, set up from the options, serves all the files of a run, and the
 * files are handled one after another. A file that cannot be read or parsed ends the run at once
 * with 2. A stage that cannot be cleared only turns the result to 1, so the stages after it are
 * still checked.
 */
#include "game/bot/CheckStagesCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/bot/RouteBook.h"
#include "game/bot/RoutePlanner.h"

namespace game {

namespace {

// `stand` is an index into plan.stands, where 0 is the start and the points follow, so stand 3 is
// printed as "point 2". Only surveyed stands have their position filled in.
std::string StandName(const StagePlan& plan, int stand) {
    if (stand == 0) {
        return "the start";
    }
    const ClimbStand& s = plan.stands[static_cast<std::size_t>(stand)].stand;
    char text[64];
    std::snprintf(text, sizeof text, "point %d (%.2f, %.2f)", s.pointIndex, s.position.x,
                  s.position.y);
    return text;
}

// Rounds to the nearest whole percent, halves upwards: 1 of 8 is 12.5 and gives 13. An empty whole
// gives 0 instead of a division by zero.
int Percent(int part, std::size_t whole) {
    return whole == 0 ? 0
                      : static_cast<int>(std::lround(100.0 * part / static_cast<double>(whole)));
}

std::vector<std::filesystem::path> PackagedStages() {
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception, and the caller then reports that there are no stages.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::Resources::Root() / "Stage", ec)) {
        // Route books lie beside their stages and also match "Stage_" and ".json", so they have to
        // be left out by their longer ending.
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("Stage_") && name.ends_with(".json") &&
            !name.ends_with(".route.json")) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the report in the same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads the two flags and not the outcome, so a jump that clears the stage is also named by how it
// ended.
const char* KindOf(const ShotResult& r) {
    if (r.caught) {
        return r.bumped ? "bump, then catch" : "catch";
    }
    return r.bumped ? "bump, then landing" : "landing";
}

// Checks one stage; false when it cannot be cleared.
bool CheckStage(const std::string& label, StageData data, const ShotGrid& grid, std::ostream& out,
                const std::filesystem::path* routeFile) {
    const ClimbSimulator simulator(std::move(data));
    // Built from the same grid that PlanStage gets, so chosenShot indexes both this list and the
    // survey's results.
    const std::vector<AimedShot> shots = grid.Shots();
    const StagePlan plan = PlanStage(simulator, grid);
    if (!plan.clearable) {
        out << label << ": NOT clearable: nothing leads on from "
            << StandName(plan, std::max(0, plan.stuckStand)) << "\n";
        return false;
    }
    const int jumps = static_cast<int>(plan.route.size());
    out << label << " (" << simulator.Stage().name << ", " << simulator.Stage().theme
        << "): clearable in " << jumps << " jumps: " << plan.landings << " landings, "
        << plan.catches << " catches, " << plan.bumps << " bumps\n";
    // The difficulty: the aimed shots a player needs along the easiest route, if each shot were a
    // random one of the grid.
    const double expected = plan.expectedShots;
    for (int stand : plan.route) {
        const StandSurvey& survey = plan.stands[static_cast<std::size_t>(stand)];
        // A stand on the route has a shot that reaches its next stand, so chosenShot is not -1
        // here.
        const AimedShot& shot = shots[static_cast<std::size_t>(survey.chosenShot)];
        const ShotResult& result = survey.results[static_cast<std::size_t>(survey.chosenShot)];
        // Counts the shots to any stand closer to the goal, not just those to the next stand of
        // this route.
        const int share = Percent(survey.successes, shots.size());
        char line[160];
        std::snprintf(
            line, sizeof line,
            "  from %s: %s at %.0f degrees, strength %.1f (%d%% of aimed shots lead on)\n",
            StandName(plan, stand).c_str(), KindOf(result), shot.angle, shot.speed, share);
        out << line;
    }
    // Reached for clearable stages only, so a failed check leaves an existing route file as it
    // was. The temporary stream closes at the end of its statement, which completes the file
    // before the message is printed.
    if (routeFile != nullptr) {
        std::ofstream(*routeFile, std::ios::binary | std::ios::trunc)
            << WriteRouteBook(MakeRouteBook(plan, grid));
        out << "  route written to " << routeFile->string() << "\n";
    }
    char figure[96];
    std::snprintf(figure, sizeof figure, "  difficulty: %.1f aimed shots expected to clear\n",
                  expected);
    out << figure;
    return true;
}

}  // namespace

int RunCheckStages(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
    std::vector<std::filesystem::path> paths;
    bool writeRoutes = false;
    ShotGrid grid;
    for (const std::string& argument : arguments) {
        if (argument == "--write-routes") {
            writeRoutes = true;
        } else if (argument == "--quick") {
            // Every 8 degrees and every whole strength: a quarter of the shots, for quick checks.
            grid.angleStep = 8.0f;
            grid.speedStep = 1.0f;
        } else {
            // Whatever is not one of the two options is taken as a path.
            paths.emplace_back(argument);
        }
    }
    if (paths.empty()) {
        paths = PackagedStages();
    }
    if (paths.empty()) {
        err << "check-stages: no stage files found\n";
        return 2;
    }
    // Remembered so that each stage can put the setting back after its check, before the next
    // file's errors are handled.
    const bool stderrWas = engine::Log::StderrEnabled();
    int result = 0;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Copying through rdbuf leaves the state of `in` alone, so this tests whether the file
        // opened. An empty file passes and is left to the parser.
        if (!in) {
            err << "check-stages: " << path.string() << ": cannot be read\n";
            return 2;
        }
        std::string error;
        std::optional<StageData> data = ParseStageData(text.str(), error);
        if (!data) {
            err << "check-stages: " << path.string() << ": " << error << "\n";
            return 2;
        }
        // The simulated runs log what a real run would (a missing sound, say); keep it quiet.
        engine::Log::SetStderrEnabled(false);
        std::filesystem::path routeFile = path;
        // Only the last extension is replaced: Stage_001.json becomes Stage_001.route.json.
        routeFile.replace_extension(".route.json");
        const bool clearable = CheckStage(path.stem().string(), std::move(*data), grid, out,
                                          writeRoutes ? &routeFile : nullptr);
        engine::Log::SetStderrEnabled(stderrWas);
        if (!clearable) {
            result = 1;
        }
    }
    return result;
}

}  // namespace game
