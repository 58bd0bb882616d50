/*
 * Assembles the in-game scene: the camera with its miss area, the climber, an empty stage root,
 * the run's manager and the overlay. BuildInGameScene makes the parts in order of need and joins
 * them by writing handles into component fields. The overlay comes last, since it needs the camera
 * and the player, and its handles are then shared out between the manager and the player. The
 * climber's contacts go through one relay per collider, and its animation events through handlers
 * bound to the player.
 */
#include "game/scenes/InGameScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/DragSurface.h"
#include "game/ingame/ActionCollider2D.h"
#include "game/ingame/CameraSizeUpdater.h"
#include "game/ingame/ClimberShape.h"
#include "game/ingame/FollowCamera.h"
#include "game/ingame/InGameManager.h"
#include "game/ingame/InGameTransition.h"
#include "game/ingame/PlayerController.h"
#include "game/ingame/PullingActionController.h"
#include "game/ingame/SpriteFramePlayer.h"
#include "game/scenes/FrameScenes.h"
#include "game/scenes/InGameLook.h"
#include "game/scenes/UiBuild.h"

namespace game {

namespace {

namespace shape = climber_shape;
using ui_build::Centered;
using ui_build::Placement;
using ui_build::Stretch;

// The camera starts with the bottom of its view on the stage's floor line (y = 0), so following
// the climber upwards is continuous from the first jump.
constexpr float CameraStartY = 4.8f;
constexpr int CharacterOrder = 10;
// Higher than CharacterOrder, so that the effects are drawn over the character.
constexpr int EffectOrder = 12;

// The relay goes on the object that carries the collider, so callers must pass a collider that
// belongs to this object.
ActionCollider2D& AddRelay(engine::GameObject& object, engine::Collider2D& collider) {
    auto& relay = object.AddComponent<ActionCollider2D>();
    relay._collider = collider;
    return relay;
}

engine::Animator& AddAnimator(engine::GameObject& object, const char* controller) {
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(controller);
    return animator;
}

}  // namespace

engine::Camera& BuildInGameCamera() {
    auto& object = engine::GameObject::Create("MainCamera");
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition({0, CameraStartY, -10});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetBackgroundColor(in_game_look::SkyColor);
    object.AddComponent<CameraSizeUpdater>()._camera = camera;

    // Leaving this area downwards is a miss; it reaches far above the view so that a high jump
    // is not one. It is a kinematic body so that it moves with the camera cheaply.
    auto& area = engine::GameObject::Create("CameraArea", &object.GetTransform());
    area.SetTag("CameraArea");
    // The local z of 10 cancels the camera's -10 and puts the area in the plane z = 0. Its centre
    // starts at a height of 4.8 + 10 = 14.8.
    area.GetTransform().SetLocalPosition({0, 10.0f, 10.0f});
    area.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto& box = area.AddComponent<engine::BoxCollider2D>();
    // The height is 20 + 9.6 + 1 = 30.6, so at the start the area reaches from 14.8 - 15.3 = -0.5
    // up to 30.1, which leaves half a unit of grace below the view's bottom edge. The 10.0f here
    // and the one in the local height must change together, or the lower edge moves away from the
    // view's.
    box.SetSize({12.0f, 2 * 10.0f + 2 * CameraStartY + 1.0f});
    box.SetIsTrigger(true);
    return camera;
}

namespace {

engine::SpriteRenderer& AddSprite(engine::GameObject& object,
                                  const std::shared_ptr<engine::Sprite>& sprite, int order) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSortingOrder(order);
    return renderer;
}

// A one-shot effect at the character's feet: its animator's "Show" plays it once.
engine::Animator& BuildEffect(const char* name, engine::Transform& parent, const char* sprite,
                              engine::Vector2 offset) {
    auto& effect = engine::GameObject::Create(name, &parent);
    effect.GetTransform().SetLocalPosition({offset.x, offset.y, 0});
    auto& picture = engine::GameObject::Create("Picture", &effect.GetTransform());
    // No sprite yet: the frame player below is given this renderer together with the animator and
    // the sprite's path. The picture has an object of its own under the one that carries the
    // animator.
    engine::SpriteRenderer& renderer = AddSprite(picture, nullptr, EffectOrder);
    engine::Animator& animator = AddAnimator(effect, "Anim/Effect");
    effect.AddComponent<SpriteFramePlayer>().Setup(animator, renderer, sprite);
    return animator;
}

}  // namespace

