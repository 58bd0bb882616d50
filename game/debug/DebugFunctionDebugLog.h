#pragma once

#include "engine/core/Ref.h"
#include "game/debug/DebugFunctionBase.h"

namespace game {

class LogMessageWindow;

// Opens the log window; closing the panel closes the window too.
class DebugFunctionDebugLog : public DebugFunctionBase {
public:
    // Starts the window capturing the log.
    void Initialize() override;
    void OnClick();
    void OnDisable() override;

    // Scene content.
    engine::Ref<LogMessageWindow> _logMessageWindow;
};

}  // namespace game
