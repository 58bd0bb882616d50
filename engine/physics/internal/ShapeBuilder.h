#pragma once

// Engine internal (includes Box2D): turns a collider's description into fixtures.

#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

class Collider2D;

// Creates the fixtures of `collider` on `body`. `toBody` maps the collider's local space into
// the body's frame (it carries the object's scale and mirror). Returns false, with `error` saying
// what is wrong with the shape, when the shape cannot be built (no fixtures are made then).
// Each fixture's user data holds `tag`.
bool BuildFixtures(const Collider2D& collider, const Affine& toBody, b2Body& body,
                   std::uintptr_t tag, std::vector<b2Fixture*>& out, std::string& error);

}  // namespace engine
