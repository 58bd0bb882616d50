#pragma once

#include <memory>
#include <vector>

#include "engine/core/Vector.h"
#include "game/ingame/StageData.h"

namespace engine {
class Engine;
}

namespace game {

// Where the climber stands before a jump: the stage's start, or the top of a stage point.
struct ClimbStand {
    int pointIndex = -1;  // -1: the start
    engine::Vector2 position;
    bool facingRight = false;
    float cameraY = 4.8f;  // the camera's height when the jump begins
};

enum class ShotOutcome { Landed, Caught, Rested, Missed, Cleared, Unsettled };

// What one jump became.
struct ShotResult {
    ShotOutcome outcome = ShotOutcome::Unsettled;
    int pointIndex = -1;       // the point landed on or caught (Landed, Caught, Cleared)
    engine::Vector2 position;  // where the climber came to rest
    bool bumped = false;       // it hit a wall on the way
    bool caught = false;       // it caught a hold and climbed
    int frames = 0;
};

// Plays single jumps of a stage with the game's own climber, stage, physics and contacts, at the
// game's fixed 1/60 s frames, in a private engine (so it cannot run inside a running game): every
// jump gets a freshly built world.
class ClimbSimulator {
public:
    explicit ClimbSimulator(StageData stage);
    ~ClimbSimulator();
    ClimbSimulator(const ClimbSimulator&) = delete;
    ClimbSimulator& operator=(const ClimbSimulator&) = delete;

    const StageData& Stage() const { return _stage; }
    // The stands: the start, then every point's climbed position.
    std::vector<ClimbStand> Stands() const;
    // One jump with this impulse from the stand.
    ShotResult Simulate(const ClimbStand& from, engine::Vector2 force) const;

private:
    // Destroys everything the last jump built.
    void ClearWorld() const;

    StageData _stage;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace game
