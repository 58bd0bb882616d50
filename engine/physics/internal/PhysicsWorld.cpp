/*
 * Keeps a Box2D world in agreement with the scene's transforms, rigidbodies and colliders. Each
 * component in the world holds its table index plus one in _slot, with 0 for "not in the world",
 * and freed places are reused so the indices stay stable. Changes only mark slots dirty; the next
 * sync moves bodies first, then rebuilds the fixtures whose shape, host or place on the host
 * changed. Step syncs, runs queued moves through the solver, writes the results back to the
 * transforms and then delivers contact events. Callbacks may add or remove colliders meanwhile, so
 * those exits are queued behind the event being delivered.
 */
#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/ShapeBuilder.h"

namespace engine {
namespace {

// Components hold angular velocity in degrees per second and Box2D in radians, so values are
// divided by this on the way in and multiplied on the way out: 180 goes in as about 3.14.
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// A body's frame in the world: its position and its turn about Z. A mirrored object (a rotation
// of 180 about Y) keeps an unmirrored frame; the mirror goes into its fixtures.
struct Frame {
    b2Vec2 position;
    float angle = 0.0f;  // radians, counter-clockwise on screen

    // Turns counter-clockwise, then shifts: at 90 degrees the point (1, 0) goes to (0, 1) plus the
    // position. There is no scale in it, so its inverse strips just the place and the turn from a
    // world matrix.
    Affine ToAffine() const {
        Affine a;
        const float c = std::cos(angle), s = std::sin(angle);
        a.m[0][0] = c, a.m[0][1] = -s;
        a.m[1][0] = s, a.m[1][1] = c;
        a.t = {position.x, position.y, 0.0f};
        return a;
    }
};

Frame FrameOf(const Affine& world) {
    Frame f;
    f.position = {world.t.x, world.t.y};
    // The angle is read from where the X axis points. A turn of 180 about Y alone sends that axis
    // to (-1, 0), which would read as half a turn; negating it gives (1, 0) and the angle 0.
    f.angle = world.MirrorsXY() ? std::atan2(-world.m[1][0], -world.m[0][0])
                                : std::atan2(world.m[1][0], world.m[0][0]);
    return f;
}

bool FiniteFrame(const Frame& f) {
    return std::isfinite(f.position.x) && std::isfinite(f.position.y) && std::isfinite(f.angle);
}

// Compares the offset in the plane as well as the 2x2 part. The tolerance absorbs the rounding
// that comes from multiplying by an inverse, so a child carried along by its body is not rebuilt
// for it. SyncCollider compares with the matrix of the last build, so slow drift still adds up to
// a rebuild.
bool SameLinearPart(const Affine& a, const Affine& b) {
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            if (std::fabs(a.m[i][j] - b.m[i][j]) > 1e-5f) {
                return false;
            }
        }
    }
    return std::fabs(a.t.x - b.t.x) <= 1e-5f && std::fabs(a.t.y - b.t.y) <= 1e-5f;
}

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

}  // namespace

// The former watcher is read in the initializer list, before the body installs this world in its
// place, so the destructor can put it back.
PhysicsWorld::PhysicsWorld()
    : _world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      _formerWatcher(Transform::GetWatcher()) {
    EditWorld().SetContactListener(&_contacts);
    Transform::SetWatcher(this);
    // The step's events, and the lists that switching a collider off fills (its place, its
    // exits, and the exits its callbacks cause), are sized now: the first landing or catch of a
    // climb allocates nothing.
    constexpr std::size_t kExits = ContactTracker::kEventsOfAStep;
    _events.reserve(kExits);
    _freeColliders.reserve(kExits);
    _removalExits.reserve(kExits);
    _nestedExits.reserve(kExits);
    _queued.reserve(kExits);
}

