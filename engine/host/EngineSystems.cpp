#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineSystem.h"
#include "engine/debug/DebugViewSystem.h"
#include "engine/host/LocalAdScreen.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics3d/TriggerSystem3D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/sdk/AdMediationSdk.h"
#include "engine/sdk/AdSdkSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/video/VideoSystem.h"

namespace engine {
namespace {

template <class S>
S& Add(std::vector<EngineSystemEntry>& systems) {
    auto system = std::make_unique<S>();
    S& made = *system;
    systems.push_back({typeid(S), std::move(system)});
    return made;
}

}  // namespace

// The systems of every engine, in the order each phase of the frame calls them.
std::vector<EngineSystemEntry> MakeEngineSystems() {
    std::vector<EngineSystemEntry> systems;
    AdMediationSdk::SetDefaultScreen([] { return std::make_unique<LocalAdScreen>(); });
    Add<WindowSystem>(systems);  // BeginFrame: the window's events into input; focus pauses
    Add<InputSystem>(systems);   // BeginFrame: this frame's input (recorded or replayed)
    DebugViewSystem& debug = Add<DebugViewSystem>(systems);  // BeginFrame: the F3 key
    Add<PhysicsSystem>(systems);    // FixedStep: the physics step, then its buffered contacts
    Add<TriggerSystem3D>(systems);  // FixedStep: overlaps of the 3D trigger volumes
    Add<AnimatorSystem>(systems);   // Animate: animators and their clip events
    UiSystem& ui = Add<UiSystem>(systems);  // BeginFrame: pointer events to the canvases
    Add<AudioSystem>(systems);              // BeginFrame: clip loads, sources
    Add<VideoSystem>(systems);              // Animate: video frames
    Add<AdSdkSystem>(systems);              // BeginFrame: the SDKs' events, between frames
    RenderSystem& render = Add<RenderSystem>(systems);  // Render: cameras, overlays, present
    render.AddOverlay(ui);                              // the canvases draw over the cameras
    render.AddOverlay(debug);                           // and the debug views over everything
    return systems;
}

}  // namespace engine
