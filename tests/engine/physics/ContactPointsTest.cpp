// A collision record's points and relative velocity are those of the world right after the step,
// whatever the callbacks heard before it changed: velocities set, bodies moved and synced by a
// query, put to sleep, made static, colliders switched off or turned into triggers. A copy kept
// past the callback holds them too.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using physics_test::Box;

constexpr float kStep = 0.02f;

// What one hearer read from one record.
struct Reading {
    std::string hearer;
    std::string other;
    int count = 0;
    ContactPoint2D points[Collision2D::MaxContacts];
    Vector2 velocity;

    static Reading Of(const std::string& hearer, const Collision2D& c) {
        Reading r;
        r.hearer = hearer;
        r.other = c.GetGameObject() != nullptr ? c.GetGameObject()->GetName() : "?";
        r.count = c.GetContactCount();
        for (int i = 0; i < r.count; ++i) {
            r.points[i] = c.GetContact(i);
        }
        r.velocity = c.GetRelativeVelocity();
        return r;
    }
    // Exactly (a zero's sign aside: it follows which collider the world calls the first one,
    // and that follows the order in which the objects were made, which differs from one engine
    // to the next in a process).
    bool operator==(const Reading& o) const {
        if (hearer != o.hearer || other != o.other || count != o.count || velocity != o.velocity) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            if (points[i].point != o.points[i].point || points[i].normal != o.points[i].normal ||
                points[i].separation != o.points[i].separation) {
                return false;
            }
        }
        return true;
    }
};

std::ostream& operator<<(std::ostream& out, const Reading& r) {
    out << r.hearer << " <- " << r.other << " n=" << r.count;
    for (int i = 0; i < r.count; ++i) {
        out << " [" << r.points[i].point.x << " " << r.points[i].point.y << " "
            << r.points[i].normal.x << " " << r.points[i].normal.y << " " << r.points[i].separation
            << "]";
    }
    return out << " v=" << r.velocity.x << "," << r.velocity.y;
}

// Reads every enter and stay record while armed.
class Reader : public Component {
public:
    std::vector<Reading>* readings = nullptr;
    bool armed = false;
    void OnCollisionEnter2D(const Collision2D& c) override { Read(c); }
    void OnCollisionStay2D(const Collision2D& c) override { Read(c); }

private:
    void Read(const Collision2D& c) {
        if (armed) {
            readings->push_back(Reading::Of(GetGameObject().GetName(), c));
        }
    }
};

// Keeps a copy of the first record it hears while armed, without reading it.
class Keeper : public Component {
public:
    std::optional<Collision2D> kept;
    bool armed = false;
    void OnCollisionEnter2D(const Collision2D& c) override { Keep(c); }
    void OnCollisionStay2D(const Collision2D& c) override { Keep(c); }

private:
    void Keep(const Collision2D& c) {
        if (armed && !kept) {
            kept = c;
        }
    }
};

// Changes the world once, at the first record it hears while armed.
class Changer : public Component {
public:
    std::function<void()> change;
    bool armed = false;
    void OnCollisionEnter2D(const Collision2D&) override { Change(); }
    void OnCollisionStay2D(const Collision2D&) override { Change(); }

private:
    void Change() {
        if (armed && change) {
            std::exchange(change, nullptr)();
        }
    }
};

// Two balls rolling on a floor. The floor's changer comes before its reader, so at least the
// floor's reading of the contact at which it changes the world, and every reading of the other
// contact, come after the change.
struct Scene {
    GameObject* floor = nullptr;
    GameObject* balls[2] = {nullptr, nullptr};
    Changer* changer = nullptr;
    Keeper* keeper = nullptr;
    std::vector<Reader*> readers;
    std::vector<Reading> readings;

    Scene() {
        floor = &Box("floor", {0, 0, 0}, {20, 1});
        changer = &floor->AddComponent<Changer>();
        readers.push_back(&floor->AddComponent<Reader>());
        for (int i = 0; i < 2; ++i) {
            GameObject& ball = GameObject::Create("ball" + std::to_string(i));
            ball.GetTransform().SetPosition({-2.0f + 3.0f * static_cast<float>(i), 0.99f, 0});
            ball.AddComponent<CircleCollider2D>().SetRadius(0.5f);
            ball.AddComponent<Rigidbody2D>().SetVelocity({2.0f - 3.0f * static_cast<float>(i), 0});
            if (i == 1) {
                keeper = &ball.AddComponent<Keeper>();  // copies the record before it is read
            }
            readers.push_back(&ball.AddComponent<Reader>());
            balls[i] = &ball;
        }
        for (Reader* r : readers) {
            r->readings = &readings;
        }
    }
    Rigidbody2D& BallBody(int i) { return *balls[i]->GetComponent<Rigidbody2D>(); }

