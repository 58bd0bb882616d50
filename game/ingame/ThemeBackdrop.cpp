/*
 * Builds a vertical strip of scenery under this component's transform and slides that strip as the
 * camera climbs. SetTheme replaces the strip with one ground tile and a stack of sky tiles, then
 * calls LateUpdate to place it at once. LateUpdate derives the offset afresh from the camera's
 * height, so no error builds up between frames.
 */
#include "game/ingame/ThemeBackdrop.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

// One screen of scenery: the reference view of 5.4 x 9.6 world units.
constexpr float ViewWidth = 5.4f;
constexpr float ViewHeight = 9.6f;
constexpr int BackdropOrder = -100;

}  // namespace

void ThemeBackdrop::SetTheme(const std::string& theme, float stageHeight) {
    for (auto& layer : _layers) {
        if (engine::SpriteRenderer* renderer = layer.Get()) {
            engine::Destroy(renderer->GetGameObject());
        }
    }
    _layers.clear();
    const std::string folder = "Stage/Theme/" + theme + "/";
    const auto ground = engine::Resources::Load<engine::Sprite>(folder + "background");
    const auto sky = engine::Resources::Load<engine::Sprite>(folder + "background_tile");
    // The strip shifts by at most the parallax share of the stage height, and one extra tile
    // covers the remainder. A height of 30 at 0.5 gives 30 * 0.5 / 9.6 = 1.56, rounded up to 2,
    // plus 1: three skies above the ground.
    const int skies = static_cast<int>(std::ceil(stageHeight * _parallax / ViewHeight)) + 1;
    for (int i = 0; i <= skies; ++i) {
        const auto& sprite = i == 0 ? ground : sky;
        // A missing sprite leaves its slots empty; the other tiles keep their positions, which
        // depend on i alone.
        if (!sprite) {
            continue;
        }
        const engine::Vector2 size = sprite->GetWorldSize();
        auto& object = engine::GameObject::Create(i == 0 ? "Ground" : "Sky", &GetTransform());
        object.GetTransform().SetLocalPosition({0.0f, ViewHeight * static_cast<float>(i), 0.0f});
        object.GetTransform().SetLocalScale({ViewWidth / size.x, ViewHeight / size.y, 1.0f});
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.SetSprite(sprite);
        renderer.SetSortingOrder(BackdropOrder);
        _layers.emplace_back(renderer);
    }
    LateUpdate();
}

void ThemeBackdrop::LateUpdate() {
    const engine::Camera* camera = _camera.Get();
    if (camera == nullptr) {
        return;
    }
    const float climbed = camera->GetTransform().GetPosition().y - _baseY;
    engine::Vector3 local = GetTransform().GetLocalPosition();
    // With the base at 4.8, a camera at 14.8 has climbed 10, so the strip sits at -5 relative to
    // its parent.
    local.y = -climbed * _parallax;
    GetTransform().SetLocalPosition(local);
}

}  // namespace game
