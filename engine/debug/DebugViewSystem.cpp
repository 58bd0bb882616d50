/*
 * Draws the outlines of active colliders over the picture as thin screen-space quads, and decides
 * when the engine records frame timing. F3 in BeginFrame goes through SetEnabled, so the timing
 * follows the switch. DrawOverlay picks a camera, gathers the colliders, and for each one rebuilds
 * the shared _outline that DrawOutline then reads.
 */
#include "engine/debug/DebugViewSystem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"

namespace engine {

void DebugViewSystem::BeginFrame() {
    if (Input::GetKeyDown(Key::F3)) {
        SetEnabled(!_enabled);
    }
}

void DebugViewSystem::SetEnabled(bool enabled) {
    _enabled = enabled;
    KeepTiming();
}

void DebugViewSystem::SetTimingShown(bool shown) {
    _timingShown = shown;
    KeepTiming();
}

void DebugViewSystem::KeepTiming() {
    // Recomputed from both flags, so switching the views off does not stop the timing while its
    // display is still shown.
    Engine::Current().SetFrameTimingEnabled(_enabled || _timingShown);
}

void DebugViewSystem::DrawOverlay(RenderBackend* backend) {
    if (!_enabled || backend == nullptr) {
        return;
    }
    // Through the main camera, else the first one drawn (the world under everything else).
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        const std::vector<Camera*>& cameras = Engine::Current().GetSystem<RenderSystem>().Cameras();
        if (cameras.empty()) {
            return;
        }
        camera = cameras.front();
    }
    // Clearing keeps the vector's capacity, so later frames can refill it without allocating.
    _colliders.clear();
    Engine::Current().VisitLoadedObjects(false, [this](const GameObject& o) {
        o.GetComponents<Collider2D>(_objectScratch);
        _colliders.insert(_colliders.end(), _objectScratch.begin(), _objectScratch.end());
        return true;
    });
    for (const Collider2D* collider : _colliders) {
        if (!collider->IsActiveAndEnabled()) {
            continue;
        }
        BuildColliderOutline(*collider, _outline);
        DrawOutline(*backend, *camera, collider->IsTrigger() ? kTriggerColor : kColliderColor);
    }
}

void DebugViewSystem::DrawOutline(RenderBackend& backend, const Camera& camera, Color color) {
    const std::vector<Vector2>& points = _outline.points;
    const std::size_t n = points.size();
    if (n < 2) {
        return;
    }
    // A closed outline of 4 points has 4 segments, the last wrapping from point 3 to 0 through the
    // modulo; an open one has 3. The check above keeps n - 1 from wrapping around for an empty
    // outline.
    const std::size_t segments = _outline.closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % n];
        const Vector3 sa = camera.WorldToScreenPoint({a.x, a.y, 0.0f});
        const Vector3 sb = camera.WorldToScreenPoint({b.x, b.y, 0.0f});
        const float dx = sb.x - sa.x;
        const float dy = sb.y - sa.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Skips segments with no length, such as those between coinciding capsule points, before
        // the division by length. Written as a negation, it also catches NaN.
        if (!(length > 0.0f)) {
            continue;
        }
        // A thin quad along the segment, half the width to each side.
        const Vector2 side{-dy / length * kLineWidth * 0.5f, dx / length * kLineWidth * 0.5f};
        ScreenQuad quad;
        // The corners run around the quad: a segment from (0, 0) to (10, 0) at width 2 gives (0,
        // -1), (10, -1), (10, 1), (0, 1). Widening after the projection keeps the line's width the
        // same at any zoom.
        quad.position[0] = Vector2{sa.x, sa.y} - side;
        quad.position[1] = Vector2{sb.x, sb.y} - side;
        quad.position[2] = Vector2{sb.x, sb.y} + side;
        quad.position[3] = Vector2{sa.x, sa.y} + side;
        backend.DrawQuad(nullptr, quad, color);
    }
}

}  // namespace engine
