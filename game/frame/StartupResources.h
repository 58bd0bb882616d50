#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// Checks the packaged resources that the start-up scenes and the services they keep for the whole
// run need (the fade cover's and the dialogs' animator controllers), so that a broken one stops
// the start-up with its name on the loading screen instead of leaving a cover up for good.
// Returns the first problem ("Anim/Fade.json: is not valid JSON: ... line 1, column 6 ..."), or
// nullopt when everything reads.
std::optional<std::string> CheckStartupResources();

// The pictures that the start-up shows first, in the order they appear: the fade cover, the
// loading screen, and the title's first view of a new game (stage 1's wall and ledges, the
// start view's buttons). The host decodes them while the window opens; a picture
// missing from the list is only decoded at its first draw.
std::vector<std::string> StartupPictures();

}  // namespace game
