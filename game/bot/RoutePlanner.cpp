#include "game/bot/RoutePlanner.h"

#include <cmath>
#include <deque>

namespace game {

namespace {

constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;

// The stand a result puts the climber on (-2: none, the jump led nowhere new; goal: -3).
int TargetStand(const ShotResult& r, int fromStand) {
    switch (r.outcome) {
    case ShotOutcome::Cleared:
        return -3;
    case ShotOutcome::Landed:
    case ShotOutcome::Caught: {
        const int stand = r.pointIndex + 1;  // stands: 0 is the start, then the points
        return stand == fromStand ? -2 : stand;
    }
    default:
        return -2;
    }
}

}  // namespace

engine::Vector2 AimedShot::Force() const {
    return {std::cos(angle * DegreesToRadians) * speed, std::sin(angle * DegreesToRadians) * speed};
}

std::vector<AimedShot> ShotGrid::Shots() const {
    std::vector<AimedShot> shots;
    for (float a = minAngle; a <= maxAngle + 1e-3f; a += angleStep) {
        for (float s = 5.0f; s <= 10.0f + 1e-3f; s += speedStep) {
            shots.push_back({a, s});
        }
    }
    return shots;
}

StagePlan PlanStage(const ClimbSimulator& simulator, const ShotGrid& grid) {
    StagePlan plan;
    const std::vector<AimedShot> shots = grid.Shots();
    const std::vector<ClimbStand> stands = simulator.Stands();
    plan.stands.resize(stands.size());
    const int angleCount = static_cast<int>(std::lround((grid.maxAngle - grid.minAngle) / grid.angleStep)) + 1;
    const int speedCount = static_cast<int>(shots.size()) / angleCount;

    // Breadth first from the start: only reachable stands are surveyed.
    std::vector<int> distance(stands.size(), -1);
    std::vector<int> parent(stands.size(), -1);
    std::deque<int> queue{0};
    distance[0] = 0;
    int lastBeforeGoal = -1;
    while (!queue.empty()) {
        const int s = queue.front();
        queue.pop_front();
        StandSurvey& survey = plan.stands[static_cast<std::size_t>(s)];
        survey.stand = stands[static_cast<std::size_t>(s)];
        survey.results.reserve(shots.size());
        for (const AimedShot& shot : shots) {
            survey.results.push_back(simulator.Simulate(survey.stand, shot.Force()));
            const int target = TargetStand(survey.results.back(), s);
            if (target == -2) {
                continue;
            }
            ++survey.successes;
            if (target == -3) {
                if (lastBeforeGoal < 0) {
                    lastBeforeGoal = s;
                }
            } else if (distance[static_cast<std::size_t>(target)] < 0) {
                distance[static_cast<std::size_t>(target)] = distance[static_cast<std::size_t>(s)] + 1;
                parent[static_cast<std::size_t>(target)] = s;
                queue.push_back(target);
            }
        }
    }

    // Distance to the goal of each surveyed stand (backwards relaxation over the shot results).
    std::vector<int> toGoal(stands.size(), 1 << 20);
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t s = 0; s < plan.stands.size(); ++s) {
            for (const ShotResult& r : plan.stands[s].results) {
                const int t = TargetStand(r, static_cast<int>(s));
                const int via = t == -3 ? 1 : t >= 0 ? toGoal[static_cast<std::size_t>(t)] + 1 : 1 << 20;
                if (via < toGoal[s]) {
                    toGoal[s] = via;
                    changed = true;
                }
            }
        }
    }

    // From each stand: the shot to the stand nearest the goal whose grid neighbours agree most.
    for (std::size_t s = 0; s < plan.stands.size(); ++s) {
        StandSurvey& survey = plan.stands[s];
        if (survey.results.empty()) {
            continue;
        }
        auto targetOf = [&](int a, int v) {
            return TargetStand(survey.results[static_cast<std::size_t>(a * speedCount + v)], static_cast<int>(s));
        };
        int bestScore = -1;
        for (int a = 0; a < angleCount; ++a) {
            for (int v = 0; v < speedCount; ++v) {
                const int t = targetOf(a, v);
                if (t == -2) {
                    continue;
                }
                const int remaining = t == -3 ? 0 : toGoal[static_cast<std::size_t>(t)];
                if (remaining + 1 != toGoal[s]) {
                    continue;  // not on a shortest way on
                }
                int agree = 0;
                for (int da = -1; da <= 1; ++da) {
                    for (int dv = -1; dv <= 1; ++dv) {
                        const int na = a + da;
                        const int nv = v + dv;
                        if (na >= 0 && na < angleCount && nv >= 0 && nv < speedCount && targetOf(na, nv) == t) {
                            ++agree;
                        }
                    }
                }
                if (agree > bestScore) {
                    bestScore = agree;
                    survey.chosenShot = a * speedCount + v;
                }
            }
        }
    }

    plan.clearable = lastBeforeGoal >= 0 && toGoal[0] < (1 << 20);
    if (plan.clearable) {
        for (int s = 0; s >= 0;) {
            plan.route.push_back(s);
            const StandSurvey& survey = plan.stands[static_cast<std::size_t>(s)];
            const ShotResult& r = survey.results[static_cast<std::size_t>(survey.chosenShot)];
            plan.catches += r.caught ? 1 : 0;
            plan.landings += r.caught ? 0 : 1;
            plan.bumps += r.bumped ? 1 : 0;
            const int t = TargetStand(r, s);
            s = t >= 0 ? t : -1;
        }
    } else {
        for (std::size_t s = 0; s < plan.stands.size(); ++s) {
            if (distance[s] >= 0 && toGoal[s] >= (1 << 20)) {
                plan.stuckStand = static_cast<int>(s);
                break;
            }
        }
    }
    return plan;
}

}  // namespace game
