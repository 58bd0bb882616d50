// The cost of one headless frame of the engine core: 1,000 active components with per-frame
// hooks and 100 live routines waiting on frames and time. Goal: under 0.2 ms per frame (Release).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { _angle += engine::Time::DeltaTime() * 90.0f; }
    void FixedUpdate() override { _ticks += 1; }

private:
    float _angle = 0.0f;
    int _ticks = 0;
};

class Idle : public engine::Component {};

engine::Routine Ticker(int* counter, bool useSeconds) {
    while (true) {
        if (useSeconds) {
            co_await engine::WaitForSeconds(0.05);
        } else {
            co_await engine::NextFrame{};
        }
        ++*counter;
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    engine::Log::SetStderrEnabled(false);
    engine::Engine engine;
    int counter = 0;
    for (int i = 0; i < 100; ++i) {
        auto& parent = engine::GameObject::Create("group");
        for (int j = 0; j < 9; ++j) {
            auto& o = engine::GameObject::Create("spinner", &parent.GetTransform());
            o.AddComponent<Spinner>();
        }
        parent.AddComponent<Spinner>();
        auto& host = parent.AddComponent<Idle>();
        host.StartRoutine(Ticker(&counter, i % 2 == 0));
    }
    engine.RunFrames(10);
    for (auto _ : state) {
        engine.RunFrame();
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
