#include "game/debug/DebugFunctionManager.h"

#include "game/debug/DebugFunctionBase.h"

namespace game {

void DebugFunctionManager::Awake() {
    if (!_keepPanel) {
        engine::Destroy(GetGameObject());
    }
}

void DebugFunctionManager::Start() {
    // The functions sit under the panel, which is usually closed: include the inactive ones.
    for (DebugFunctionBase* function :
         GetGameObject().GetComponentsInChildren<DebugFunctionBase>(true)) {
        function->Initialize();
    }
}

void DebugFunctionManager::OnClickSwitchButton() {
    if (_debugRootObject) {
        _debugRootObject->SetActive(!_debugRootObject->GetActiveSelf());
    }
}

}  // namespace game
