#include "game/bot/CheckStagesCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/bot/RoutePlanner.h"

namespace game {

namespace {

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

int Percent(int part, std::size_t whole) {
    return whole == 0 ? 0 : static_cast<int>(std::lround(100.0 * part / static_cast<double>(whole)));
}

std::vector<std::filesystem::path> PackagedStages() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::Resources::Root() / "Stage", ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.starts_with("Stage_") && name.ends_with(".json")) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Checks one stage; false when it cannot be cleared.
bool CheckStage(const std::string& label, StageData data, std::ostream& out) {
    const ClimbSimulator simulator(std::move(data));
    const StagePlan plan = PlanStage(simulator, ShotGrid{});
    const std::size_t shots = ShotGrid{}.Shots().size();
    if (!plan.clearable) {
        out << label << ": NOT clearable: nothing leads on from "
            << StandName(plan, std::max(0, plan.stuckStand)) << "\n";
        return false;
    }
    const int jumps = static_cast<int>(plan.route.size());
    out << label << " (" << simulator.Stage().name << ", " << simulator.Stage().theme
        << "): clearable in " << jumps << " jumps: " << plan.landings << " landings, "
        << plan.catches << " catches, " << plan.bumps << " bumps\n";
    int shareSum = 0;
    for (int stand : plan.route) {
        const StandSurvey& survey = plan.stands[static_cast<std::size_t>(stand)];
        const int share = Percent(survey.successes, shots);
        shareSum += share;
        out << "  from " << StandName(plan, stand) << ": " << share
            << "% of aimed shots reach another point\n";
    }
    out << "  difficulty: " << (100 - shareSum / std::max(1, jumps))
        << " (100 minus the average share along the route)\n";
    return true;
}

}  // namespace

int RunCheckStages(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    std::vector<std::filesystem::path> paths(files.begin(), files.end());
    if (paths.empty()) {
        paths = PackagedStages();
    }
    if (paths.empty()) {
        err << "check-stages: no stage files found\n";
        return 2;
    }
    const bool stderrWas = engine::Log::StderrEnabled();
    int result = 0;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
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
        const bool clearable = CheckStage(path.stem().string(), std::move(*data), out);
        engine::Log::SetStderrEnabled(stderrWas);
        if (!clearable) {
            result = 1;
        }
    }
    return result;
}

}  // namespace game
