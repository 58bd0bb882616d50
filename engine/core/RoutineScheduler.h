#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

// One started routine: the chain of coroutine frames it runs (root and innermost), and what the
// innermost frame waits for.
class RoutineTask {
public:
    std::uint64_t id = 0;
    ObjectId owner;
    Routine::Handle root;
    Routine::Handle leaf;
    RoutineWait* wait = nullptr;
    std::uint64_t waitSince = 0;  // frame in which the wait began
    std::uint64_t awaitedTask = 0;
    std::exception_ptr exception;
    bool running = false;
    bool finished = false;
    bool killed = false;
    bool awaited = false;  // another routine has waited on this one
    // The owner's other tasks, in start order (a list through the tasks themselves).
    RoutineTask* ownerPrev = nullptr;
    RoutineTask* ownerNext = nullptr;
};

// Runs the routines of one engine. Routines resume in the order they were started; a routine that
// waits on another goes on as soon as that one ends, in the same frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(std::uint64_t id);
    void StopAll(ObjectId owner);
    bool IsRunning(std::uint64_t id) const;
    std::size_t LiveCount() const;

    // The routine phase of the frame.
    void Tick();
    void KillAll();

    // Used by the waits.
    static RoutineScheduler& Current();
    void Await(RoutineTask& task, RoutineWait& wait);
    void AwaitTask(RoutineTask& task, std::uint64_t awaited);

private:
    RoutineTask* Find(std::uint64_t id) const;
    void Resume(RoutineTask& task);
    // Asks the task's wait whether it is over (false once the task ended while being asked).
    bool WaitIsOver(RoutineTask& task);
    // Ends the task if its last step threw or stopped it; true if it ended.
    bool EndIfFailedOrKilled(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Kill(RoutineTask& task);
    void Compact();

    struct OwnerHash {
        std::size_t operator()(ObjectId id) const {
            return std::hash<std::uint64_t>()((std::uint64_t{id.generation} << 32) | id.index);
        }
    };

    struct OwnerTasks {
        RoutineTask* first = nullptr;
        RoutineTask* last = nullptr;
    };
    using OwnerIndex = std::unordered_map<ObjectId, OwnerTasks, OwnerHash>;

    // In start order, which is also the order of their ids (Find searches it).
    std::vector<std::unique_ptr<RoutineTask>> _tasks;
    // An index over _tasks (same lifetime: an entry goes when its task is compacted away).
    OwnerIndex _byOwner;
    // Ended tasks and emptied owner entries, kept for the next routines: once the engine has run
    // as many routines at a time as it will, starting and ending them allocates nothing.
    std::vector<std::unique_ptr<RoutineTask>> _spareTasks;
    std::vector<OwnerIndex::node_type> _spareOwners;
    std::size_t _live = 0;
    std::uint64_t _nextId = 1;
    bool _ticking = false;
};

}  // namespace engine
