/*
 * Carries the character from ledge to ledge. Initialize puts it at the start, loads the skin's
 * frames and connects the body, leg and hand colliders to handlers here; Jump then applies a force
 * and the contacts decide the outcome. Legs on a ledge lead to SuccessRoutine, a hand on a hold
 * leads to a climb and then SuccessRoutine, and the body against the stage starts a fall.
 * CheckStopRoutine ends a jump that comes to rest otherwise. The handlers share the _isJumping,
 * _isFalling, _isGrabbing and _isSuccess flags, which keep one outcome from starting during
 * another.
 */
#include "game/ingame/PlayerController.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/audio/CommonVibrator.h"
#include "game/audio/VibrationAndroid.h"
#include "game/frame/WaitForAnimation.h"
#include "game/ingame/ActionCollider2D.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/StagePointContorller.h"
#include "game/ingame/StageStartPoint.h"
#include "game/savedata/CharacterSkinSaveData.h"
#include "game/title/CharacterSpriteLoader.h"

namespace game {

namespace {

constexpr float ActionSoundVolume = 0.6f;
// Every sound the character makes: read while the stage is built, not at its first jump.
constexpr std::string_view ActionSounds[] = {"Se_Jump", "Se_Landing", "Se_JustLanding",
                                             "Se_Damage"};
// The character faces left when unrotated. Turning the transform about y, instead of flipping the
// picture, takes its child objects to the other side as well.
const engine::Vector3 FacingLeft{0.0f, 0.0f, 0.0f};
const engine::Vector3 FacingRight{0.0f, 180.0f, 0.0f};

// Looks for the ledge's controller on the collider's object or its parents; null when there is no
// collider or no controller, which the callers allow for.
StagePointContorller* PointOf(const engine::Collider2D* collider) {
    return collider != nullptr
               ? collider->GetGameObject().GetComponentInParent<StagePointContorller>()
               : nullptr;
}

}  // namespace

void PlayerController::Awake() {
    // Serves as the restart position when Initialize finds no StageStartPoint.
    _startPosition = GetTransform().GetPosition();
}

bool PlayerController::IsPlaying() const {
    InGameManager* manager = InGameManager::Instance();
    return manager != nullptr && manager->CurrentGameState() == GameState::Playing;
}

void PlayerController::PlayFromStart(const engine::Ref<engine::Animator>& animator,
                                     std::string_view state) {
    if (engine::Animator* a = animator.Get()) {
        // The explicit time 0 restarts a state that is already playing, as when two landings
        // follow each other.
        a->Play(state, 0, 0.0f);
    }
}

void PlayerController::PlayActionSound(std::string_view clipName, bool vibrate) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySe(clipName, false, ActionSoundVolume);
    }
    if (vibrate) {
        CommonVibrator::OneShot();
    }
}

void PlayerController::SetFacing(bool mirrored) {
    GetTransform().SetEulerAngles(mirrored ? FacingRight : FacingLeft);
}

void PlayerController::MoveTo(engine::Vector3 position) {
    GetTransform().SetPosition(position);
}

