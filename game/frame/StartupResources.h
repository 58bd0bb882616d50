#pragma once

#include <optional>
#include <string>

namespace game {

// Checks the packaged resources that the start-up scenes and the services they keep for the whole
// run need (the fade cover's and the dialogs' animator controllers), so that a broken one stops
// the start-up with its name on the loading screen instead of leaving a cover up for good.
// Returns the first problem ("Anim/Fade.json: is not valid JSON: ... line 1, column 6 ..."), or
// nullopt when everything reads.
std::optional<std::string> CheckStartupResources();

}  // namespace game