PhysicsWorld::~PhysicsWorld() {
    EditWorld().SetContactListener(nullptr);
    // The former watcher returns only if this world is still the one installed; a watcher set
    // later is left alone.
    if (Transform::GetWatcher() == this) {
        Transform::SetWatcher(_formerWatcher);
    }
}

// The world and its bodies are made as non-const objects; they are held as const only so that
// every change comes through here.
b2World& PhysicsWorld::EditWorld() {
    // This comes before the reference is handed out, so contact points are settled while the world
    // is still unchanged. Edit does the same for a body, and any new way to a non-const world or
    // body has to keep that order.
    _contacts.SettlePoints();
    return const_cast<b2World&>(*_world);
}

b2Body* PhysicsWorld::Edit(const b2Body* body) {
    _contacts.SettlePoints();
    return const_cast<b2Body*>(body);
}

// Slot 1 is _bodies[0]; a component outside the world has slot 0 and gets null.
const b2Body* PhysicsWorld::BodyOf(const Rigidbody2D& rb) const {
    return rb._slot == 0 ? nullptr : _bodies[rb._slot - 1].body;
}

b2Body* PhysicsWorld::EditBody(const Rigidbody2D& rb) {
    const b2Body* body = BodyOf(rb);
    return body != nullptr ? Edit(body) : nullptr;
}

// Null when there is no engine or it has no physics system, so callers have to check.
PhysicsWorld* PhysicsWorld::Current() {
    if (!Engine::Exists()) {
        return nullptr;
    }
    PhysicsSystem* system = Engine::Current().FindSystem<PhysicsSystem>();
    return system != nullptr ? &system->World() : nullptr;
}

