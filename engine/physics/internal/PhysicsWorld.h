#pragma once

// Engine internal (includes Box2D): the world behind PhysicsSystem and the physics components.
// Only engine/physics includes this folder; everything else goes through the component headers
// and PhysicsSystem.h, which name no Box2D type.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/ContactHearers.h"
#include "engine/physics/internal/ContactTracker.h"

namespace engine {

class Collider2D;
class Component;
class GameObject;
class Rigidbody2D;

class PhysicsWorld : public TransformWatcher {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's world, or nullptr without an engine (or before physics exists).
    static PhysicsWorld* Current();

    // Reading Box2D's world and bodies is free. Changing them goes through EditWorld, EditBody
    // and Edit, which first work out the points of the step's contacts that nobody has read
    // yet: a callback that changes the world must change neither what a later hearer of the step
    // reads nor free a contact whose points are still to be read. The world and its bodies are
    // held as const, so that nothing changes them any other way.
    const b2World& World() const { return *_world; }
    b2World& EditWorld();
    // The body in the world (nullptr while the component is not in it).
    const b2Body* BodyOf(const Rigidbody2D& rigidbody) const;
    b2Body* EditBody(const Rigidbody2D& rigidbody);

    void AddBody(Rigidbody2D& rigidbody);
    void RemoveBody(Rigidbody2D& rigidbody);
    // Sets the body's mass from the component after its fixtures changed.
    void ApplyMass(Rigidbody2D& rigidbody);
    // Moves the body to `target` through the next step (by velocity, so it collides on the way),
    // then gives it back the velocity it had.
    void MoveBody(Rigidbody2D& rigidbody, b2Vec2 target);

    void AddCollider(Collider2D& collider);
    // Takes the collider out and delivers the exits of everything it touched.
    void RemoveCollider(Collider2D& collider);
    // The body the collider moves with (its pending changes brought in first).
    Rigidbody2D* AttachedBody(const Collider2D& collider);
    // The collider's shape or settings changed: it is rebuilt before the next step.
    void MarkDirty(const Collider2D& collider);
    bool Touching(const Collider2D& a, const Collider2D& b) const;
    // The collider a fixture belongs to (nullptr once it is gone).
    Collider2D* ColliderOf(b2Fixture& fixture) const;

    void Step(float step);
    // Brings transforms set since the last step into the world (queries see objects where they
    // are now).
    void SyncTransforms();

    int BodyCount() const { return static_cast<int>(_bodies.size() - _freeBodies.size()); }

private:
    static constexpr std::uint32_t kUnbuilt = 0xFFFFFFFFu;
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    struct BodySlot {
        const b2Body* body = nullptr;
        Ref<Rigidbody2D> owner;
        std::uint64_t syncedVersion = 0;
        float writtenAngle = 0.0f;
        b2Vec2 moveTarget{0.0f, 0.0f};
        b2Vec2 velocityBeforeMove{0.0f, 0.0f};
        bool mirrored = false;  // the object's frame as last read from its transform
        bool moving = false;
        std::uint32_t firstHosted = kNoSlot;  // the colliders whose fixtures it holds
        bool dirty = false;                   // in _dirtyBodies
        bool used = false;
    };
    struct ColliderSlot {
        Ref<Collider2D> owner;
        std::vector<b2Fixture*> fixtures;
        const b2Body* host = nullptr;       // the body that holds the fixtures
        const b2Body* ownStatic = nullptr;  // for a collider without a rigidbody
        std::uint32_t hostSlot = kUnbuilt;  // body slot + 1, 0 for its own static body
        // While its fixtures sit on a body of the table: the body's slot, and the neighbours in
        // that body's list of colliders.
        std::uint32_t hostedBy = kNoSlot;
        std::uint32_t prevHosted = kNoSlot;
        std::uint32_t nextHosted = kNoSlot;
        std::uint64_t version = 0;
        std::uint32_t builtRevision = 0;
        std::uint32_t reportedRevision = 0;
        std::uint64_t bodyEpoch = 0;  // _bodyEpoch when the host was last looked for
        Affine toBody;
        bool dirty = false;  // in _dirtyColliders
        bool used = false;
    };

    b2Body* Edit(const b2Body* body);

    // Bodies and colliders are synced only when their transforms, shapes or bodies changed.
    void OnWatchedTransformChanged(Transform& transform) override;
    void MarkDirty(std::uint32_t slot);
    void MarkBodyDirty(std::uint32_t slot);
    void MarkSubtreeDirty(GameObject& root);

    void SyncBodies();
    void SyncColliders();
    void SyncCollider(ColliderSlot& slot, Collider2D& collider);
    void Rebuild(ColliderSlot& slot, Collider2D& collider, const b2Body& host);
    void DropFixtures(ColliderSlot& slot);
    // Enters the collider in the list of the body that now holds its fixtures, and takes it out.
    void Host(std::uint32_t collider, std::uint32_t body);
    void Unhost(std::uint32_t collider);
    void WriteBack();
    void StartMoves(float step);
    void EndMoves();
    void Deliver(std::vector<ContactEvent>& events);
    // Delivers one event, then the exits its callbacks caused (a collider disabled inside a
    // callback); called inside a callback, only queues the event, so every receiver of an event
    // hears it before anything the event led to.
    void Announce(const ContactEvent& event);
    std::uint32_t HostSlotFor(const Collider2D& collider) const;

    std::unique_ptr<const b2World> _world;
    ContactTracker _contacts;
    ContactHearers _hearers;
    std::vector<BodySlot> _bodies;
    std::vector<std::uint32_t> _freeBodies;
    std::vector<std::uint32_t> _moves;        // body slots with a MoveBody for the next step
    std::vector<std::uint32_t> _dirtyBodies;  // body slots whose transforms were set
    std::vector<ColliderSlot> _colliders;
    std::vector<std::uint32_t> _freeColliders;
    std::vector<std::uint32_t> _dirtyColliders;  // slots to sync before the next step
    std::vector<Collider2D*> _colliderScratch;
    std::vector<Component*> _componentScratch;
    std::vector<std::uint32_t> _hostedScratch;
    TransformWatcher* _formerWatcher = nullptr;
    bool _writingBack = false;  // the step's own moves of bodies (their colliders move with them)
    std::vector<ContactEvent> _events;
    std::vector<ContactEvent> _queued;  // caused by callbacks, delivered after the current event
    std::vector<ContactEvent> _removalExits;  // kept so that removing colliders allocates nothing
    std::vector<ContactEvent> _nestedExits;
    bool _delivering = false;
    std::uint64_t _bodyEpoch = 1;  // grows whenever a body joins or leaves
};

// Calls the matching contact hook of every component on the colliders' objects and on their
// bodies' objects (both sides of the pair), unless the pair stopped touching meanwhile.
// `hearers` keeps what the deliveries learnt of who hears each collider.
void DeliverContactEvent(const ContactEvent& event, ContactTracker& tracker,
                         ContactHearers& hearers);

}  // namespace engine
