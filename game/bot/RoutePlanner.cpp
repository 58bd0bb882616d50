/*
 * Simulates the shots of the grid from each stand that can be reached from the start, then works
 * backwards from the goal to find the cheapest way on from each. The stages build on each other:
 * the survey fills `results`, the results give the counts in `reach`, those give `cost` and
 * `next`, and only then can shots be ranked and the route followed. Results stay in grid order
 * throughout, with shot a * speedCount + v standing for angle a and strength v.
 */
#include "game/bot/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace game {

namespace {

// The stand a result puts the climber on (-2: none, the jump led nowhere new; goal: -3).
int TargetStand(const ShotResult& r, int fromStand) {
    switch (r.outcome) {
        case ShotOutcome::Cleared:
            return -3;
        case ShotOutcome::Landed:
        case ShotOutcome::Caught: {
            const int stand = r.pointIndex + 1;  // stands: 0 is the start, then the points
            // Landing on the stand the jump began from is no progress, so it counts like a miss.
            // Point 0 is stand 1, and so on.
            return stand == fromStand ? -2 : stand;
        }
        default:
            return -2;
    }
}

}  // namespace

StagePlan PlanStage(const ClimbSimulator& simulator, const ShotGrid& grid) {
    StagePlan plan;
    const std::vector<AimedShot> shots = grid.Shots();
    const std::vector<ClimbStand> stands = simulator.Stands();
    plan.stands.resize(stands.size());
    const int speedCount = grid.SpeedCount();
    // Needs the same number of strengths for each angle: 200 shots with 10 strengths make 20
    // angles.
    const int angleCount = static_cast<int>(shots.size()) / speedCount;

    // Breadth first from the start: only reachable stands are surveyed.
    std::vector<int> distance(stands.size(), -1);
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
            // Each shot is simulated, even after one has reached the goal, because later steps
            // need one result per shot at its grid index.
            survey.results.push_back(simulator.Simulate(survey.stand, shot.Force()));
            const int target = TargetStand(survey.results.back(), s);
            if (target == -2) {
                continue;
            }
            if (target == -3) {
                // Keeps the first stand found with a clearing shot; later on it only tells whether
                // the goal was reached at all.
                if (lastBeforeGoal < 0) {
                    lastBeforeGoal = s;
                }
            } else if (distance[static_cast<std::size_t>(target)] < 0) {
                distance[static_cast<std::size_t>(target)] =
                    distance[static_cast<std::size_t>(s)] + 1;
                queue.push_back(target);
            }
        }
    }

    // The expected number of aimed shots from each stand to the goal: a step from s to t costs
    // (shots tried) / (shots from s that reach t); relaxed backwards until nothing improves.
    const double never = 1e18;
    const std::size_t n = plan.stands.size();
    // reach[s][t]: shots from s ending on stand t (index n: the goal).
    std::vector<std::vector<int>> reach(n, std::vector<int>(n + 1, 0));
    for (std::size_t s = 0; s < n; ++s) {
        for (const ShotResult& r : plan.stands[s].results) {
            const int t = TargetStand(r, static_cast<int>(s));
            if (t == -3) {
                ++reach[s][n];
            } else if (t >= 0) {
                ++reach[s][static_cast<std::size_t>(t)];
            }
        }
    }
    std::vector<double> cost(n, never);
    std::vector<int> next(n, -2);
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t s = 0; s < n; ++s) {
            for (std::size_t t = 0; t <= n; ++t) {
                if (reach[s][t] == 0 || t == s) {
                    continue;
                }
                // A shot that works one time in k takes k tries on average. If 50 of 200 shots
                // reach t, the step costs 4, and with 10 still to go from t the way costs 14.
                const double rest = t == n ? 0.0 : cost[t];
                const double via = rest + static_cast<double>(shots.size()) / reach[s][t];
                // The small margin keeps rounding from counting as progress and the loop from
                // running on. Each step costs at least 1, so `next` leads to a stand of clearly
                // lower cost and cannot go round in a circle.
                if (via < cost[s] - 1e-9) {
                    cost[s] = via;
                    next[s] = t == n ? -3 : static_cast<int>(t);
                    changed = true;
                }
            }
        }
    }
    std::vector<int> toGoal(n, 1 << 20);  // jumps along the easiest route
    for (std::size_t s = 0; s < n; ++s) {
        int steps = 0;
        for (int at = static_cast<int>(s); at >= 0 && steps <= static_cast<int>(n);
             at = next[static_cast<std::size_t>(at)]) {
            ++steps;
            if (next[static_cast<std::size_t>(at)] == -3) {
                toGoal[s] = steps;
                break;
            }
        }
    }
    // Stays at the huge starting value when the start has no way to the goal, so it means
    // something only for a clearable stage.
    plan.expectedShots = cost[0];

    // A shot succeeds when it brings the climber closer to the goal.
    for (std::size_t s = 0; s < n; ++s) {
        for (const ShotResult& r : plan.stands[s].results) {
            const int t = TargetStand(r, static_cast<int>(s));
            // Any stand of lower cost counts, not just the one in `next`.
            if (t == -3 || (t >= 0 && cost[static_cast<std::size_t>(t)] < cost[s])) {
                ++plan.stands[s].successes;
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
            return TargetStand(survey.results[static_cast<std::size_t>(a * speedCount + v)],
                               static_cast<int>(s));
        };
        std::vector<std::pair<int, int>> ranked;  // (agreement, shot)
        for (int a = 0; a < angleCount; ++a) {
            for (int v = 0; v < speedCount; ++v) {
                const int t = targetOf(a, v);
                // This test must come before the comparison with next[s]: at a stand with no way
                // on, `next` is -2 too, and its dead shots would all match.
                if (t == -2) {
                    continue;
                }
                if (t != next[s]) {
                    continue;  // not the easiest way on
                }
                // The shot counts itself, so the agreement runs from 1 to 9. Neighbours outside
                // the grid add nothing: a shot in a corner gets 4 at most, one on an edge 6, which
                // favours shots from the middle.
                int agree = 0;
                for (int da = -1; da <= 1; ++da) {
                    for (int dv = -1; dv <= 1; ++dv) {
                        const int na = a + da;
                        const int nv = v + dv;
                        if (na >= 0 && na < angleCount && nv >= 0 && nv < speedCount &&
                            targetOf(na, nv) == t) {
                            ++agree;
                        }
                    }
                }
                ranked.emplace_back(agree, a * speedCount + v);
            }
        }
        // Stable, so shots with equal agreement stay in grid order and the same results give the
        // same choice each time.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& x, const auto& y) { return x.first > y.first; });
        for (const auto& [agree, shot] : ranked) {
            survey.rankedShots.push_back(shot);
        }
        if (!ranked.empty()) {
            survey.chosenShot = ranked.front().second;
        }
    }

    plan.clearable = lastBeforeGoal >= 0 && cost[0] < never;
    if (plan.clearable) {
        // Follows the chosen shots from stand to stand. Each leads to the stand in `next`, whose
        // cost is lower, so the walk ends; the goal gives -3, which becomes -1 and stops the loop.
        for (int s = 0; s >= 0;) {
            plan.route.push_back(s);
            const StandSurvey& survey = plan.stands[static_cast<std::size_t>(s)];
            const ShotResult& r = survey.results[static_cast<std::size_t>(survey.chosenShot)];
            // Each jump is either a catch or a landing, judged by the flag so that the clearing
            // jump is counted too. Bumps are counted on top: a jump that bumps and then catches
            // adds to both.
            plan.catches += r.caught ? 1 : 0;
            plan.landings += r.caught ? 0 : 1;
            plan.bumps += r.bumped ? 1 : 0;
            const int t = TargetStand(r, s);
            s = t >= 0 ? t : -1;
        }
    } else {
        for (std::size_t s = 0; s < plan.stands.size(); ++s) {
            if (distance[s] >= 0 && cost[s] >= never) {
                plan.stuckStand = static_cast<int>(s);
                break;
            }
        }
    }
    return plan;
}

}  // namespace game
