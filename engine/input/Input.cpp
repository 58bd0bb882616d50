/*
 * Forwards each static call to the InputSystem of the current engine. With no engine, queued
 * events are dropped and the getters answer as if nothing were pressed, so callers need no check
 * of their own.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// Looked up on every call and not kept, since engines can come and go within one process.
InputSystem* System() {
    return Engine::Exists() ? &Engine::Current().GetSystem<InputSystem>() : nullptr;
}

}  // namespace

void Input::QueuePointerEvent(PointerEventType type, Vector2 screenPosition) {
    if (InputSystem* s = System()) {
        s->QueuePointerEvent({type, screenPosition});
    }
}

void Input::QueueKeyEvent(Key key, bool down) {
    if (InputSystem* s = System()) {
        s->QueueKeyEvent(key, down);
    }
}

bool Input::GetKeyDown(Key key) {
    return System() != nullptr && System()->GetKeyDown(key);
}
bool Input::GetKey(Key key) {
    return System() != nullptr && System()->GetKey(key);
}
bool Input::GetKeyUp(Key key) {
    return System() != nullptr && System()->GetKeyUp(key);
}
bool Input::IsPointerPressed() {
    return System() != nullptr && System()->IsPointerPressed();
}
Vector2 Input::GetPointerPosition() {
    return System() != nullptr ? System()->GetPointerPosition() : Vector2{};
}
bool Input::GetPointerDown() {
    return System() != nullptr && System()->GetPointerDown();
}
bool Input::GetPointerUp() {
    return System() != nullptr && System()->GetPointerUp();
}

// The span only refers to the events; copy those that are needed later.
std::span<const PointerEvent> Input::GetPointerEvents() {
    InputSystem* s = System();
    return s != nullptr ? s->GetPointerEvents() : std::span<const PointerEvent>{};
}

bool Input::StartRecording(const std::filesystem::path& path) {
    return System() != nullptr && System()->StartRecording(path);
}

// Without an engine there is no record that could have failed to be written, so this returns true,
// unlike the two Start calls.
bool Input::StopRecording() {
    return System() == nullptr || System()->StopRecording();
}

bool Input::StartReplay(const std::filesystem::path& path) {
    return System() != nullptr && System()->StartReplay(path);
}

}  // namespace engine
