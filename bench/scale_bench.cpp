// How the engine's per-item costs grow with the size of the world. Each cost is measured at three
// sizes and printed per item, with the ratio of the largest size's cost to the smallest's: a cost
// that grows linearly keeps a ratio near 1, a super-linear term shows as a ratio well above it.
//
//   hooks    one component's Update in a headless frame (N components)
//   routines one waiting routine's turn in a headless frame (N routines)
//   create   making one object with a component (a routine on one in ten; N objects made)
//   destroy  destroying one of N such objects (all of them in two frames)
//   churn    what destroying and making a group of 10 such objects among N adds to a frame
//   statics  one physics step per static collider (N static colliders, 20 bodies)
//   ends     a step in which N touching contacts end at once, per contact (N balls lifted off
//            the floor they rest on)
//   begins   the two steps in which N contacts begin at once, per contact (the balls put back)
//   bodies   destroying one of N objects with a body and a collider (all of them in one frame)
//
// Every figure is the median of several runs, the sizes taking turns, in CPU time. Usage:
// scale_bench [runs] [item...] (default 7 runs, every item).
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// The thread's own CPU time: on a shared machine with more runnable threads than cores, wall time
// would also count the spells this thread waits for a core, which have nothing to do with size.
struct Clock {
    using time_point = double;
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }
};

double SecondsSince(Clock::time_point start) {
    return Clock::now() - start;
}

class Spinner : public engine::Component {
public:
    void Update() override { _angle += engine::Time::DeltaTime() * 90.0f; }

private:
    float _angle = 0.0f;
};

class Idle : public engine::Component {};

engine::Routine Waiter(long* counter) {
    while (true) {
        co_await engine::NextFrame{};
        ++*counter;
    }
}

long g_counter = 0;

// The object the create, destroy and churn figures are about: a component with a per-frame hook,
// and on one object in ten a second component running a routine.
engine::GameObject& MakeItem() {
    static int made = 0;
    engine::GameObject& o = engine::GameObject::Create("item");
    o.AddComponent<Spinner>();
    if (made++ % 10 == 0) {
        o.AddComponent<Idle>().StartRoutine(Waiter(&g_counter));
    }
    return o;
}

// Nanoseconds per item of one run at size n.
using Measurement = std::function<double(int n)>;

double HookNs(int n) {
    engine::Engine engine;
    for (int i = 0; i < n; ++i) {
        engine::GameObject::Create("spinner").AddComponent<Spinner>();
    }
    engine.RunFrames(5);
    const int frames = std::max(10, 2000000 / n);
    const auto start = Clock::now();
    engine.RunFrames(frames);
    return SecondsSince(start) * 1e9 / frames / n;
}

double RoutineNs(int n) {
    engine::Engine engine;
    auto& host = engine::GameObject::Create("host").AddComponent<Idle>();
    for (int i = 0; i < n; ++i) {
        host.StartRoutine(Waiter(&g_counter));
    }
    engine.RunFrames(5);
    const int frames = std::max(10, 2000000 / n);
    const auto start = Clock::now();
    engine.RunFrames(frames);
    return SecondsSince(start) * 1e9 / frames / n;
}

double CreateNs(int n) {
    engine::Engine engine;
    const auto start = Clock::now();
    for (int i = 0; i < n; ++i) {
        MakeItem();
    }
    return SecondsSince(start) * 1e9 / n;
}

// Destroys every other one of n objects in one frame, then the rest in the next (from the middle
// of the lists, not from either end only). Each run destroys the same number of objects at every
// size (kPerRun, in worlds of n made afresh), so that a run at the smallest size is not a moment
// too short to stand against the machine's busy spells.
double DestroyNs(int n) {
    constexpr int kPerRun = 100000;
    const int worlds = std::max(1, kPerRun / n);
    double seconds = 0.0;
    for (int w = 0; w < worlds; ++w) {
        engine::Engine engine;
        std::vector<engine::GameObject*> items;
        items.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            items.push_back(&MakeItem());
        }
        engine.RunFrames(2);
        const auto start = Clock::now();
        for (std::size_t i = 0; i < items.size(); i += 2) {
            engine::Destroy(*items[i]);
        }
        engine.RunFrame();
        for (std::size_t i = 1; i < items.size(); i += 2) {
            engine::Destroy(*items[i]);
        }
        engine.RunFrame();
        seconds += SecondsSince(start);
    }
    return seconds * 1e9 / (static_cast<double>(worlds) * n);
}