PlayerController& BuildClimber() {
    auto& object = engine::GameObject::Create("Player");
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    // Keeps contacts from tipping the climber over, so that the legs and hand areas stay on their
    // own sides of the body.
    body.SetFreezeRotation(true);
    auto& player = object.AddComponent<PlayerController>();
    player._rigidbody = body;

    // Each contact area on an object of its own, so that each relay hears only its own collider.
    auto& bodyArea = engine::GameObject::Create("Body", &object.GetTransform());
    auto& capsule = bodyArea.AddComponent<engine::CapsuleCollider2D>();
    capsule.SetSize(shape::BodySize);
    capsule.SetFriction(0.8f);
    player._bodyActionCollider = AddRelay(bodyArea, capsule);

    auto& legs = engine::GameObject::Create("Legs", &object.GetTransform());
    legs.GetTransform().SetLocalPosition({shape::LegsOffset.x, shape::LegsOffset.y, 0});
    auto& legBox = legs.AddComponent<engine::BoxCollider2D>();
    legBox.SetSize(shape::LegsSize);
    // A trigger reports overlaps without pushing back, so the legs, like the hand below, only
    // sense. The capsule above is the part that collides, which is why it alone is given friction.
    legBox.SetIsTrigger(true);
    player._legActionCollider = AddRelay(legs, legBox);

    auto& hand = engine::GameObject::Create("Hand", &object.GetTransform());
    hand.GetTransform().SetLocalPosition({shape::HandOffset.x, shape::HandOffset.y, 0});
    auto& handCircle = hand.AddComponent<engine::CircleCollider2D>();
    handCircle.SetRadius(shape::HandRadius);
    handCircle.SetIsTrigger(true);
    player._handActionCollider = AddRelay(hand, handCircle);

    auto& sprite = engine::GameObject::Create("Sprite", &object.GetTransform());
    // The picture sits on a child, so it can be shifted or flipped without moving the body or the
    // contact areas. It starts with no sprite.
    player._mainSpriteRenderer = AddSprite(sprite, nullptr, CharacterOrder);

    auto& animator = AddAnimator(object, "Anim/Player");
    animator.SetEnabled(false);  // until Initialize has loaded the skin's frames
    player._mainAnimator = animator;
    engine::Ref<PlayerController> self = player;
    // Binds one named animation event to a method of the player. The animator is captured by
    // reference only because this helper is used up within the function; the handler that stays
    // behind holds copies of the checked handle and the method pointer.
    auto frameEvent = [&animator, self](const char* function,
                                        void (PlayerController::*handler)(int)) {
        // The event's integer is passed on as it is: a JumpAnimationEvent carrying 2 runs the
        // player's JumpAnimationEvent(2). Once the player is gone the handler does nothing.
        animator.AddEventHandler(function, *self, [self, handler](const engine::AnimationEvent& e) {
            if (PlayerController* p = self.Get()) {
                (p->*handler)(e.intParameter);
            }
        });
    };
    frameEvent("IdleAnimationEvent", &PlayerController::IdleAnimationEvent);
    frameEvent("JumpAnimationEvent", &PlayerController::JumpAnimationEvent);
    frameEvent("HangAnimationEvent", &PlayerController::HangAnimationEvent);
    frameEvent("LandAnimationEvent", &PlayerController::LandAnimationEvent);
    frameEvent("FallAnimationEvent", &PlayerController::FallAnimationEvent);

    // Both effects are children of the climber and move with it. Each has an animator of its own,
    // so playing one leaves the main animation alone.
    player._landEffectAnimator =
        BuildEffect("LandEffect", object.GetTransform(), "Effect/landing_dust", {0, -0.3f});
    player._justEffectAnimator =
        BuildEffect("JustEffect", object.GetTransform(), "Effect/just_star", {0, 0.1f});
    return player;
}

void BuildInGameScene(engine::Scene&) {
    engine::Camera& camera = BuildInGameCamera();
    in_game_look::BuildBackdrop(camera);

    auto& stageRoot = engine::GameObject::Create("StageRoot");
    PlayerController& player = BuildClimber();
    auto& follow = camera.GetGameObject().AddComponent<FollowCamera>();
    // Set here and not in BuildInGameCamera, because the climber does not exist yet when the
    // camera is made.
    follow._followObject = player.GetGameObject();

    auto& managerObject = engine::GameObject::Create("InGameManager");
    auto& manager = managerObject.AddComponent<InGameManager>();
    managerObject.AddComponent<InGameTransition>();
    manager._mainCamera = camera;
    // The root is still empty here; the manager gets its transform as the parent for the stage.
    manager._stageRoot = stageRoot.GetTransform();
    manager._playerController = player;

    // The local struct only carries the handles across: the manager takes the points, the
    // tutorial, the clear banner and the aiming control, and the player takes the cut-ins. A part
    // added to InGameUi needs a line below to reach its component.
    in_game_look::InGameUi ui = in_game_look::BuildInGameUi(camera, player);
    manager._pointText = ui.pointText;
    manager._getPointText = ui.getPointText;
    manager._getPointAnimator = ui.getPointAnimator;
    manager._tutorialAnimator = ui.tutorialAnimator;
    manager._gameClearAnimator = ui.gameClearAnimator;
    manager._pullingActionController = ui.pulling;
    player._cutInAnimator = ui.cutInAnimator;
    player._rightCutInImage = ui.rightCutInImage;
    player._leftCutInImage = ui.leftCutInImage;
}

}  // namespace game
