// The physics step: a stage of static colliders (ledges, walls and trigger areas under one stage
// object) and dynamic bodies with contact counters, stepped at 0.02 s.
//
// BM_PhysicsSteps / BM_PhysicsStepsAwake: 200 static colliders and 20 bodies, 10,000 steps;
// reports steps per second (the goal is above 20,000 in Release). "Awake" keeps every body from
// sleeping (the worst case).
//
// BM_EngineVsBox2D/<statics>/<bodies>: the same stage built once through the engine and once
// directly in Box2D (one static body per static collider, the same fixtures, masses and
// velocities, the same iterations and sleeping), stepped in alternating blocks in one process.
// The Box2D loop does what a game on Box2D alone would do each step: it hears begins through a
// contact listener and copies the awake bodies' poses out after the step. Reports microseconds
// per step of each and their ratio (the goal is at most 1.2). The engine's bodies also hear their
// stays; `box2d_stays_us` and `ratio_stays` are those of a third Box2D world whose loop hears
// them too, the way a game on Box2D alone would: by walking the world's contacts after the step
// and counting the touching ones on the bodies that have a counter.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 0.02f;
constexpr int kSteps = 10000;
constexpr int kComparedSteps = 2000;
constexpr int kBlock = 100;  // steps of one world before the other takes its turn

class ContactCounter : public engine::Component {
public:
    void OnCollisionEnter2D(const engine::Collision2D&) override { ++contacts; }
    void OnCollisionStay2D(const engine::Collision2D&) override { ++contacts; }
    void OnTriggerEnter2D(engine::Collider2D&) override { ++contacts; }
    long contacts = 0;
};

struct StaticPiece {
    engine::Vector2 position;
    engine::Vector2 size;
    bool trigger = false;
};

struct Climber {
    engine::Vector2 position;
    engine::Vector2 velocity;
    bool capsule = false;  // a capsule with frozen rotation, otherwise a rolling circle
};

// Nine ledges in ten on a staggered grid, then as many trigger areas as wall pieces.
std::vector<StaticPiece> StagePieces(int count) {
    std::vector<StaticPiece> pieces;
    const int ledges = count * 9 / 10;
    const int areas = (count - ledges) / 2;
    for (int i = 0; i < ledges; ++i) {
        pieces.push_back({{static_cast<float>(i % 12) * 1.5f - 8.0f + (i / 12 % 2) * 0.7f,
                           static_cast<float>(i / 12) * 1.2f},
                          {0.8f, 0.2f}});
    }
    for (int i = 0; i < areas; ++i) {
        pieces.push_back({{0.0f, static_cast<float>(i) * 2.0f}, {4.0f, 1.0f}, true});
    }
    for (int i = 0; i < count - ledges - areas; ++i) {
        pieces.push_back(
            {{i % 2 == 0 ? -10.0f : 10.0f, static_cast<float>(i / 2) * 4.0f}, {1.0f, 4.0f}});
    }
    return pieces;
}

std::vector<Climber> Climbers(int count) {
    std::vector<Climber> climbers;
    for (int i = 0; i < count; ++i) {
        climbers.push_back(
            {{static_cast<float>(i % 10) * 1.6f - 7.5f, 18.0f + static_cast<float>(i / 10) * 1.2f},
             {static_cast<float>(i % 7) - 3.0f, 0.0f},
             i % 2 == 0});
    }
    return climbers;
}

constexpr engine::Vector2 kCapsuleSize{0.4f, 0.8f};
constexpr float kCircleRadius = 0.3f;