// --- bodies ---

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    // A second add does nothing, which keeps one slot and one AddWatch for the one RemoveBody that
    // undoes them.
    if (rb._slot != 0) {
        return;
    }
    std::uint32_t index;
    if (!_freeBodies.empty()) {
        index = _freeBodies.back();
        _freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_bodies.size());
        _bodies.emplace_back();
    }
    // The reference is taken after emplace_back, which may have moved the whole table.
    BodySlot& slot = _bodies[index];
    Transform& t = rb.GetTransform();
    const Affine world = t.LocalToWorld();
    Frame frame = FrameOf(world);
    if (!FiniteFrame(frame)) {
        Log::Error(LogContext::Name(rb) +
                   ": the position is not a finite number; the body starts at the origin");
        frame = Frame{};
    }
    b2BodyDef def;
    def.type = ToB2(rb._bodyType);
    def.position = frame.position;
    def.angle = frame.angle;
    def.linearVelocity = {rb._velocity.x, rb._velocity.y};
    def.angularVelocity = rb._angularVelocity / kRadToDeg;
    def.gravityScale = rb._gravityScale;
    def.fixedRotation = rb._freezeRotation;
    def.userData.pointer = PackId(rb.Id());  // contacts name the body they belong to
    slot.body = EditWorld().CreateBody(&def);
    slot.owner = rb;
    // The transform counts as synced as it stands, so SyncBodies leaves the body alone until the
    // transform changes again. After a bad position the body therefore stays at the origin until
    // then.
    slot.syncedVersion = t.Version();
    slot.writtenAngle = frame.angle;
    slot.mirrored = world.MirrorsXY();
    slot.used = true;
    rb._slot = index + 1;
    t.AddWatch();
    // A new epoch gets colliders past the first early return in SyncCollider even when their own
    // transform and shape are unchanged. It does not put them in the dirty list; marking the
    // subtree below does that.
    ++_bodyEpoch;
    ApplyMass(rb);
    // Colliders below find their new body at the next step.
    MarkSubtreeDirty(rb.GetGameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (rb._slot == 0) {
        return;
    }
    const std::uint32_t index = rb._slot - 1;
    BodySlot& slot = _bodies[index];
    // The velocities go back to the component in its own units, so adding the body again carries
    // on with them.
    const b2Vec2 v = slot.body->GetLinearVelocity();
    rb._velocity = {v.x, v.y};
    rb._angularVelocity = slot.body->GetAngularVelocity() * kRadToDeg;
    // The colliders on the body are rebuilt in the order of their places in the table.
    _hostedScratch.clear();
    // Host inserts at the head, so this chain runs from newest to oldest. The indices are copied
    // out first because Unhost clears the links that the walk follows.
    for (std::uint32_t i = slot.firstHosted; i != kNoSlot; i = _colliders[i].nextHosted) {
        _hostedScratch.push_back(i);
    }
    std::sort(_hostedScratch.begin(), _hostedScratch.end());
    for (const std::uint32_t i : _hostedScratch) {
        ColliderSlot& c = _colliders[i];
        Unhost(i);
        c.fixtures.clear();  // destroyed with the body
        c.host = nullptr;
        // No lookup result equals this mark, so the next sync sees a changed host and builds the
        // fixtures anew, on another body or on a static one.
        c.hostSlot = kUnbuilt;
        MarkDirty(i);
    }
    EditWorld().DestroyBody(Edit(slot.body));
    ++_bodyEpoch;
    // A move still queued would make StartMoves use a slot that no longer has a body.
    if (slot.moving) {
        std::erase(_moves, index);
    }
    slot = BodySlot{};  // a place left in _dirtyBodies is skipped as clean
    _freeBodies.push_back(index);
    rb._slot = 0;
    rb.GetTransform().RemoveWatch();
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    const b2Body* read = BodyOf(rb);
    if (read == nullptr || read->GetType() != b2_dynamicBody) {
        return;
    }
    b2Body* body = Edit(read);
    // First: switching fixed rotation recomputes the mass from the fixtures' densities.
    body->SetFixedRotation(rb._freezeRotation);
    // Starts again from the fixtures the body has now, so that the scaling below is not applied on
    // top of an earlier call's result.
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    // Zero, negative, infinite and NaN masses all become 1.
    const float mass = rb._mass > 0.0f && std::isfinite(rb._mass) ? rb._mass : 1.0f;
    // The inertia is scaled with the mass, which keeps the spread given by the shapes. Fixtures
    // that weigh 2 with inertia 0.5 give 1.5 for a wanted mass of 6. With no mass from fixtures
    // there is no spread to scale, so the inertia takes the mass's number and stays above zero.
    if (data.mass > 0.0f) {
        data.I *= mass / data.mass;
    } else {
        data.I = mass;
    }
    data.mass = mass;
    body->SetMassData(&data);
}

void PhysicsWorld::MoveBody(Rigidbody2D& rb, b2Vec2 target) {
    if (rb._slot == 0) {
        return;
    }
    BodySlot& slot = _bodies[rb._slot - 1];
    // A later call before the step replaces the target, while the flag keeps the body in the list
    // just once.
    slot.moveTarget = target;
    if (!slot.moving) {
        slot.moving = true;
        _moves.push_back(rb._slot - 1);
    }
}

void PhysicsWorld::StartMoves(float step) {
    for (const std::uint32_t index : _moves) {
        BodySlot& slot = _bodies[index];
        b2Body* body = Edit(slot.body);
        // Kept for EndMoves, because the velocity set below serves this one step.
        slot.velocityBeforeMove = body->GetLinearVelocity();
        const b2Vec2 way = slot.moveTarget - body->GetPosition();
        if (way.LengthSquared() > b2_maxTranslationSquared) {
            // Further than the solver lets a body travel in one step: a teleport.
            body->SetTransform(slot.moveTarget, body->GetAngle());
            body->SetLinearVelocity(b2Vec2_zero);
        } else {
            // The velocity that covers the way in exactly one step: 0.1 units in a step of 0.02 s
            // needs 5 units per second. For a dynamic body with gravity -9.81 and scale 1, the
            // correction below adds 0.1962 upwards, which the solver's gravity then takes away.
            b2Vec2 velocity = (1.0f / step) * way;
            if (body->GetType() == b2_dynamicBody) {
                // The solver adds gravity's pull before it moves the body.
                velocity -= (step * body->GetGravityScale()) * World().GetGravity();
            }
            body->SetLinearVelocity(velocity);
        }
        // The solver does not move a sleeping body and WriteBack skips it, so a teleport of one
        // would not reach its transform.
        body->SetAwake(true);
    }
}

