#pragma once

#include "engine/core/Vector.h"

// The climber's contact areas and where a stage point puts it, in world units. The stage builder
// and the character's builder share them so that a ledge's hold, landing area and climb positions
// fit the character that uses them. The unrotated character faces left (its hand reaches to -x).
namespace game::climber_shape {

inline constexpr engine::Vector2 BodySize{0.44f, 0.64f};  // capsule, centred on the origin
inline constexpr engine::Vector2 LegsOffset{0.0f, -0.30f};
inline constexpr engine::Vector2 LegsSize{0.30f, 0.12f};
inline constexpr engine::Vector2 HandOffset{-0.16f, 0.40f};
inline constexpr float HandRadius = 0.12f;
inline constexpr float SpriteSize = 0.9f;  // the frame's height on screen

// A ledge: its solid slab below the top surface and the landing area above it.
inline constexpr float LedgeThickness = 0.3f;
inline constexpr float LandingAreaHeight = 0.3f;
// The hold at the ledge's open tip (relative to the tip, for a point on the left wall).
inline constexpr engine::Vector2 HoldOffset{0.05f, -0.2f};
inline constexpr engine::Vector2 HoldSize{0.36f, 0.5f};
// Where the character's origin goes while it hangs, halfway up, and once it stands on top.
inline constexpr engine::Vector2 GrabOffset{0.2f, -0.45f};
inline constexpr engine::Vector2 ClimbOffset{-0.05f, 0.15f};
inline constexpr engine::Vector2 ClimbedOffset{-0.35f, 0.34f};

}  // namespace game::climber_shape