void BuildStage(int statics, int bodies) {
    using namespace engine;
    GameObject& stage = GameObject::Create("Stage");
    for (const StaticPiece& piece : StagePieces(statics)) {
        GameObject& o = GameObject::Create(piece.trigger ? "area" : "ledge", &stage.GetTransform());
        o.SetTag(piece.trigger ? "SafePoint" : "Stage");
        o.GetTransform().SetPosition({piece.position.x, piece.position.y, 0.0f});
        auto& box = o.AddComponent<BoxCollider2D>();
        box.SetSize(piece.size);
        box.SetIsTrigger(piece.trigger);
    }
    for (const Climber& c : Climbers(bodies)) {
        GameObject& chara = GameObject::Create("chara");
        chara.GetTransform().SetPosition({c.position.x, c.position.y, 0.0f});
        auto& rb = chara.AddComponent<Rigidbody2D>();
        rb.SetFreezeRotation(c.capsule);
        if (c.capsule) {
            chara.AddComponent<CapsuleCollider2D>().SetSize(kCapsuleSize);
        } else {
            chara.AddComponent<CircleCollider2D>().SetRadius(kCircleRadius);
        }
        chara.AddComponent<ContactCounter>();
        rb.SetVelocity(c.velocity);
    }
}

// A box as the engine makes one: a polygon through its four corners.
b2PolygonShape BoxShape(float hx, float hy) {
    const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    b2PolygonShape box;
    box.Set(corners, 4);
    return box;
}

// What a game made on Box2D alone keeps: its world, a listener for the contacts it cares about,
// and the poses it draws its sprites at.
struct Box2DStage {
    struct Listener : b2ContactListener {
        void BeginContact(b2Contact*) override { ++begins; }
        long begins = 0;
    };
    struct Pose {
        b2Vec2 position;
        float angle = 0.0f;
    };

    Listener listener;  // outlives the world
    std::unique_ptr<b2World> world;
    std::vector<b2Body*> bodies;
    std::vector<Pose> poses;
    std::vector<long> stays;  // by body, for a loop that hears stays
    bool hearStays = false;

    void Step() {
        world->Step(kStep, 8, 3);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (bodies[i]->IsAwake()) {
                poses[i] = {bodies[i]->GetPosition(), bodies[i]->GetAngle()};
            }
        }
        if (hearStays) {
            for (b2Contact* c = world->GetContactList(); c != nullptr; c = c->GetNext()) {
                if (c->IsTouching()) {
                    Count(*c->GetFixtureA()->GetBody());
                    Count(*c->GetFixtureB()->GetBody());
                }
            }
        }
    }
    // A dynamic body's user data is its place in `bodies` plus one.
    void Count(b2Body& body) {
        if (const std::uintptr_t index = body.GetUserData().pointer; index != 0) {
            ++stays[index - 1];
        }
    }
};

// The same stage as BuildStage, made directly in Box2D the way the engine makes it.
std::unique_ptr<Box2DStage> BuildBox2DStage(int statics, int bodies, bool hearStays) {
    auto stage = std::make_unique<Box2DStage>();
    stage->hearStays = hearStays;
    stage->world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    b2World* world = stage->world.get();
    world->SetContactListener(&stage->listener);
    b2FixtureDef fixture;
    fixture.density = 1.0f;
    fixture.friction = 0.4f;
    for (const StaticPiece& piece : StagePieces(statics)) {
        b2BodyDef def;
        def.position = {piece.position.x, piece.position.y};
        b2Body* body = world->CreateBody(&def);
        const b2PolygonShape box = BoxShape(piece.size.x * 0.5f, piece.size.y * 0.5f);
        fixture.shape = &box;
        fixture.isSensor = piece.trigger;
        body->CreateFixture(&fixture);
    }
    fixture.isSensor = false;
    for (const Climber& c : Climbers(bodies)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {c.position.x, c.position.y};
        def.linearVelocity = {c.velocity.x, c.velocity.y};
        def.fixedRotation = c.capsule;
        def.userData.pointer = stage->bodies.size() + 1;
        b2Body* body = world->CreateBody(&def);
        if (c.capsule) {
            const float radius = kCapsuleSize.x * 0.5f;
            const float half = kCapsuleSize.y * 0.5f - radius;
            const b2PolygonShape box = BoxShape(radius, half);
            fixture.shape = &box;
            body->CreateFixture(&fixture);
            for (float end : {half, -half}) {
                b2CircleShape circle;
                circle.m_p = {0.0f, end};
                circle.m_radius = radius;
                fixture.shape = &circle;
                body->CreateFixture(&fixture);
            }
        } else {
            b2CircleShape circle;
            circle.m_radius = kCircleRadius;
            fixture.shape = &circle;
            body->CreateFixture(&fixture);
        }
        b2MassData mass;  // 1 kg whatever the area, as Rigidbody2D's default mass
        body->GetMassData(&mass);
        mass.I /= mass.mass;
        mass.mass = 1.0f;
        body->SetMassData(&mass);
        stage->bodies.push_back(body);
    }
    stage->poses.resize(stage->bodies.size());
    stage->stays.resize(stage->bodies.size());
    return stage;
}