void PhysicsWorld::EndMoves() {
    for (const std::uint32_t index : _moves) {
        BodySlot& slot = _bodies[index];
        slot.moving = false;
        // The old velocity comes back whole, so whatever the solver did to this body's linear
        // velocity during the step is dropped.
        Edit(slot.body)->SetLinearVelocity(slot.velocityBeforeMove);
    }
    _moves.clear();
}

// --- colliders ---

void PhysicsWorld::AddCollider(Collider2D& collider) {
    if (collider._slot != 0) {
        return;
    }
    std::uint32_t index;
    if (!_freeColliders.empty()) {
        index = _freeColliders.back();
        _freeColliders.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_colliders.size());
        _colliders.emplace_back();
    }
    ColliderSlot& slot = _colliders[index];
    slot = ColliderSlot{};
    slot.owner = collider;
    slot.used = true;
    collider._slot = index + 1;
    _contacts.Join(index, collider.Id(), collider.GetGameObject().Id());
    _hearers.Join(index);
    collider.GetTransform().AddWatch();
    // Built before the next step or query, once the code that made it has set its shape.
    MarkDirty(index);
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
    if (collider._slot == 0) {
        return;
    }
    const std::uint32_t index = collider._slot - 1;
    ColliderSlot& slot = _colliders[index];
    // Both are saved now, because DropFixtures clears the host and the reset below clears the
    // rest.
    const b2Body* formerHost = slot.host;
    const std::uint32_t formerHostSlot = slot.hostSlot;
    DropFixtures(slot);
    if (slot.ownStatic != nullptr) {
        EditWorld().DestroyBody(Edit(slot.ownStatic));
    }
    // The reset also clears the dirty flag, so an entry left in _dirtyColliders is skipped.
    slot = ColliderSlot{};
    _freeColliders.push_back(index);
    collider._slot = 0;
    collider.GetTransform().RemoveWatch();
    // A body that lost fixtures needs its centre and inertia worked out again. A collider that
    // stood on its own static body, or was not built, has no such body.
    if (formerHost != nullptr && formerHostSlot != 0 && formerHostSlot != kUnbuilt) {
        if (Rigidbody2D* rb = _bodies[formerHostSlot - 1].owner.Get()) {
            ApplyMass(*rb);
        }
    }

    // A removal made by a contact callback only queues its exits, so it may use the second list
    // while the outer removal is still walking the first.
    std::vector<ContactEvent>& exits = _delivering ? _nestedExits : _removalExits;
    _contacts.Forget(index, exits);
    // The collider has already left the table when its exits go out. Outside a callback they are
    // delivered before this method returns; inside one, Announce only queues them.
    for (std::size_t i = 0; i < exits.size(); ++i) {
        const ContactEvent e = exits[i];
        Announce(e);
    }
}

Rigidbody2D* PhysicsWorld::AttachedBody(const Collider2D& collider) {
    if (collider._slot == 0) {
        return nullptr;
    }
    ColliderSlot& slot = _colliders[collider._slot - 1];
    // A collider just added or moved may not have its host yet. This syncs all the dirty
    // colliders, not just the one asked about.
    if (slot.dirty) {
        SyncColliders();
    }
    // hostSlot is set even when the shape could not be built, so such a collider still reports the
    // body it belongs to.
    if (slot.hostSlot == 0 || slot.hostSlot == kUnbuilt) {
        return nullptr;
    }
    return _bodies[slot.hostSlot - 1].owner.Get();
}

