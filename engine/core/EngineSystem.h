#pragma once

#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

// An engine subsystem ticked by the frame (physics, animators, input, audio, rendering, UI).
// Systems are not components, so game code cannot switch them off by accident. Every engine makes
// all of them up front, from one table (MakeEngineSystems); each phase calls them in its order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Start of the frame, before anything else: input events.
    virtual void BeginFrame() {}
    // After the components' FixedUpdate of one fixed step: the physics step and its contacts.
    virtual void FixedStep(float /*step*/) {}
    // After Update and the routines: animators and their clip events.
    virtual void Animate(float /*deltaTime*/) {}
    // After LateUpdate: drawing and presenting.
    virtual void Render() {}
    // The very end of the frame, after destruction and scene activation.
    virtual void EndFrame() {}
};

struct EngineSystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
};

// Every engine system, in the order in which each phase calls them. The one table lives in
// engine/host/EngineSystems.cpp, the layer that sees every system; the engine's constructor calls
// it (a link-time seam: core names no system above it).
std::vector<EngineSystemEntry> MakeEngineSystems();

}  // namespace engine
