#pragma once

#include "engine/core/Ref.h"
#include "game/frame/DialogBase.h"
#include "game/frame/SingletonComponent.h"

namespace game {

// Turns the back key (Escape on the desktop) into the quit-confirmation dialog.
class AndroidBackKeyManager : public SingletonComponent<AndroidBackKeyManager> {
public:
    void Update() override;

    bool IsDialogOpen() const { return _isDialogOpen; }

private:
    bool _isDialogOpen = false;
    // The quit dialog this manager opened. When it is gone without its close event (a scene load
    // removed it), the back key is armed again; otherwise it would stay dead for the whole run.
    engine::Ref<DialogBase> _quitDialog;
};

}  // namespace game