bool PhysicsWorld::Touching(const Collider2D& a, const Collider2D& b) const {
    return a._slot != 0 && b._slot != 0 &&
           _contacts.Touching(a._slot - 1, a.Id(), b._slot - 1, b.Id());
}

Collider2D* PhysicsWorld::ColliderOf(b2Fixture& fixture) const {
    const std::uint32_t slot = ColliderSlotOf(fixture);
    // The index comes from the tag that Rebuild gives each fixture. One past the end of the table,
    // or one whose owner is gone, gives null.
    return slot < _colliders.size() ? _colliders[slot].owner.Get() : nullptr;
}

void PhysicsWorld::MarkDirty(const Collider2D& collider) {
    if (collider._slot != 0) {
        MarkDirty(collider._slot - 1);
    }
}

void PhysicsWorld::MarkDirty(std::uint32_t index) {
    ColliderSlot& slot = _colliders[index];
    // The flag keeps a slot from being listed twice, except when it is freed and taken again
    // before a sync. Then its index stands in the list twice: the first pass clears the flag and
    // the second is skipped.
    if (!slot.dirty) {
        slot.dirty = true;
        _dirtyColliders.push_back(index);
    }
}

void PhysicsWorld::MarkSubtreeDirty(GameObject& root) {
    // Colliders that belong to another body further down may be marked too. Their sync finds the
    // same host and leaves their fixtures alone.
    root.VisitTree(false, [&](GameObject& o) {
        o.GetComponents(_colliderScratch);
        for (const Collider2D* c : _colliderScratch) {
            MarkDirty(*c);
        }
        return true;
    });
}

void PhysicsWorld::MarkBodyDirty(std::uint32_t index) {
    BodySlot& slot = _bodies[index];
    if (!slot.dirty) {
        slot.dirty = true;
        _dirtyBodies.push_back(index);
    }
}

void PhysicsWorld::OnWatchedTransformChanged(Transform& transform) {
    // WriteBack's own changes come from the bodies, so marking them here would send each moved
    // body through a needless sync.
    if (_writingBack) {
        return;
    }
    transform.GetGameObject().GetComponents(_componentScratch);
    for (Component* c : _componentScratch) {
        if (const auto* collider = dynamic_cast<const Collider2D*>(c)) {
            MarkDirty(*collider);
        } else if (const auto* rb = dynamic_cast<const Rigidbody2D*>(c); rb && rb->_slot != 0) {
            MarkBodyDirty(rb->_slot - 1);
        }
    }
}

std::uint32_t PhysicsWorld::HostSlotFor(const Collider2D& collider) const {
    // The rigidbody found here decides alone. If it is not in the world its slot is 0, and the
    // collider gets a static body of its own instead of a search further up.
    const Rigidbody2D* rb = collider.GetGameObject().GetComponentInParent<Rigidbody2D>();
    return rb != nullptr ? rb->_slot : 0;
}

void PhysicsWorld::DropFixtures(ColliderSlot& slot) {
    // A null host means there is nothing to destroy, as after a failed build or once RemoveBody
    // has taken the fixtures along with the body. hostSlot is left for the caller to set.
    if (slot.host != nullptr) {
        b2Body* host = Edit(slot.host);
        for (b2Fixture* f : slot.fixtures) {
            host->DestroyFixture(f);
        }
    }
    slot.fixtures.clear();
    slot.host = nullptr;
    // The index is worked out from the address, so the slot passed in must be the element of
    // _colliders itself and not a copy.
    Unhost(static_cast<std::uint32_t>(&slot - _colliders.data()));
}

void PhysicsWorld::Host(std::uint32_t collider, std::uint32_t body) {
    ColliderSlot& c = _colliders[collider];
    BodySlot& b = _bodies[body];
    // Links the collider in at the head of the body's chain. It must not be in a chain already;
    // SyncCollider makes sure of that by calling DropFixtures before Rebuild.
    c.hostedBy = body;
    c.prevHosted = kNoSlot;
    c.nextHosted = b.firstHosted;
    if (b.firstHosted != kNoSlot) {
        _colliders[b.firstHosted].prevHosted = collider;
    }
    b.firstHosted = collider;
}

