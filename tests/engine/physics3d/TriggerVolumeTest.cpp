/*
 * Checks the overlap test between box and sphere volumes in 3D, for each pairing of shapes with
 * one offset that touches and one that misses. Each case places one volume at the origin and the
 * other at the offset, then calls Overlaps at once, without running a frame first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/TriggerSystem3D.h"
#include "support/EngineFixture.h"

namespace {

using engine::BoxCollider3D;
using engine::Collider3D;
using engine::SphereCollider3D;

class TriggerVolumeTest : public testing_support::EngineTest {
protected:
    template <class C>
    C& Volume(const char* name, engine::Vector3 at) {
        auto& object = engine::GameObject::Create(name);
        object.GetTransform().SetPosition(at);
        return object.AddComponent<C>();
    }
};

TEST_F(TriggerVolumeTest, OverlapsOfBoxesAndSpheres) {
    struct Case {
        bool sphereA;
        bool sphereB;
        engine::Vector3 offset;
        bool overlaps;
    };
    // The results fit boxes of side 1 and spheres of radius 0.5. Two spheres at (0.8, 0.8, 0) are
    // 1.13 apart, more than 1, though boxes there would overlap. For a sphere and a box at (0.9,
    // 0.4, 0), the nearest point of the box is 0.4 away, within the radius.
    for (const Case c :
         {Case{false, false, {0.9f, 0, 0}, true}, Case{false, false, {1.1f, 0, 0}, false},
          Case{true, true, {0.9f, 0, 0}, true}, Case{true, true, {0.8f, 0.8f, 0}, false},
          Case{true, false, {0.9f, 0.4f, 0}, true}, Case{true, false, {0.9f, 0.9f, 0.9f}, false}}) {
        auto make = [&](bool sphere, const char* name, engine::Vector3 at) -> Collider3D& {
            // Both branches need the cast, because the conditional operator finds no common type
            // for references to two sibling classes.
            return sphere ? static_cast<Collider3D&>(Volume<SphereCollider3D>(name, at))
                          : static_cast<Collider3D&>(Volume<BoxCollider3D>(name, at));
        };
        Collider3D& a = make(c.sphereA, "a", {0, 0, 0});
        Collider3D& b = make(c.sphereB, "b", c.offset);
        EXPECT_EQ(engine::TriggerSystem3D::Overlaps(a, b), c.overlaps)
            << c.sphereA << c.sphereB << " " << c.offset.x << "," << c.offset.y;
        engine::Destroy(a.GetGameObject());
        engine::Destroy(b.GetGameObject());
        Frame();
    }
}

}  // namespace