// What destroying and making a group of 10 such objects adds to a frame among n. Part of the
// work a frame's destruction causes comes in the frame after it (routines of the destroyed ones
// are cleared away there), so each sample is a churning frame and the plain frame after it,
// against two plain frames of the same world: churn + next - 2 x plain. The mean of the middle
// half of the samples stands against a busy moment of the machine that one sample happens to meet.
double ChurnNs(int n) {
    constexpr int kGroup = 10;
    engine::Engine engine;
    std::vector<engine::GameObject*> items;
    for (int i = 0; i < n; ++i) {
        items.push_back(&MakeItem());
    }
    engine.RunFrames(2);
    constexpr int kSamples = 400;
    std::vector<double> added;
    std::size_t next = 0;
    const auto timedFrame = [&engine] {
        const auto start = Clock::now();
        engine.RunFrame();
        return SecondsSince(start);
    };
    for (int f = 0; f < kSamples; ++f) {
        auto start = Clock::now();
        for (int k = 0; k < kGroup; ++k) {
            // Victims spread over the whole world, not only the newest.
            next = (next + 7919) % items.size();
            engine::Destroy(*items[next]);
            items[next] = &MakeItem();
        }
        engine.RunFrame();
        const double churn = SecondsSince(start);
        const double after = timedFrame();
        const double plain = timedFrame();
        added.push_back(churn + after - 2.0 * plain);
    }
    std::sort(added.begin(), added.end());
    double sum = 0.0;
    for (int f = kSamples / 4; f < kSamples * 3 / 4; ++f) {
        sum += added[static_cast<std::size_t>(f)];
    }
    return std::max(0.0, sum / (kSamples / 2)) * 1e9;
}

double StaticNs(int n) {
    using namespace engine;
    Engine engine;
    auto& physics = engine.GetSystem<PhysicsSystem>();
    GameObject& stage = GameObject::Create("Stage");
    for (int i = 0; i < n; ++i) {
        GameObject& o = GameObject::Create("ledge", &stage.GetTransform());
        o.GetTransform().SetPosition(
            {static_cast<float>(i % 20) * 1.5f - 15.0f, static_cast<float>(i / 20) * 1.2f, 0.0f});
        o.AddComponent<BoxCollider2D>().SetSize({0.8f, 0.2f});
    }
    for (int i = 0; i < 20; ++i) {
        GameObject& chara = GameObject::Create("chara");
        chara.GetTransform().SetPosition(
            {static_cast<float>(i % 10) * 1.6f - 7.5f, 8.0f + static_cast<float>(i / 10), 0.0f});
        chara.AddComponent<Rigidbody2D>();
        chara.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    }
    for (int i = 0; i < 10; ++i) {
        physics.FixedStep(0.02f);
    }
    constexpr int kSteps = 500;
    const auto start = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
        physics.FixedStep(0.02f);
    }
    return SecondsSince(start) * 1e9 / kSteps / n;
}

// N balls resting side by side on one floor, each touching it and nothing else, are lifted clear
// of it in one step (every contact ends) and put back in the next (every contact begins, in that
// step or the one after it). Returns the nanoseconds per contact of the lift's step (ends) or of
// the two steps after the return (begins).
double FloorContactsNs(int n, bool begins) {
    using namespace engine;
    Engine engine;
    auto& physics = engine.GetSystem<PhysicsSystem>();
    constexpr float kRadius = 0.3f;
    constexpr float kRest = 0.1f + kRadius;  // on the floor's top face
    constexpr float kLift = 3.0f;
    GameObject& floor = GameObject::Create("floor");
    floor.AddComponent<BoxCollider2D>().SetSize({static_cast<float>(n) + 2.0f, 0.2f});
    std::vector<Transform*> balls;
    for (int i = 0; i < n; ++i) {
        GameObject& ball = GameObject::Create("ball");
        ball.GetTransform().SetPosition(
            {static_cast<float>(i) - static_cast<float>(n) * 0.5f + 0.5f, kRest, 0.0f});
        ball.AddComponent<Rigidbody2D>();
        ball.AddComponent<CircleCollider2D>().SetRadius(kRadius);
        balls.push_back(&ball.GetTransform());
    }
    const auto place = [&balls](float y) {
        for (Transform* t : balls) {
            const Vector3 p = t->GetPosition();
            t->SetPosition({p.x, y, 0.0f});
        }
    };
    for (int i = 0; i < 5; ++i) {
        physics.FixedStep(0.02f);
    }
    auto start = Clock::now();
    place(kRest + kLift);
    physics.FixedStep(0.02f);
    const double ends = SecondsSince(start);
    start = Clock::now();
    place(kRest);
    physics.FixedStep(0.02f);
    physics.FixedStep(0.02f);
    const double began = SecondsSince(start);
    return (begins ? began : ends) * 1e9 / n;
}