void RunSteps(benchmark::State& state, bool allowSleeping) {
    engine::Log::SetStderrEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Engine engine;
            auto& physics = engine.GetSystem<engine::PhysicsSystem>();
            physics.SetAllowSleeping(allowSleeping);
            BuildStage(200, 20);
            state.ResumeTiming();
            for (int i = 0; i < kSteps; ++i) {
                physics.FixedStep(kStep);
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(kSteps) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_PhysicsSteps(benchmark::State& state) {
    RunSteps(state, true);
}
void BM_PhysicsStepsAwake(benchmark::State& state) {
    RunSteps(state, false);
}

void BM_EngineVsBox2D(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    const int statics = static_cast<int>(state.range(0));
    const int bodies = static_cast<int>(state.range(1));
    double engineSeconds = 0.0;
    double box2dSeconds = 0.0;
    double staysSeconds = 0.0;
    for (auto _ : state) {
        engine::Engine engine;
        auto& physics = engine.GetSystem<engine::PhysicsSystem>();
        BuildStage(statics, bodies);
        const std::unique_ptr<Box2DStage> box2d = BuildBox2DStage(statics, bodies, false);
        const std::unique_ptr<Box2DStage> stays = BuildBox2DStage(statics, bodies, true);
        // Untimed: the engine builds its fixtures in its first step, as the Box2D stages were
        // built above.
        physics.FixedStep(kStep);
        box2d->Step();
        stays->Step();
        double iteration = 0.0;
        for (int done = 0; done < kComparedSteps; done += kBlock) {
            const auto t0 = Clock::now();
            for (int i = 0; i < kBlock; ++i) {
                box2d->Step();
            }
            const auto t1 = Clock::now();
            for (int i = 0; i < kBlock; ++i) {
                physics.FixedStep(kStep);
            }
            const auto t2 = Clock::now();
            for (int i = 0; i < kBlock; ++i) {
                stays->Step();
            }
            const auto t3 = Clock::now();
            box2dSeconds += std::chrono::duration<double>(t1 - t0).count();
            iteration += std::chrono::duration<double>(t2 - t1).count();
            staysSeconds += std::chrono::duration<double>(t3 - t2).count();
        }
        benchmark::DoNotOptimize(box2d->poses.data());
        benchmark::DoNotOptimize(stays->poses.data());
        benchmark::DoNotOptimize(stays->stays.data());
        engineSeconds += iteration;
        state.SetIterationTime(iteration);
    }
    const double steps =
        static_cast<double>(kComparedSteps) * static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineSeconds / steps * 1e6;
    state.counters["box2d_us"] = box2dSeconds / steps * 1e6;
    state.counters["ratio"] = engineSeconds / box2dSeconds;
    state.counters["box2d_stays_us"] = staysSeconds / steps * 1e6;
    state.counters["ratio_stays"] = engineSeconds / staysSeconds;
}

BENCHMARK(BM_PhysicsSteps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PhysicsStepsAwake)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineVsBox2D)
    ->Args({200, 20})
    ->Args({2000, 20})
    ->Args({20000, 20})
    ->Args({200, 200})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