void PhysicsWorld::Unhost(std::uint32_t collider) {
    ColliderSlot& c = _colliders[collider];
    if (c.hostedBy == kNoSlot) {
        return;
    }
    // With no predecessor the collider is the head, so the body's first link moves on instead.
    // Taking 4 out of 7, 4, 2 makes 2 follow 7 and 7 precede 2.
    if (c.prevHosted != kNoSlot) {
        _colliders[c.prevHosted].nextHosted = c.nextHosted;
    } else {
        _bodies[c.hostedBy].firstHosted = c.nextHosted;
    }
    if (c.nextHosted != kNoSlot) {
        _colliders[c.nextHosted].prevHosted = c.prevHosted;
    }
    c.hostedBy = c.prevHosted = c.nextHosted = kNoSlot;
}

void PhysicsWorld::SyncCollider(ColliderSlot& slot, Collider2D& collider) {
    Transform& t = collider.GetTransform();
    const std::uint64_t version = t.Version();
    // Reparenting moves the transform, and bodies joining or leaving move the epoch, so the host
    // only needs looking for again when one of them changed.
    if (version == slot.version && collider._shapeRevision == slot.builtRevision &&
        slot.bodyEpoch == _bodyEpoch && slot.hostSlot != kUnbuilt) {
        return;
    }
    const std::uint32_t want = HostSlotFor(collider);
    const bool hostChanged = want != slot.hostSlot;
    // Recorded even if the host turns out the same, so the next call can return early without
    // searching the parents again.
    slot.bodyEpoch = _bodyEpoch;
    if (!hostChanged && version == slot.version && collider._shapeRevision == slot.builtRevision) {
        return;
    }
    slot.version = version;
    const Affine world = t.LocalToWorld();

    const b2Body* host;
    Affine toBody;
    if (want == 0) {
        const Frame frame = FrameOf(world);
        if (!FiniteFrame(frame)) {
            // Without a finite place the collider has no fixtures. The unbuilt mark keeps the
            // early returns from stopping a new try when it is next marked dirty.
            DropFixtures(slot);
            slot.hostSlot = kUnbuilt;
            return;
        }
        if (slot.ownStatic == nullptr) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = frame.position;
            def.angle = frame.angle;
            slot.ownStatic = EditWorld().CreateBody(&def);
        } else if (slot.ownStatic->GetPosition() != frame.position ||
                   slot.ownStatic->GetAngle() != frame.angle) {
            // The body carries its fixtures along. A plain move or turn leaves toBody as it was,
            // so nothing is rebuilt below.
            Edit(slot.ownStatic)->SetTransform(frame.position, frame.angle);
        }
        host = slot.ownStatic;
        // What remains once place and turn are taken out, such as scale and mirroring. A collider
        // at (3, 4), turned by 90 degrees and scaled by 2, leaves just the scale of 2 with no
        // offset.
        toBody = frame.ToAffine().Inverse() * world;
    } else {
        const BodySlot& body = _bodies[want - 1];
        host = body.body;
        // Measured between the two transforms, so the result stays the same, within rounding,
        // while the collider moves together with its body.
        const Frame frame = FrameOf(body.owner->GetTransform().LocalToWorld());
        toBody = frame.ToAffine().Inverse() * world;
    }

    // After a failed build the slot's host is null and differs from any host, so each later change
    // that gets this far tries the shape again.
    if (hostChanged || host != slot.host || collider._shapeRevision != slot.builtRevision ||
        !SameLinearPart(toBody, slot.toBody)) {
        const std::uint32_t formerHostSlot = slot.hostSlot;
        DropFixtures(slot);
        slot.toBody = toBody;
        slot.builtRevision = collider._shapeRevision;
        slot.hostSlot = want;
        Rebuild(slot, collider, *host);
        if (want != 0) {
            ApplyMass(*_bodies[want - 1].owner);
        }
        // The body that lost the fixtures needs new mass data too. One that left the world has
        // already set its colliders to unbuilt, so this slot number still means the body they came
        // from.
        if (formerHostSlot != want && formerHostSlot != 0 && formerHostSlot != kUnbuilt) {
            if (Rigidbody2D* rb = _bodies[formerHostSlot - 1].owner.Get()) {
                ApplyMass(*rb);
            }
        }
    }
    // By now the fixtures have moved off the collider's own static body, so it can go.
    if (want != 0 && slot.ownStatic != nullptr) {
        EditWorld().DestroyBody(Edit(slot.ownStatic));
        slot.ownStatic = nullptr;
    }
}