    // The readings of step `armedStep` (the first is 1: the enters), with `change` made in it
    // before anyone read; then a few more steps, after which the kept copy is read.
    std::vector<Reading> Run(int armedStep, std::function<void(Scene&)> change,
                             std::optional<Reading>& kept) {
        auto& physics = Engine::Current().GetSystem<PhysicsSystem>();
        if (change) {
            changer->change = [this, change] { change(*this); };
        }
        for (int step = 1; step <= armedStep + 3; ++step) {
            const bool armed = step == armedStep;
            changer->armed = armed;
            keeper->armed = armed;
            for (Reader* r : readers) {
                r->armed = armed;
            }
            physics.FixedStep(kStep);
        }
        if (keeper->kept) {
            kept = Reading::Of(balls[1]->GetName(), *keeper->kept);
        }
        return readings;
    }
};

struct Outcome {
    std::vector<Reading> readings;
    std::optional<Reading> kept;
};

Outcome RunScene(int armedStep, std::function<void(Scene&)> change) {
    Engine engine;
    Scene scene;
    Outcome outcome;
    outcome.readings = scene.Run(armedStep, std::move(change), outcome.kept);
    return outcome;
}

TEST(ContactPointsTest, ReadersSeeTheWorldOfTheStepWhateverEarlierHearersChanged) {
    const struct {
        const char* name;
        std::function<void(Scene&)> change;
    } cases[] = {
        {"velocities set",
         [](Scene& s) {
             s.BallBody(0).SetVelocity({3.0f, 7.0f});
             s.BallBody(1).SetVelocity({-3.0f, 7.0f});
         }},
        {"balls moved and synced by a query",
         [](Scene& s) {
             for (GameObject* ball : s.balls) {
                 const Vector3 p = ball->GetTransform().GetPosition();
                 ball->GetTransform().SetPosition({p.x + 0.3f, p.y + 0.1f, p.z});
             }
             Physics2D::Raycast({0, 5}, {0, -1});
         }},
        {"balls put to sleep",
         [](Scene& s) {
             s.BallBody(0).Sleep();
             s.BallBody(1).Sleep();
         }},
        {"balls made static (their contacts go)",
         [](Scene& s) {
             s.BallBody(0).SetBodyType(RigidbodyType2D::Static);
             s.BallBody(1).SetBodyType(RigidbodyType2D::Static);
         }},
        {"ball colliders switched off (their contacts go)",
         [](Scene& s) {
             s.balls[0]->GetComponent<Collider2D>()->SetEnabled(false);
             s.balls[1]->GetComponent<Collider2D>()->SetEnabled(false);
         }},
        {"floor made a trigger and rebuilt by a query",
         [](Scene& s) {
             s.floor->GetComponent<Collider2D>()->SetIsTrigger(true);
             Physics2D::Raycast({0, 5}, {0, -1});
         }},
    };
    // Step 1 delivers the enters (whose velocity was taken when the contacts began), step 6
    // stays.
    for (const int armedStep : {1, 6}) {
        const Outcome reference = RunScene(armedStep, nullptr);
        // Each contact heard by the floor and by its ball.
        ASSERT_EQ(reference.readings.size(), 4u) << "step " << armedStep;
        for (const Reading& r : reference.readings) {
            ASSERT_EQ(r.count, 1) << r;
        }
        ASSERT_TRUE(reference.kept.has_value());
        EXPECT_EQ(std::count(reference.readings.begin(), reference.readings.end(), *reference.kept),
                  1)
            << "the copy holds what its reader read";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(armedStep));
            const Outcome changed = RunScene(armedStep, c.change);
            // A contact that ended before it was heard is not heard (the one the change was
            // made at is).
            EXPECT_GE(changed.readings.size(), 2u);
            for (const Reading& r : changed.readings) {
                EXPECT_EQ(std::count(reference.readings.begin(), reference.readings.end(), r), 1)
                    << r;
            }
            if (changed.kept) {
                EXPECT_EQ(*changed.kept, *reference.kept);
            }
        }
    }
}

}  // namespace
