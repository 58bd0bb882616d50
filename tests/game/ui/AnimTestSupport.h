#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerParser.h"
#include "engine/core/GameObject.h"

namespace ui_test {

// Two looping states of one second and a "Show" of 0.1 s (6 frames at 60 per second).
constexpr const char* kLoopsAndShow = R"({"layers": [{"states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Walk", "length": 1, "loop": true},
    {"name": "Show", "length": 0.1}]}]})";

inline engine::Animator& AddAnimator(engine::GameObject& object,
                                     const char* controller = kLoopsAndShow) {
    auto& animator = object.AddComponent<engine::Animator>();
    std::string error;
    animator.SetController(engine::ParseAnimatorController(controller, error));
    return animator;
}

inline int StateHash(const char* name) {
    return engine::Animator::StringToHash(std::string("Base Layer.") + name);
}

}  // namespace ui_test