// Must run after the stage is instantiated, or the start point is not found and the character
// stays where the scene put it.
void PlayerController::Initialize() {
    if (auto* start = engine::FindObjectOfType<StageStartPoint>()) {
        _startPosition = start->GetTransform().GetPosition();
        _startMirrored = start->_facingRight;
        MoveTo(_startPosition);
        SetFacing(_startMirrored);
    }

    _skinId = CharacterSkinSaveData::LoadSelectCharacterSkinId();
    _idleSpriteList = CharacterSpriteLoader::LoadSpriteList(_skinId, "idle", 1);
    _jumpSpriteList = CharacterSpriteLoader::LoadSpriteList(_skinId, "jump", 1);
    _hangSpriteList = CharacterSpriteLoader::LoadSpriteList(_skinId, "hang", 1);
    _landSpriteList = CharacterSpriteLoader::LoadSpriteList(_skinId, "land", 1);
    _fallSpriteList = CharacterSpriteLoader::LoadSpriteList(_skinId, "fall", 1);
    // The frames decode and go to the device now rather than when each first shows mid-jump
    // (nothing is drawn headless).
    if (!engine::Application::IsHeadless()) {
        auto& render = engine::Engine::Current().GetSystem<engine::RenderSystem>();
        for (const SpriteList* list : {&_idleSpriteList, &_jumpSpriteList, &_hangSpriteList,
                                       &_landSpriteList, &_fallSpriteList}) {
            for (const auto& sprite : *list) {
                if (sprite && sprite->GetTexture()) {
                    render.Prepare(sprite->GetTexture());
                }
            }
        }
        // The vibrator looks for its device (a game controller's rumble on a desktop) now, not
        // in the frame of the first jump.
        VibrationAndroid::Instance().HasVibrator();
    }

    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PrepareSe(ActionSounds);
    }

    // The colliders keep these actions, so each holds a Ref and does nothing once the controller
    // is gone.
    engine::Ref<PlayerController> self = *this;
    if (ActionCollider2D* body = _bodyActionCollider.Get()) {
        body->CollisionEnterAction = [self](const engine::Collision2D& c) {
            if (self) {
                self->CollisionEnterBodyAction(c);
            }
        };
        body->TriggerEnterAction = [self](engine::Collider2D& c) {
            if (self) {
                self->TriggerEnterBodyAction(c);
            }
        };
        // Only the body listens for exits: they end the shelter of a SafePoint and reveal that the
        // character has left the CameraArea.
        body->TriggerExitAction = [self](engine::Collider2D& c) {
            if (self) {
                self->TriggerExitBodyAction(c);
            }
        };
    }
    if (ActionCollider2D* legs = _legActionCollider.Get()) {
        legs->TriggerEnterAction = [self](engine::Collider2D& c) {
            if (self) {
                self->TriggerEnterLegAction(c);
            }
        };
    }
    if (ActionCollider2D* hand = _handActionCollider.Get()) {
        hand->TriggerEnterAction = [self](engine::Collider2D& c) {
            if (self) {
                self->TriggerEnterHandAction(c);
            }
        };
    }

    SetCutInImage(_skinId);
    if (_rigidbody) {
        _rigidbody->SetGravityScale(1.0f);
    }
    // The body animation waits for the skin's frames: its events show them.
    if (engine::Animator* animator = _mainAnimator.Get()) {
        animator->SetEnabled(true);
    }
    PlayFromStart(_mainAnimator, "Idle");
}

// For skin 3 the right picture is "cutin_03_01" and the left one "cutin_03_02", both in the skin's
// folder.
void PlayerController::SetCutInImage(int skinId) {
    const std::string folder = CharacterSpriteLoader::FolderPath(skinId);
    char two[16];
    std::snprintf(two, sizeof two, "%02d", skinId);
    auto load = [&](int picture) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", picture);
        return engine::Resources::Load<engine::Sprite>(folder + "cutin_" + two + "_" + number);
    };
    if (engine::Image* right = _rightCutInImage.Get()) {
        right->SetSprite(load(1));
    }
    if (engine::Image* left = _leftCutInImage.Get()) {
        left->SetSprite(load(2));
    }
}

// Ignored outside Playing and until the previous jump is fully over, which includes the cut-in
// after a landing. The force is kept because the facing and a later rebound are derived from it
// too.
void PlayerController::Jump(engine::Vector2 force) {
    if (!IsPlaying() || _isJumping) {
        return;
    }
    _force = force;
    StartRoutine(JumpRoutine());
}

engine::Routine PlayerController::JumpRoutine() {
    _isJumping = true;
    // A negative x faces left; a positive or zero x faces right.
    SetFacing(!(_force.x < 0.0f));
    PlayActionSound("Se_Jump");
    PlayFromStart(_mainAnimator, "Jump");
    // A fall switches the hand off, and this is where it comes back on.
    if (_handActionCollider) {
        _handActionCollider->SetEnabled(true);
    }
    if (_rigidbody) {
        _rigidbody->AddForce(_force, engine::ForceMode2D::Impulse);
    }
    co_await CheckStopRoutine();
}

// Finishes a jump that comes to rest without reaching a ledge, for example after a fall back to
// the ground.
engine::Routine PlayerController::CheckStopRoutine() {
    const engine::Ref<engine::Rigidbody2D> body = _rigidbody;
    co_await engine::WaitUntil(
        [body] { return !body || engine::Approximately(body->GetVelocity(), engine::Vector2{}); });
    // A landing and a climb also set the velocity to zero and so end the wait above. Their flags
    // show that they finish the jump themselves, and a miss has already left Playing.
    if (!_isJumping || _isSuccess || _isGrabbing || !IsPlaying()) {
        co_return;
    }
    const double t0 = engine::Time::CurrentTime();
    // If something else clears _isJumping within 0.05 s, it has ended the jump and the landing
    // below is skipped.
    co_await engine::WaitUntil(
        [this, t0] { return !_isJumping || engine::Time::CurrentTime() - t0 > 0.05; });
    if (!_isJumping) {
        co_return;
    }
    PlayActionSound("Se_Landing");
    PlayFromStart(_mainAnimator, "Idle");
    PlayFromStart(_landEffectAnimator, "Show");
    _isJumping = false;
    _isFalling = false;
}