double EndsNs(int n) {
    return FloorContactsNs(n, false);
}

double BeginsNs(int n) {
    return FloorContactsNs(n, true);
}

double BodyDestroyNs(int n) {
    using namespace engine;
    Engine engine;
    auto& physics = engine.GetSystem<PhysicsSystem>();
    std::vector<GameObject*> items;
    for (int i = 0; i < n; ++i) {
        GameObject& o = GameObject::Create("crate");
        o.GetTransform().SetPosition(
            {static_cast<float>(i % 100) * 2.0f, static_cast<float>(i / 100) * 2.0f, 0.0f});
        o.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
        o.AddComponent<BoxCollider2D>().SetSize({1.0f, 1.0f});
        items.push_back(&o);
    }
    physics.FixedStep(0.02f);
    const auto start = Clock::now();
    for (GameObject* o : items) {
        Destroy(*o);
    }
    engine.RunFrame();
    return SecondsSince(start) * 1e9 / n;
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

struct Row {
    const char* name;
    const char* unit;
    Measurement measure;
    int sizes[3];
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    engine::Log::SetStderrEnabled(false);
    const Row rows[] = {
        {"hooks", "ns/component", HookNs, {1000, 10000, 100000}},
        {"routines", "ns/routine", RoutineNs, {1000, 10000, 100000}},
        {"create", "ns/object", CreateNs, {1000, 10000, 100000}},
        {"destroy", "ns/object", DestroyNs, {1000, 10000, 100000}},
        {"churn", "ns/frame", ChurnNs, {1000, 10000, 100000}},
        {"statics", "ns/collider", StaticNs, {200, 2000, 20000}},
        {"ends", "ns/contact", EndsNs, {200, 2000, 20000}},
        {"begins", "ns/contact", BeginsNs, {200, 2000, 20000}},
        {"bodies", "ns/object", BodyDestroyNs, {200, 2000, 20000}},
    };
    // Beside the medians, the ratio of the best runs: on a shared machine another program's
    // memory traffic slows the large sizes (which miss the caches) far more than the small ones.
    std::printf("%-10s %-13s %12s %12s %12s   %s\n", "item", "unit", "small", "medium", "large",
                "large/small (best runs)");
    for (const Row& row : rows) {
        if (argc > 2 &&
            std::find(argv + 2, argv + argc, std::string_view(row.name)) == argv + argc) {
            continue;
        }
        // The sizes take turns, so that a busy spell of the machine falls on all three alike.
        std::vector<double> samples[3];
        for (int run = 0; run < runs; ++run) {
            for (int i = 0; i < 3; ++i) {
                samples[i].push_back(row.measure(row.sizes[i]));
            }
        }
        double cost[3];
        double best[3];
        for (int i = 0; i < 3; ++i) {
            cost[i] = Median(samples[i]);
            best[i] = *std::min_element(samples[i].begin(), samples[i].end());
        }
        std::printf("%-10s %-13s %12.1f %12.1f %12.1f   %.2f (%.2f)\n", row.name, row.unit, cost[0],
                    cost[1], cost[2], cost[0] > 0.0 ? cost[2] / cost[0] : 0.0,
                    best[0] > 0.0 ? best[2] / best[0] : 0.0);
        std::printf("%-10s %-13s %12d %12d %12d\n", "", "(size)", row.sizes[0], row.sizes[1],
                    row.sizes[2]);
        std::fflush(stdout);
    }
    std::printf("goals: destroy large/small <= 1.5; churn at the large size < 50,000 ns/frame\n");
    return 0;
}
