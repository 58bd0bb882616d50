/*
 * Checks how Ref handles, deferred destruction and component lookup agree with each other. Destroy
 * only marks an object or component; the Frame that follows removes it, and from then on the Refs
 * to it read as empty. Lookups are stricter than handles: they skip a marked component at once,
 * while a Ref to it still holds until the frame ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Has no behaviour of its own; the tests need just a component type to look up and to point at.
class Marker : public engine::Component {};

class HandleTest : public testing_support::EngineTest {};

TEST_F(HandleTest, DestroyIsDeferredAndHandlesReadEmptyAfterwards) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.GetTransform());
    // The handles are taken before the destruction, one each to the object, to a component of its
    // child and to the child's transform, so the whole subtree is watched.
    Ref<GameObject> parentRef = parent;
    Ref<Marker> childMarker = child.AddComponent<Marker>();
    Ref<engine::Transform> childTransform = child.GetTransform();

    engine::Destroy(parent);
    engine::Destroy(parent);  // twice is harmless
    EXPECT_TRUE(parentRef) << "still alive until the end of the frame";
    EXPECT_TRUE(childMarker);
    Frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childMarker) << "children go with their parent";
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(childMarker.Get(), nullptr);
}

// More components than an object keeps room for inside itself, two of them destroyed.
TEST_F(HandleTest, DestroyingOneComponentKeepsTheObjectAndTheOthersInOrder) {
    auto& o = GameObject::Create("o");
    std::vector<Ref<Marker>> markers;
    for (int i = 0; i < 7; ++i) {
        // Markers are kept in the order they were added, so an index here is also the place in the
        // object's list.
        markers.emplace_back(o.AddComponent<Marker>());
    }
    engine::Destroy(*markers[0]);
    engine::Destroy(*markers[5]);
    // Marker 0 is marked but not yet removed, so the first match is already marker 1.
    EXPECT_EQ(o.GetComponent<Marker>(), markers[1].Get())
        << "a component marked for destruction is not found";
    Frame();
    EXPECT_FALSE(markers[0]);
    EXPECT_FALSE(markers[5]);
    const std::vector<Marker*> left = {markers[1].Get(), markers[2].Get(), markers[3].Get(),
                                       markers[4].Get(), markers[6].Get()};
    EXPECT_EQ(o.GetComponents<Marker>(), left);
    // The transform is a component too and must still lead back to its object after the list has
    // closed its gaps.
    EXPECT_EQ(&o.GetTransform().GetGameObject(), &o);
}

TEST_F(HandleTest, ReusedSlotsDoNotRevive) {
    Ref<Marker> old = GameObject::Create("a").AddComponent<Marker>();
    engine::Destroy(old->GetGameObject());
    Frame();
    // New objects may reuse the old slot; the generation keeps the old handle empty.
    for (int i = 0; i < 8; ++i) {
        // Several new markers give the freed slot a good chance of being taken again.
        GameObject::Create("b").AddComponent<Marker>();
    }
    EXPECT_FALSE(old);
}

TEST_F(HandleTest, FindingComponents) {
    auto& root = GameObject::Create("root");
    auto& mid = GameObject::Create("mid", &root.GetTransform());
    auto& leaf = GameObject::Create("leaf", &mid.GetTransform());
    auto& hidden = GameObject::Create("hidden", &root.GetTransform());
    hidden.SetActive(false);
    Marker& onMid = mid.AddComponent<Marker>();
    Marker& onHidden = hidden.AddComponent<Marker>();

    // The search goes upwards: leaf has no marker, its parent mid does. From root there is nothing
    // further up, and the markers below it do not count.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &onMid);
    EXPECT_EQ(root.GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &onMid);
    // By default the inactive object is left out; passing true brings it in, so 1 becomes 2.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(engine::FindObjectOfType<Marker>(), &onMid);
    EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Marker>(true).back(), &onHidden);
    // With hidden already inactive, this leaves no active marker.
    mid.SetActive(false);
    EXPECT_EQ(engine::FindObjectOfType<Marker>(), nullptr) << "only active objects are found";
}

}  // namespace