void PlayerController::CollisionEnterBodyAction(const engine::Collision2D& collision) {
    if (!collision.CompareTag("Stage") || !_isJumping || _isSuccess || _isGrabbing || _isFalling) {
        return;
    }
    _isFalling = true;
    PlayActionSound("Se_Damage");
    PlayFromStart(_mainAnimator, "Fall");
    // With the hand off a falling character cannot grab a hold, but its legs can still land for
    // the smaller award.
    if (_handActionCollider) {
        _handActionCollider->SetEnabled(false);
    }
    if (engine::Rigidbody2D* body = _rigidbody.Get()) {
        const engine::Vector2 v = body->GetVelocity();
        // The divisor doubles inside a SafePoint, halving the sideways speed: with a force x of 6
        // and a _reboundValue of 2 the speed is 3, or 1.5 when sheltered. The vertical speed keeps
        // its size but always points down, so 5 and -5 both become -5.
        const float d = _isSafety ? _reboundValue + _reboundValue : _reboundValue;
        body->SetVelocity({_force.x / d, -std::fabs(v.y)});
    }
}

void PlayerController::TriggerEnterBodyAction(engine::Collider2D& collider) {
    if (collider.GetGameObject().CompareTag("SafePoint")) {
        _isSafety = true;
    }
}

void PlayerController::TriggerExitBodyAction(engine::Collider2D& collider) {
    const engine::GameObject& other = collider.GetGameObject();
    if (other.CompareTag("SafePoint")) {
        _isSafety = false;
    } else if (other.CompareTag("CameraArea") && !_isGrabbing) {
        if (engine::SpriteRenderer* sprite = _mainSpriteRenderer.Get()) {
            // Stays hidden until ReStartRoutine shows it again.
            sprite->SetEnabled(false);
        }
        if (InGameManager* manager = InGameManager::Instance()) {
            manager->ChangeState(GameState::Miss);
        }
    }
}

void PlayerController::TriggerEnterLegAction(engine::Collider2D& collider) {
    if (!IsPlaying() || !collider.GetGameObject().CompareTag("SuccessPoint") || _isSuccess ||
        _isGrabbing || !_isJumping) {
        return;
    }
    PlayActionSound("Se_Landing");
    PlayFromStart(_mainAnimator, "Land");
    PlayFromStart(_landEffectAnimator, "Show");
    // A landing counts as "just" only if the body has not struck the stage during this jump.
    StartRoutine(SuccessRoutine(collider, !_isFalling));
}

void PlayerController::TriggerEnterHandAction(engine::Collider2D& collider) {
    if (IsPlaying() && collider.GetGameObject().CompareTag("GrabPoint") && !_isGrabbing &&
        !_isFalling) {
        StartRoutine(TriggerEnterHandActionRoutine(collider));
    }
}

engine::Routine PlayerController::TriggerEnterHandActionRoutine(
    engine::Ref<engine::Collider2D> collider) {
    // Set before the colliders go off below, because TriggerExitBodyAction relies on it to tell a
    // climb from a miss.
    _isGrabbing = true;
    PlayActionSound("Se_Jump");
    PlayFromStart(_mainAnimator, "Hang");
    const engine::Ref<StagePointContorller> point = PointOf(collider.Get());
    // Without speed or gravity the character stays where MoveTo puts it during the climb.
    if (engine::Rigidbody2D* body = _rigidbody.Get()) {
        body->SetVelocity({});
        body->SetGravityScale(0.0f);
    }
    // Body and legs make no contacts while the character is moved past the ledge, so the slab
    // cannot push it and no landing is triggered.
    if (_bodyActionCollider) {
        _bodyActionCollider->SetEnabled(false);
    }
    if (_legActionCollider) {
        _legActionCollider->SetEnabled(false);
    }
    co_await engine::NextFrame{};

    if (point) {
        MoveTo(point->GrabPointPosition());
    }
    co_await engine::WaitForSeconds(0.2);

    PlayFromStart(_mainAnimator, "Land");
    if (point) {
        MoveTo(point->ClimbPointPosition());
    }
    co_await engine::WaitForSeconds(0.05);

    // Gravity, the colliders and the final position are restored without a wait between them, so
    // the character is already on top of the ledge when it can fall or touch things again.
    if (_rigidbody) {
        _rigidbody->SetGravityScale(1.0f);
    }
    if (_bodyActionCollider) {
        _bodyActionCollider->SetEnabled(true);
    }
    if (_legActionCollider) {
        _legActionCollider->SetEnabled(true);
    }
    if (point) {
        MoveTo(point->ClimbedPointPosition());
    }
    co_await engine::WaitForSeconds(0.2);

    PlayActionSound("Se_Landing");
    PlayFromStart(_landEffectAnimator, "Show");
    // A climb never counts as "just". _isGrabbing stays set until this ends, so the legs, switched
    // on again above, cannot start a second landing on the same ledge.
    co_await SuccessRoutine(collider, false);
    _isGrabbing = false;
}

