#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Resources.h"

namespace engine {

// The controller file format (JSON, UTF-8), one controller per file under Anim/:
//
//   { "layers": [ { "name": "Base Layer",            optional, "Base Layer"
//                   "defaultState": "Idle",           optional, the first state
//                   "states": [ {
//                       "name": "Idle",               required, unique in the layer
//                       "length": 0.5,                seconds, required, > 0
//                       "loop": true,                 optional, false
//                       "speed": 1,                   optional, 1
//                       "tracks": [ { "path": "Arrow/Head",        optional, "" = own object
//                                     "property": "localPosition.x",
//                                     "interpolation": "linear",   or "constant"; optional
//                                     "keys": [[0, 0], [0.25, 1]] } ],   [seconds, value]
//                       "events": [ { "normalizedTime": 0.5, "function": "PlaySe",
//                                     "int": 0, "float": 0, "string": "Se_Jump" } ] } ] } ] }
//
// Properties: localPosition.x|y|z, localScale.x|y|z, localEulerAngles.z, color.r|g|b|a (through
// the target's ColorTarget), active (0 or 1). Key times lie within [0, length] in ascending order;
// event times within [0, 1]. Unknown members are ignored; wrong types and values are errors.

// Parses a controller. On failure returns nullptr and sets `error` to what is wrong and where
// ("layers[0].states[1].length must be a number greater than 0").
std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text,
                                                            std::string& error);

// Reads a controller file. On failure returns nullptr and sets `error` to "<file>: <problem>".
std::shared_ptr<AnimatorController> ReadAnimatorControllerFile(const ResourceFile& file,
                                                               std::string& error);

// Lets Resources::Load<AnimatorController>("Anim/...") read .json files. A file that cannot be
// read logs "<file>: <problem>" and loads as nullptr. Safe to call more than once.
void RegisterAnimatorControllerLoader();

}  // namespace engine
