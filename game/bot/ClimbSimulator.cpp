/*
 * Plays a jump by building the stage, camera, climber and manager afresh in a private engine and
 * running frames until the jump is decided. Stands lists the places to jump from, and Simulate
 * takes one of them with an impulse and reports how the jump ended. Both are const, yet both tear
 * down and rebuild the one world of the engine, so their calls must not overlap and nothing found
 * in the world outlives the next call.
 */
#include "game/bot/ClimbSimulator.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/ingame/ClimberShape.h"
#include "game/ingame/FollowCamera.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/PlayerController.h"
#include "game/ingame/StagePointContorller.h"
#include "game/ingame/StageTemplate.h"
#include "game/scenes/InGameScene.h"

namespace game {

namespace {

// A jump that has not settled after this long never will (the climber slides or bounces).
constexpr int MaxShotFrames = 600;
// Frames run with the climber standing still before the impulse, about 0.13 s at 60 frames a
// second.
constexpr int SettleFrames = 8;

// The index exists only in the object's name: "StagePoint12" gives 12. std::stoi throws when no
// number follows the prefix, so the names must keep this form.
int PointIndexOf(const StagePointContorller& point) {
    const std::string& name = point.GetGameObject().GetName();
    return std::stoi(name.substr(std::string("StagePoint").size()));
}

// The point whose top the climber stands on: the nearest climbed position.
int NearestPoint(engine::Vector3 position) {
    // Stays -1 when the scene has no points. Squared distances are enough for a comparison, and
    // the conversion to Vector2 leaves depth out of it.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (StagePointContorller* point : engine::FindObjectsOfType<StagePointContorller>()) {
        const float d = (engine::Vector2(point->ClimbedPointPosition()) - engine::Vector2(position))
                            .SqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = PointIndexOf(*point);
        }
    }
    return best;
}

}  // namespace

ClimbSimulator::ClimbSimulator(StageData stage)
    : _stage(std::move(stage)), _engine(std::make_unique<engine::Engine>()) {}

// Defined here because the header only declares Engine, and unique_ptr needs the complete type to
// delete it.
ClimbSimulator::~ClimbSimulator() = default;

// The loop walks the roots by index and counts on the list keeping its length until the frame
// afterwards. Without an active scene only the frame runs.
void ClimbSimulator::ClearWorld() const {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    for (std::size_t i = 0; scene != nullptr && i < scene->GetRootCount(); ++i) {
        engine::Destroy(scene->GetRoot(i));
    }
    _engine->RunFrame();
}

std::vector<ClimbStand> ClimbSimulator::Stands() const {
    std::vector<ClimbStand> stands;
    stands.push_back({-1, {_stage.startX, _stage.startY}, _stage.startFacingRight, 4.8f});
    // The points' climbed positions come from the built stage, so they are exactly the game's.
    ClearWorld();
    StageTemplate(_stage).Instantiate(nullptr);
    _engine->RunFrame();
    // Sized from the stage data and filled by index, so the order in which the search returns the
    // points does not matter. The names must number them from 0 without gaps.
    std::vector<ClimbStand> points(_stage.points.size());
    for (StagePointContorller* point : engine::FindObjectsOfType<StagePointContorller>()) {
        const int index = PointIndexOf(*point);
        const engine::Vector3 p = point->ClimbedPointPosition();
        // The camera never starts below 4.8: a point at height 3 gets 4.8, one at 12.5 gets 12.5.
        // A point for which IsLeft holds has the climber face right.
        points[static_cast<std::size_t>(index)] = {
            index, {p.x, p.y}, point->IsLeft(), std::max(4.8f, p.y)};
    }
    // Point i becomes stand i + 1, which the planner relies on when it turns a point index back
    // into a stand.
    stands.insert(stands.end(), points.begin(), points.end());
    return stands;
}

// Moves the start of a copy of the stage to the stand, so the usual building code serves for a
// jump from anywhere and _stage keeps its real start.
ShotResult ClimbSimulator::Simulate(const ClimbStand& from, engine::Vector2 force) const {
    StageData stage = _stage;
    stage.startX = from.position.x;
    stage.startY = from.position.y;
    stage.startFacingRight = from.facingRight;

    ClearWorld();
    engine::Engine& world = *_engine;
    StageTemplate(stage).Instantiate(nullptr);
    engine::Camera& camera = BuildInGameCamera();
    camera.GetTransform().SetPosition({0.0f, from.cameraY, -10.0f});
    PlayerController& player = BuildClimber();
    camera.GetGameObject().AddComponent<FollowCamera>()._followObject = player.GetGameObject();
    auto& manager = engine::GameObject::Create("InGameManager").AddComponent<InGameManager>();
    manager._playerController = player;
    manager._mainCamera = camera;
    world.RunFrame();

    player.Initialize();
    // Frame pictures play no part in the physics.
    if (player._mainAnimator) {
        player._mainAnimator->SetEnabled(false);
    }
    manager.ChangeState(GameState::Playing);
    // Marks just the point stood on as already taken. From the start the index is -1, which
    // matches no point, so all are still open.
    for (StagePointContorller* point : engine::FindObjectsOfType<StagePointContorller>()) {
        point->IsGetPoint = PointIndexOf(*point) == from.pointIndex;
    }
    for (int i = 0; i < SettleFrames; ++i) {
        world.RunFrame();
    }

    ShotResult result;
    player.Jump(force);
    bool landed = false;
    // Counts the frames run, including the one that decides the jump. If nothing decides it, the
    // loop ends with frames at 601 and the outcome still Unsettled.
    for (result.frames = 1; result.frames <= MaxShotFrames; ++result.frames) {
        world.RunFrame();
        // These states may last only part of the jump, so each is kept once seen.
        result.bumped = result.bumped || player.IsFalling();
        result.caught = result.caught || player.IsGrabbing();
        landed = landed || player.IsSuccess();
        const GameState state = manager.CurrentGameState();
        // Miss and clear are tested before the end of the jump, so they win when both happen in
        // the same frame.
        if (state == GameState::Miss) {
            result.outcome = ShotOutcome::Missed;
            break;
        }
        if (state == GameState::GameClear) {
            result.outcome = ShotOutcome::Cleared;
            break;
        }
        if (!player.IsJumping()) {
            // Coming to rest without a success is Rested, which the planner counts as leading
            // nowhere. A success is split by whether a hold was caught on the way.
            result.outcome = !landed         ? ShotOutcome::Rested
                             : result.caught ? ShotOutcome::Caught
                                             : ShotOutcome::Landed;
            break;
        }
    }
    const engine::Vector3 p = player.GetTransform().GetPosition();
    result.position = {p.x, p.y};
    // For the other outcomes pointIndex stays -1, since the climber did not end on a point.
    if (result.outcome == ShotOutcome::Landed || result.outcome == ShotOutcome::Caught ||
        result.outcome == ShotOutcome::Cleared) {
        result.pointIndex = NearestPoint(p);
    }
    return result;
}

}  // namespace game
