/*
 * Connects an in-memory backend to the render system for as long as the object lives. If the
 * backend cannot be created, the screen size and the render system are left alone and Capture
 * gives nullptr.
 */
#include "engine/render/OffscreenTarget.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

OffscreenTarget::OffscreenTarget(int width, int height) {
    _backend = SdlRenderBackend::CreateOffscreen(width, height);
    if (_backend) {
        Screen::SetSize(width, height);
        Engine::Current().GetSystem<RenderSystem>().SetBackend(_backend.get());
    }
}

OffscreenTarget::~OffscreenTarget() {
    if (Engine::Exists()) {
        // Detached before the member `_backend` is destroyed, so the render system keeps no
        // dangling pointer. A different backend set in the meantime stays in place.
        if (auto* system = Engine::Current().FindSystem<RenderSystem>();
            system != nullptr && system->GetBackend() == _backend.get()) {
            system->SetBackend(nullptr);
        }
    }
}

std::shared_ptr<Texture> OffscreenTarget::Capture() {
    return _backend ? _backend->ReadFrame() : nullptr;
}

bool OffscreenTarget::SavePng(const std::filesystem::path& path) {
    auto frame = Capture();
    if (!frame) {
        Log::Error("cannot write " + path.string() + ": nothing was rendered");
        return false;
    }
    return frame->SavePng(path);
}

}  // namespace engine
