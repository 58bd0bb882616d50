#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

RenderSystem::RenderSystem() {
    RegisterSpriteLoaders();
}
RenderSystem::~RenderSystem() = default;

void RenderSystem::AddCamera(Camera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) {
        _cameras.push_back(&camera);
        _camerasDirty = true;
    }
}

void RenderSystem::RemoveCamera(Camera& camera) {
    std::erase(_cameras, &camera);
}

void RenderSystem::SortCameras() {
    if (!_camerasDirty) {
        return;
    }
    // Insertion sort: stable like std::stable_sort, but without its temporary buffer (this runs
    // every frame, over a handful of cameras).
    for (std::size_t i = 1; i < _cameras.size(); ++i) {
        Camera* camera = _cameras[i];
        std::size_t j = i;
        for (; j > 0 && camera->GetDepth() < _cameras[j - 1]->GetDepth(); --j) {
            _cameras[j] = _cameras[j - 1];
        }
        _cameras[j] = camera;
    }
    _camerasDirty = false;
}

const std::vector<Camera*>& RenderSystem::Cameras() {
    _camerasDirty = true;  // depths may have changed since
    SortCameras();
    return _cameras;
}

// The list is unordered (the draw order comes from the sort), so each renderer keeps its place in
// it and leaves by swapping with the last: both ways cost the same however many there are.
void RenderSystem::AddRenderer(SpriteRenderer& renderer) {
    if (renderer._listSlot != 0) {
        return;
    }
    renderer._sequence = _nextSequence++;
    _renderers.push_back(&renderer);
    renderer._listSlot = _renderers.size();
}

void RenderSystem::RemoveRenderer(SpriteRenderer& renderer) {
    if (renderer._listSlot == 0) {
        return;
    }
    SpriteRenderer* last = _renderers.back();
    _renderers[renderer._listSlot - 1] = last;
    last->_listSlot = renderer._listSlot;
    _renderers.pop_back();
    renderer._listSlot = 0;
}

void RenderSystem::AddOverlay(OverlayPass& pass) {
    if (std::find(_overlays.begin(), _overlays.end(), &pass) == _overlays.end()) {
        _overlays.push_back(&pass);
    }
}

void RenderSystem::RemoveOverlay(OverlayPass& pass) {
    std::erase(_overlays, &pass);
}

void RenderSystem::Prepare(const std::shared_ptr<Texture>& texture) {
    if (_backend != nullptr && texture) {
        _backend->Prepare(texture);
    }
}

void RenderSystem::Render() {
    _lastDrawCount = 0;
    _camerasDirty = true;
    SortCameras();
    RenderBackend* backend = _drawing ? _backend : nullptr;
    if (backend != nullptr) {
        // The lowest camera's background fills the picture as it is cleared.
        backend->BeginFrame(_cameras.empty() ? Color::Black()
                                             : _cameras.front()->GetBackgroundColor());
    }
    // A camera's callbacks may enable or disable cameras: walk a snapshot by index.
    for (std::size_t i = 0; i < _cameras.size(); ++i) {
        RenderCamera(*_cameras[i], backend);
    }
    for (std::size_t i = 0; i < _overlays.size(); ++i) {
        _overlays[i]->DrawOverlay(backend);
    }
    if (backend != nullptr) {
        backend->EndFrame();
    }
}

void RenderSystem::RenderCamera(Camera& camera, RenderBackend* backend) {
    Vector2 viewMin;
    Vector2 viewSize;
    camera.GetViewRect(viewMin, viewSize);
    const Vector2 viewMax = viewMin + viewSize;
    _visible.clear();
    Vector3 corners[4];
    for (SpriteRenderer* r : _renderers) {
        if (!r->GetWorldCorners(corners)) {
            continue;
        }
        if (!BoundsOf(corners).Overlaps({viewMin, viewMax})) {
            continue;
        }
        _visible.push_back(r);
    }
    // Tell each drawn object's components; they may change colour or sprite before the draw.
    for (std::size_t i = 0; i < _visible.size(); ++i) {
        _visible[i]->GetGameObject().GetComponents<Component>(_componentScratch);
        for (Component* c : _componentScratch) {
            if (c->IsActiveAndEnabled()) {
                CallGuarded(*c, "OnWillRenderObject", [&] { c->OnWillRenderObject(camera); });
            }
        }
    }
    _lastDrawCount += _visible.size();
    if (backend == nullptr) {
        return;
    }
    std::sort(_visible.begin(), _visible.end(),
              [](const SpriteRenderer* a, const SpriteRenderer* b) {
                  if (a->GetSortingOrder() != b->GetSortingOrder()) {
                      return a->GetSortingOrder() < b->GetSortingOrder();
                  }
                  const float za = a->GetTransform().GetPosition().z;
                  const float zb = b->GetTransform().GetPosition().z;
                  if (za != zb) {
                      return za > zb;
                  }
                  return a->_sequence < b->_sequence;
              });
    ScreenQuad quad;
    for (SpriteRenderer* r : _visible) {
        if (!r->IsActiveAndEnabled() || !r->GetWorldCorners(corners)) {
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            const Vector3 s = camera.WorldToScreenPoint(corners[k]);
            quad.position[k] = {s.x, s.y};
        }
        r->GetTextureCorners(quad.uv);
        backend->DrawQuad(r->GetSprite()->GetTexture(), quad, r->GetColor());
    }
}

}  // namespace engine
