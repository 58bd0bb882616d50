// The physics step: a stage of 200 static colliders (ledges and walls) and 20 dynamic bodies,
// stepped 10,000 times at 0.02 s, contacts delivered to components. Reports steps per second;
// the goal is above 20,000 in Release. "Awake" keeps every body from sleeping (the worst case).
#include <benchmark/benchmark.h>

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

constexpr int kSteps = 10000;

class ContactCounter : public engine::Component {
public:
    void OnCollisionEnter2D(const engine::Collision2D&) override { ++contacts; }
    void OnCollisionStay2D(const engine::Collision2D&) override { ++contacts; }
    void OnTriggerEnter2D(engine::Collider2D&) override { ++contacts; }
    long contacts = 0;
};

void BuildStage() {
    using namespace engine;
    // 180 ledges on a staggered grid, 10 trigger areas, 10 wall pieces.
    for (int i = 0; i < 180; ++i) {
        GameObject& ledge = GameObject::Create("ledge");
        ledge.SetTag("Stage");
        ledge.GetTransform().SetPosition(
            {static_cast<float>(i % 12) * 1.5f - 8.0f + (i / 12 % 2) * 0.7f,
             static_cast<float>(i / 12) * 1.2f, 0.0f});
        ledge.AddComponent<BoxCollider2D>().SetSize({0.8f, 0.2f});
    }
    for (int i = 0; i < 10; ++i) {
        GameObject& area = GameObject::Create("area");
        area.SetTag("SafePoint");
        area.GetTransform().SetPosition({0.0f, static_cast<float>(i) * 2.0f, 0.0f});
        auto& box = area.AddComponent<BoxCollider2D>();
        box.SetSize({4.0f, 1.0f});
        box.SetIsTrigger(true);
    }
    for (int i = 0; i < 10; ++i) {
        GameObject& wall = GameObject::Create("wall");
        wall.SetTag("Stage");
        wall.GetTransform().SetPosition(
            {i % 2 == 0 ? -10.0f : 10.0f, static_cast<float>(i / 2) * 4.0f, 0.0f});
        wall.AddComponent<BoxCollider2D>().SetSize({1.0f, 4.0f});
    }
    for (int i = 0; i < 20; ++i) {
        GameObject& chara = GameObject::Create("chara");
        chara.GetTransform().SetPosition(
            {static_cast<float>(i % 5) * 3.0f - 6.0f, 18.0f + static_cast<float>(i / 5), 0.0f});
        auto& rb = chara.AddComponent<Rigidbody2D>();
        rb.SetFreezeRotation(i % 2 == 0);
        if (i % 2 == 0) {
            chara.AddComponent<CapsuleCollider2D>().SetSize({0.4f, 0.8f});
        } else {
            chara.AddComponent<CircleCollider2D>().SetRadius(0.3f);
        }
        chara.AddComponent<ContactCounter>();
        rb.SetVelocity({static_cast<float>(i % 7) - 3.0f, 0.0f});
    }
}

void RunSteps(benchmark::State& state, bool allowSleeping) {
    engine::Log::SetStderrEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Engine engine;
            auto& physics = engine.GetSystem<engine::PhysicsSystem>();
            physics.SetAllowSleeping(allowSleeping);
            BuildStage();
            state.ResumeTiming();
            for (int i = 0; i < kSteps; ++i) {
                physics.FixedStep(0.02f);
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

BENCHMARK(BM_PhysicsSteps)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PhysicsStepsAwake)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
