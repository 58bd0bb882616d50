#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"

namespace engine {
class Animator;
class Collider2D;
class Collision2D;
class Image;
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ActionCollider2D;
class StagePointContorller;

// The climbing character: a physics body with three contact areas (body, legs, hand) that turns
// a jump impulse into a jump and decides from the contacts what the jump became: a landing, a
// catch and climb, a bump into the wall, a rest, or a fall out of the camera area.
class PlayerController : public engine::Component {
public:
    void Awake() override;

    // Loads the selected skin, wires the contact relays and stands the character idle.
    void Initialize();
    void Jump(engine::Vector2 force);
    // Puts the character back on the last point reached (or where it started) after a continue.
    engine::Routine ReStartRoutine();

    bool IsJumping() const { return _isJumping; }
    bool IsGrabbing() const { return _isGrabbing; }
    bool IsFalling() const { return _isFalling; }
    bool IsSafety() const { return _isSafety; }
    bool IsSuccess() const { return _isSuccess; }
    // The skin the character wears (0 until Initialize).
    int SkinId() const { return _skinId; }

    void CollisionEnterBodyAction(const engine::Collision2D& collision);
    void TriggerEnterBodyAction(engine::Collider2D& collider);
    void TriggerExitBodyAction(engine::Collider2D& collider);
    void TriggerEnterLegAction(engine::Collider2D& collider);
    void TriggerEnterHandAction(engine::Collider2D& collider);

    void IdleAnimationEvent(int index);
    void JumpAnimationEvent(int index);
    void HangAnimationEvent(int index);
    void LandAnimationEvent(int index);
    void FallAnimationEvent(int index);

    // Scene content.
    engine::Ref<engine::Animator> _mainAnimator;
    engine::Ref<engine::Animator> _cutInAnimator;
    engine::Ref<engine::Animator> _landEffectAnimator;
    engine::Ref<engine::Animator> _justEffectAnimator;
    engine::Ref<engine::SpriteRenderer> _mainSpriteRenderer;
    engine::Ref<engine::Rigidbody2D> _rigidbody;
    engine::Ref<ActionCollider2D> _bodyActionCollider;
    engine::Ref<ActionCollider2D> _legActionCollider;
    engine::Ref<ActionCollider2D> _handActionCollider;
    engine::Ref<engine::Image> _rightCutInImage;
    engine::Ref<engine::Image> _leftCutInImage;
    float _reboundValue = -3.0f;

private:
    using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

    engine::Routine JumpRoutine();
    engine::Routine CheckStopRoutine();
    engine::Routine TriggerEnterHandActionRoutine(engine::Ref<engine::Collider2D> collider);
    engine::Routine SuccessRoutine(engine::Ref<engine::Collider2D> collider, bool isJust);

    void SetCutInImage(int skinId);
    void SetSprite(const SpriteList& list, int index);
    // Plays a state on the animator from its start, on layer 0.
    static void PlayFromStart(const engine::Ref<engine::Animator>& animator,
                              std::string_view state);
    // The character's sound effects: volume 0.6, no loop, with one short vibration unless told.
    static void PlayActionSound(std::string_view clipName, bool vibrate = true);
    void SetFacing(bool mirrored);
    void MoveTo(engine::Vector3 position);
    bool IsPlaying() const;

    SpriteList _idleSpriteList;
    SpriteList _jumpSpriteList;
    SpriteList _hangSpriteList;
    SpriteList _landSpriteList;
    SpriteList _fallSpriteList;
    engine::Ref<StagePointContorller> _currentStagePointContorller;
    engine::Vector2 _force;
    engine::Vector3 _startPosition;
    bool _startMirrored = false;
    int _skinId = 0;

    bool _isJumping = false;
    bool _isGrabbing = false;
    bool _isFalling = false;
    bool _isSafety = false;
    bool _isSuccess = false;
};

}  // namespace game
