#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

Component::~Component() {
    // Every path that frees a component takes it off the per-frame lists first; this keeps a
    // missed one from leaving a dangling entry.
    if (Engine::Exists()) {
        Engine::Current().GetLifecycle().ForgetComponent(*this);
    }
    // What contact delivery learnt of the hearers no longer holds once one is gone.
    if (HearsContacts(false) || HearsContacts(true)) {
        GameObject::NoteContactHearingChanged();
    }
}

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject != nullptr && _gameObject->IsActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    if (_gameObject == nullptr || _gameObject->_inBuild || _destroyQueued) {
        return;
    }
    Lifecycle& lifecycle = Engine::Current().GetLifecycle();
    if (enabled) {
        if (_gameObject->IsActiveInHierarchy()) {
            lifecycle.AwakeAndEnable(*this);
        }
    } else {
        lifecycle.DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (_gameObject == nullptr || !_gameObject->IsActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '" +
                   (_gameObject != nullptr ? _gameObject->GetName() : std::string()) +
                   "' is inactive");
        return {};
    }
    _startedRoutines = true;
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (Engine::Exists()) {
        Engine::Current().Routines().Stop(handle.Id());
    }
}

void Component::StopAllRoutines() {
    if (Engine::Exists()) {
        Engine::Current().Routines().StopAll(Id());
    }
}

}  // namespace engine