// The collider is taken as a Ref because the routine goes on across frames. A null point is
// allowed: it still earns points and is treated as a ledge on the right.
engine::Routine PlayerController::SuccessRoutine(engine::Ref<engine::Collider2D> collider,
                                                 bool isJust) {
    _isSuccess = true;
    if (_rigidbody) {
        _rigidbody->SetVelocity({});
    }
    const engine::Ref<StagePointContorller> point = PointOf(collider.Get());
    const bool isLeft = point && point->IsLeft();

    // A ledge pays once. Landing on it again brings only a short pause, with no points and no
    // cut-in.
    if (point && point->IsGetPoint) {
        co_await engine::WaitForSeconds(0.2);
    } else {
        if (point) {
            // Marked before the first wait, so the award cannot be repeated while the cut-in
            // plays.
            point->IsGetPoint = true;
        }
        if (InGameManager* manager = InGameManager::Instance()) {
            // A direct landing earns 3 points; one after a fall or by climbing earns 1.
            manager->UpdatePointCount(isJust ? 3 : 1);
        }
        if (isJust) {
            // Follows the Se_Landing that TriggerEnterLegAction has just played for the same
            // touch, hence no vibration of its own.
            PlayActionSound("Se_JustLanding", false);
            PlayFromStart(_justEffectAnimator, "Show");
        }
        // The cut-in appears on the side opposite the ledge.
        PlayFromStart(_cutInAnimator, isLeft ? "ShowRight" : "ShowLeft");
        // Gives the animator a frame to take up the cut-in before its end is awaited.
        co_await engine::NextFrame{};
        if (engine::Animator* cutIn = _cutInAnimator.Get()) {
            co_await WaitForAnimation(*cutIn, 0);
        }
    }

    // On a left ledge the character turns right, towards the open side.
    SetFacing(isLeft);
    PlayFromStart(_mainAnimator, "Idle");
    if (point && point->StagePointType() == StagePointType::Goal) {
        if (InGameManager* manager = InGameManager::Instance()) {
            manager->ChangeState(GameState::GameClear);
        }
        // Leaves _isJumping and _isSuccess set, so no further jump or landing starts after the
        // goal.
        co_return;
    }
    // Cleared only now, so that jumps are refused during the whole landing.
    _isJumping = false;
    _isFalling = false;
    _isSuccess = false;
    // The ledge ReStartRoutine returns to after a miss.
    _currentStagePointContorller = point;
}

// Puts the character back on the last ledge it finished landing on, or at the start if there is
// none yet. InGameManager awaits this before returning to Playing.
engine::Routine PlayerController::ReStartRoutine() {
    if (_rigidbody) {
        _rigidbody->SetVelocity({});
    }
    StagePointContorller* point = _currentStagePointContorller.Get();
    SetFacing(point != nullptr ? point->IsLeft() : _startMirrored);
    PlayActionSound("Se_Landing");
    PlayFromStart(_mainAnimator, "Land");
    PlayFromStart(_landEffectAnimator, "Show");
    MoveTo(point != nullptr ? point->ClimbedPointPosition() : _startPosition);
    if (engine::SpriteRenderer* sprite = _mainSpriteRenderer.Get()) {
        sprite->SetEnabled(true);
    }
    co_await engine::WaitForSeconds(0.3);
    PlayFromStart(_mainAnimator, "Idle");
    // The missed jump never reached a landing that would clear these; left set, _isJumping would
    // block the next Jump.
    _isJumping = false;
    _isFalling = false;
}

void PlayerController::SetSprite(const SpriteList& list, int index) {
    // A bad index is logged and the present frame stays: with 4 frames, 0 to 3 are valid, while -1
    // and 4 are refused.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        engine::Log::Error(std::to_string(index) + " is out of the frame list (" +
                           std::to_string(list.size()) + " frames)");
        return;
    }
    if (engine::SpriteRenderer* sprite = _mainSpriteRenderer.Get()) {
        sprite->SetSprite(list[static_cast<std::size_t>(index)]);
    }
}

// The animation events pass only a frame number and the list comes from the chosen skin, so the
// same animations serve every skin.
void PlayerController::IdleAnimationEvent(int index) {
    SetSprite(_idleSpriteList, index);
}
void PlayerController::JumpAnimationEvent(int index) {
    SetSprite(_jumpSpriteList, index);
}
void PlayerController::HangAnimationEvent(int index) {
    SetSprite(_hangSpriteList, index);
}
void PlayerController::LandAnimationEvent(int index) {
    SetSprite(_landSpriteList, index);
}
void PlayerController::FallAnimationEvent(int index) {
    SetSprite(_fallSpriteList, index);
}

}  // namespace game