void PhysicsWorld::Rebuild(ColliderSlot& slot, Collider2D& collider, const b2Body& host) {
    std::string error;
    b2Body& body = *Edit(&host);
    if (BuildFixtures(collider, slot.toBody, body, FixtureTag(collider._slot - 1), slot.fixtures,
                      error)) {
        slot.host = &host;
        // Only colliders on a rigidbody's body join a chain; RemoveBody uses it to find what it
        // must release.
        if (slot.hostSlot != 0) {
            Host(collider._slot - 1, slot.hostSlot - 1);
        }
        body.SetAwake(true);
        return;
    }
    slot.host = nullptr;
    // Reported once for each revision of the shape, though the build may be tried many times with
    // the same one.
    if (slot.reportedRevision != collider._shapeRevision) {
        slot.reportedRevision = collider._shapeRevision;
        Log::Error(LogContext::Name(collider) + ": " + error + "; it takes no part in physics");
    }
}

void PhysicsWorld::SyncBodies() {
    // In body order: the order of teleports decides the order in which Box2D finds the new
    // contacts, and with it the order of the contacts' callbacks and of the solver's work.
    std::sort(_dirtyBodies.begin(), _dirtyBodies.end());
    // By index: a log listener told about a bad position might move things.
    for (std::size_t i = 0; i < _dirtyBodies.size(); ++i) {
        BodySlot& slot = _bodies[_dirtyBodies[i]];
        if (!slot.dirty) {
            continue;  // left the world (and the place may have been taken again)
        }
        // Cleared before the work, so a change made by a log listener marks the body again and
        // adds it to the end of this same loop.
        slot.dirty = false;
        Rigidbody2D* rb = slot.owner.Get();
        if (rb == nullptr) {
            continue;
        }
        Transform& t = rb->GetTransform();
        const std::uint64_t version = t.Version();
        if (version == slot.syncedVersion) {
            continue;
        }
        // Stored before the check for a finite frame, so a bad position is reported once per
        // change and not at each sync.
        slot.syncedVersion = version;
        const Affine world = t.LocalToWorld();
        slot.mirrored = world.MirrorsXY();
        const Frame frame = FrameOf(world);
        if (!FiniteFrame(frame)) {
            Log::Error(LogContext::Name(*rb) +
                       ": the position is not a finite number; the body stays where it was");
            continue;
        }
        // A change that leaves place and angle alone, such as scale, neither teleports the body
        // nor wakes it.
        if (slot.body->GetPosition() != frame.position || slot.body->GetAngle() != frame.angle) {
            b2Body* body = Edit(slot.body);
            body->SetTransform(frame.position, frame.angle);
            body->SetAwake(true);
            // This angle came from the transform, so WriteBack must not take it for a turn made by
            // the solver.
            slot.writtenAngle = frame.angle;
        }
    }
    _dirtyBodies.clear();
}

