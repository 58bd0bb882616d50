#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class VideoPlayer;

// Advances the video players once per frame (after Update and the routines) with unscaled time.
class VideoSystem : public EngineSystem {
public:
    VideoSystem();
    void Animate(float deltaTime) override;
    void Add(VideoPlayer& player);
    void Remove(VideoPlayer& player);

private:
    std::vector<VideoPlayer*> _players;
    std::vector<VideoPlayer*> _scratch;
};

}  // namespace engine
