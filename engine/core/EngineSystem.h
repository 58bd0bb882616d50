#pragma once

namespace engine {

// An engine subsystem ticked by the frame (physics, animators, input, audio, rendering, UI).
// Systems are not components, so game code cannot switch them off by accident. Each phase calls the
// systems in ascending Order().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int Order() const { return 0; }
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

}  // namespace engine
