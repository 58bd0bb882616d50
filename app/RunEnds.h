#pragma once

#include <functional>
#include <vector>

namespace app {

// Conditions that end a run by themselves, checked after every frame (false: end the run).

// Benchmarks: prints the monotonic clock when the first frame of `scene` has been presented.
std::function<bool()> UntilStartupProbe(int scene);

// A screenshot without a frame count: once `firstScene` has faded in, or the start-up has stopped
// on its error screen; after 20 seconds of game time at the latest.
std::function<bool()> UntilFirstSceneShown(int firstScene);

// All of them: the run ends when any one says so.
std::function<bool()> UntilAny(std::vector<std::function<bool()>> conditions);

}  // namespace app
