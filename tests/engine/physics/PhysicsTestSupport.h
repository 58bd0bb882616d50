/*
 * Builds the colliders and bodies for physics tests and records the contact callbacks their
 * objects receive. A test creates objects with the free functions, attaches the recorder, runs
 * frames and then drains the recorded names to compare them with an expected list. Enters and
 * exits are kept as text in order of arrival, while stays are merely counted, since they repeat
 * and would drown the rest.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace physics_test {

// Writes every contact callback it receives as "<Hook>:<other object's name>".
class ContactLog : public engine::Component {
public:
    std::vector<std::string> events;
    // Grows in step with the collision events but is not emptied by Take(), so front() stays the
    // first collision since the component was added.
    std::vector<engine::Collision2D> collisions;

    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        Collision("CollisionEnter", c);
    }
    void OnCollisionStay2D(const engine::Collision2D&) override { ++stays; }
    void OnCollisionExit2D(const engine::Collision2D& c) override { Collision("CollisionExit", c); }
    void OnTriggerEnter2D(engine::Collider2D& o) override { Trigger("TriggerEnter", o); }
    void OnTriggerStay2D(engine::Collider2D&) override { ++stays; }
    void OnTriggerExit2D(engine::Collider2D& o) override { Trigger("TriggerExit", o); }

    // Counts collision and trigger stays together, and is not reset by Take() either.
    int stays = 0;

    // Events without the stays, then cleared.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

private:
    void Collision(const char* hook, const engine::Collision2D& c) {
        // A record may have no other object; "?" then stands in for its name.
        events.push_back(std::string(hook) + ":" +
                         (c.GetGameObject() ? c.GetGameObject()->GetName() : "?"));
        collisions.push_back(c);
    }
    void Trigger(const char* hook, engine::Collider2D& o) {
        events.push_back(std::string(hook) + ":" + o.GetGameObject().GetName());
    }
};

inline engine::GameObject& Box(const std::string& name, engine::Vector3 position,
                               engine::Vector2 size, bool trigger = false,
                               engine::Transform* parent = nullptr) {
    engine::GameObject& o = engine::GameObject::Create(name, parent);
    // Local to the parent if one is given; without a parent this is the world position.
    o.GetTransform().SetLocalPosition(position);
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return o;
}

inline engine::Rigidbody2D& Body(engine::GameObject& o) {
    auto& rb = o.AddComponent<engine::Rigidbody2D>();
    return rb;
}

// A dynamic body without gravity, so it stays where the test puts it.
inline engine::Rigidbody2D& FloatingBody(engine::GameObject& o) {
    // The body stays dynamic, so it still makes contacts with colliders that have no body.
    auto& rb = Body(o);
    rb.SetGravityScale(0.0f);
    return rb;
}

}  // namespace physics_test
