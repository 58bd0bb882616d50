/*
 * Turns an aimed shot into its force vector and lists the grid of shots.
 */
#include "game/bot/AimedShot.h"

#include <cmath>

namespace game {

namespace {

constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;

}  // namespace

engine::Vector2 AimedShot::Force() const {
    return {std::cos(angle * DegreesToRadians) * speed, std::sin(angle * DegreesToRadians) * speed};
}

std::vector<AimedShot> ShotGrid::Shots() const {
    std::vector<AimedShot> shots;
    // The small margin keeps the last angle despite rounding in the repeated additions.
    for (float a = minAngle; a <= maxAngle + 1e-3f; a += angleStep) {
        for (float s = 5.0f; s <= 10.0f + 1e-3f; s += speedStep) {
            shots.push_back({a, s});
        }
    }
    return shots;
}

int ShotGrid::SpeedCount() const {
    // With a step of 0.5 this is 10 + 1 = 11, counting both ends.
    return static_cast<int>(std::lround(5.0f / speedStep)) + 1;
}

}  // namespace game
