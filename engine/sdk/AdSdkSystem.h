#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {

// Delivers the SDKs' due events and callbacks at the start of every frame, on the main thread,
// before input and the components run.
class AdSdkSystem : public EngineSystem {
public:
    void BeginFrame() override;
};

}  // namespace engine