void PhysicsWorld::SyncColliders() {
    // By index: a log listener told about a broken shape might move things.
    for (std::size_t i = 0; i < _dirtyColliders.size(); ++i) {
        ColliderSlot& slot = _colliders[_dirtyColliders[i]];
        if (!slot.dirty) {
            continue;  // left the world (and the slot may have been taken again)
        }
        slot.dirty = false;
        if (Collider2D* c = slot.owner.Get()) {
            SyncCollider(slot, *c);
        }
    }
    _dirtyColliders.clear();
}

void PhysicsWorld::WriteBack() {
    _writingBack = true;
    for (BodySlot& slot : _bodies) {
        // Static bodies follow their transforms and not the other way round, and a sleeping body
        // has nothing new to write.
        if (!slot.used || slot.body->GetType() == b2_staticBody || !slot.body->IsAwake()) {
            continue;
        }
        Rigidbody2D* rb = slot.owner.Get();
        if (rb == nullptr) {
            continue;
        }
        Transform& t = rb->GetTransform();
        const b2Vec2 p = slot.body->GetPosition();
        const Vector3 current = t.GetPosition();
        if (current.x != p.x || current.y != p.y) {
            t.SetPosition({p.x, p.y, current.z});
        }
        const float angle = slot.body->GetAngle();
        // Compared with the last angle exchanged and not with the Euler angles, so a body that did
        // not turn keeps its rotation exactly as it was set.
        if (angle != slot.writtenAngle) {
            slot.writtenAngle = angle;
            const Vector3 euler = t.GetEulerAngles();
            // Seen from behind, a turn about Z runs the other way: a mirrored body at 30 degrees
            // on screen gets a Z angle of -30.
            const float sign = slot.mirrored ? -1.0f : 1.0f;
            t.SetEulerAngles({euler.x, euler.y, sign * angle * kRadToDeg});
        }
        // Read after the writes above, so SyncBodies does not take them for a change from outside.
        slot.syncedVersion = t.Version();
    }
    _writingBack = false;
}

void PhysicsWorld::SyncTransforms() {
    // Bodies go first, so that fixtures are added to bodies already standing in their new place.
    SyncBodies();
    SyncColliders();
}

void PhysicsWorld::Step(float step) {
    SyncTransforms();
    StartMoves(step);
    EditWorld().Step(step, kVelocityIterations, kPositionIterations);
    // The moves have to end before any callback runs: callbacks then see the restored velocities,
    // and a move they ask for waits for the next step instead of being cleared here.
    EndMoves();
    WriteBack();
    // Gathered after the transforms are written, so the callbacks see the objects where the step
    // left them.
    _contacts.Gather(_events);
    Deliver(_events);
}

void PhysicsWorld::Deliver(std::vector<ContactEvent>& events) {
    // Callbacks may add or remove colliders (their exits are delivered on the spot); the events
    // of this step stay in this list, and each is checked against the pairs before delivery.
    std::vector<ContactEvent> pending;
    pending.swap(events);
    for (const ContactEvent& e : pending) {
        Announce(e);
    }
    // Gives the buffer back with its capacity, which would otherwise be freed with the local list.
    // The delivered events are still in it.
    pending.swap(events);
    // Every record made for the step's hearers is gone (a copy holds its own points).
    _contacts.ClosePoints();
}

void PhysicsWorld::Announce(const ContactEvent& event) {
    // Keeps one event's callbacks from running inside another's. If a callback removes a collider
    // with two exits, both wait here and go out right after the current event, before the next one
    // of the step.
    if (_delivering) {
        _queued.push_back(event);
        return;
    }
    _delivering = true;
    DeliverContactEvent(event, _contacts, _hearers);
    // By index and with the size read each time, because a callback may make the list longer and
    // move it.
    for (std::size_t i = 0; i < _queued.size(); ++i) {
        const ContactEvent queued = _queued[i];  // a copy: its callbacks may queue more
        DeliverContactEvent(queued, _contacts, _hearers);
    }
    _queued.clear();
    _delivering = false;
}

}  // namespace engine
