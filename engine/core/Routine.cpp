/*
 * Runs coroutine routines from their first step to their end. Start wraps a routine in a task and
 * resumes it; each await then records on the task either a wait object, which Tick tests, or
 * another task's id, which that task's Finish answers. Routine code runs with the task marked
 * running, so a Kill from inside only sets a flag that EndIfFailedOrKilled acts on afterwards.
 * Ended tasks stay in place until Compact, which keeps indexes and links usable while steps start
 * or stop other routines.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

// --- coroutine plumbing ---

void Routine::promise_type::unhandled_exception() {
    // The exception is parked on the task instead of leaving resume(); EndIfFailedOrKilled logs it
    // once control is back in the scheduler.
    if (task != nullptr && !task->exception) {
        task->exception = std::current_exception();
    }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    RoutineTask* task = promise.task;
    // A frame that threw does not hand control back to its parent: the whole routine ends.
    if (task != nullptr && !task->exception && promise.continuation) {
        // Resume continues whatever the leaf names, so it must name the parent again before the
        // parent runs; the finished child cannot be resumed.
        task->leaf = Handle::from_address(promise.continuation.address());
        return promise.continuation;
    }
    // Resuming the no-op coroutine returns control to the caller of resume().
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    RoutineTask* task = parent.promise().task;
    promise_type& child = _handle.promise();
    // Parent and child share one task: if A awaits B and B awaits NextFrame, the leaf is B, so the
    // next Resume enters B directly, and B's end leads back to A through the continuation.
    child.task = task;
    child.continuation = parent;
    if (task != nullptr) {
        task->leaf = _handle;
    }
    return _handle;  // the nested routine's first step runs now
}

void RoutineWait::Begin(Routine::Handle waiting) {
    RoutineTask* task = waiting.promise().task;
    assert(task != nullptr && "Routines run only when started with Component::StartRoutine");
    OnBegin();
    RoutineScheduler::Current().Await(*task, *this);
}

void WaitForSeconds::OnBegin() {
    // Begun at time 10.0 with 2.5 seconds, the wait is over in the first tested frame at 12.5 or
    // later. Zero seconds still wait for a later frame, as ReadyAtStart stays false.
    _until = Time::CurrentTime() + _seconds;
}

bool WaitForSeconds::Ready() {
    return Time::CurrentTime() >= _until;
}

bool RoutineHandle::IsRunning() const {
    // Id 0 is the empty handle, since task ids start at 1. Existence is tested before Current(),
    // which goes through the engine.
    return _id != 0 && Engine::Exists() && RoutineScheduler::Current().IsRunning(_id);
}

void RoutineHandle::await_suspend(Routine::Handle waiting) const {
    RoutineTask* task = waiting.promise().task;
    assert(task != nullptr && "Routines run only when started with Component::StartRoutine");
    RoutineScheduler::Current().AwaitTask(*task, _id);
}

// --- scheduler ---

RoutineScheduler::~RoutineScheduler() {
    KillAll();
}

RoutineScheduler& RoutineScheduler::Current() {
    return Engine::Current().Routines();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    std::unique_ptr<RoutineTask> task;
    if (_spareTasks.empty()) {
        task = std::make_unique<RoutineTask>();
    } else {
        task = std::move(_spareTasks.back());
        _spareTasks.pop_back();
    }
    task->id = _nextId++;
    task->owner = owner.Id();
    // From here the task owns the frame, and Finish destroys it. The promise must know its task
    // before the first step, because awaits read it from there.
    task->root = routine.Release();
    task->root.promise().task = task.get();
    task->leaf = task->root;
    RoutineTask& ref = *task;
    auto entry = _byOwner.find(ref.owner);
    if (entry == _byOwner.end() && !_spareOwners.empty()) {
        OwnerIndex::node_type node = std::move(_spareOwners.back());
        _spareOwners.pop_back();
        // An extracted node allows its key to be changed, so the entry is reused as it is. Its
        // list is already empty: Compact extracts an entry only after its last task is unlinked.
        node.key() = ref.owner;
        entry = _byOwner.insert(std::move(node)).position;
    } else if (entry == _byOwner.end()) {
        entry = _byOwner.try_emplace(ref.owner).first;
    }
    OwnerTasks& list = entry->second;
    ref.ownerPrev = list.last;
    (list.last != nullptr ? list.last->ownerNext : list.first) = &ref;
    list.last = &ref;
    ++_live;
    // The task is listed before its first step, which may start further routines; their higher ids
    // must come later for the binary search in Find.
    _tasks.push_back(std::move(task));
    Resume(ref);
    return RoutineHandle(ref.id);
}

RoutineTask* RoutineScheduler::Find(std::uint64_t id) const {
    const auto it = std::lower_bound(_tasks.begin(), _tasks.end(), id,
                                     [](const auto& t, std::uint64_t key) { return t->id < key; });
    return it != _tasks.end() && (*it)->id == id ? it->get() : nullptr;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    const RoutineTask* t = Find(id);
    return t != nullptr && !t->finished;
}

std::size_t RoutineScheduler::LiveCount() const {
    return _live;
}

void RoutineScheduler::Await(RoutineTask& task, RoutineWait& wait) {
    task.wait = &wait;
    task.awaitedTask = 0;
    task.waitSince = Time::FrameCount();
}

void RoutineScheduler::AwaitTask(RoutineTask& task, std::uint64_t awaited) {
    // With no wait object, Tick passes this task over; only the end of the awaited one resumes it.
    // The awaited flag spares Finish a scan when nobody waited.
    task.wait = nullptr;
    task.awaitedTask = awaited;
    if (RoutineTask* target = Find(awaited)) {
        target->awaited = true;
    }
    task.waitSince = Time::FrameCount();
}

void RoutineScheduler::Resume(RoutineTask& task) {
    // Cleared before the step, not after, because the step records its next wait in these same
    // fields.
    task.wait = nullptr;
    task.awaitedTask = 0;
    task.running = true;
    if (auto* owner = static_cast<Component*>(Object::Resolve(task.owner))) {
        const LogContext context("routine", *owner);
        task.leaf.resume();
    } else {
        task.leaf.resume();
    }
    task.running = false;
    // This comes before done(): a root that threw is done as well, and going straight to Finish
    // would lose its exception unlogged.
    if (EndIfFailedOrKilled(task)) {
        return;
    }
    if (task.root.done()) {
        Finish(task);
    }
}

bool RoutineScheduler::EndIfFailedOrKilled(RoutineTask& task) {
    if (task.exception) {
        std::string where = "routine";
        if (auto* owner = static_cast<Component*>(Object::Resolve(task.owner))) {
            where = "routine of " + LogContext::Name(*owner);
        }
        Log::Exception(task.exception, where);
        Kill(task);
        return true;
    }
    if (task.killed) {
        Kill(task);
        return true;
    }
    return false;
}

bool RoutineScheduler::WaitIsOver(RoutineTask& task) {
    // The test is part of the routine: an exception from it ends the routine, and a test that
    // stops its own routine (or deactivates its owner) ends it after the test, not under it.
    task.running = true;
    bool ready = false;
    try {
        ready = task.wait->Ready();
    } catch (...) {
        task.exception = std::current_exception();
    }
    task.running = false;
    // The end check stands first so that it runs even when the test said not ready.
    return !EndIfFailedOrKilled(task) && ready;
}

void RoutineScheduler::Finish(RoutineTask& task) {
    if (task.finished) {
        return;
    }
    // Set before the frame is destroyed, so that destructors in it that stop this routine again
    // return early.
    task.finished = true;
    --_live;
    if (task.root) {
        task.root.destroy();
        task.root = nullptr;
        task.leaf = nullptr;
    }
    // Whoever waits on this routine goes on now, in this frame (in the order they were started).
    if (!task.awaited) {
        return;
    }
    const std::uint64_t id = task.id;
    // By index, with the size read anew each time, since a resumed waiter may start routines and
    // make the vector grow.
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask& other = *_tasks[i];
        if (!other.finished && !other.running && other.awaitedTask == id) {
            Resume(other);
        }
    }
}

void RoutineScheduler::Kill(RoutineTask& task) {
    if (task.finished) {
        return;
    }
    if (task.running) {
        task.killed = true;  // destroyed as soon as it suspends
        return;
    }
    Finish(task);
}

void RoutineScheduler::Stop(std::uint64_t id) {
    if (RoutineTask* t = Find(id)) {
        Kill(*t);
    }
}

void RoutineScheduler::StopAll(ObjectId owner) {
    const auto it = _byOwner.find(owner);
    if (it == _byOwner.end()) {
        return;
    }
    // Along the owner's list: ending one may resume another that starts more on the same owner
    // (they join the list's end, and end too). Tasks leave the list only in Compact, which no
    // routine step reaches.
    for (RoutineTask* task = it->second.first; task != nullptr; task = task->ownerNext) {
        Kill(*task);
    }
}

void RoutineScheduler::Tick() {
    _ticking = true;
    const std::uint64_t frame = Time::FrameCount();
    const std::size_t count = _tasks.size();  // routines started during the pass wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& t = *_tasks[i];
        // A wait begun in frame 7 is first tested in frame 8, even when a Finish earlier in this
        // pass resumed the routine and it began to wait again.
        if (t.finished || t.running || t.wait == nullptr || t.waitSince >= frame) {
            continue;
        }
        if (WaitIsOver(t)) {
            Resume(t);
        }
    }
    _ticking = false;
    Compact();
}

// Closes the gaps without changing the order, which Find relies on: with ids 3, 5, 8 and 5
// finished, 8 moves to slot 1, 5 goes to the spares and the size becomes 2.
void RoutineScheduler::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        std::unique_ptr<RoutineTask>& task = _tasks[i];
        if (!task->finished || task->running) {
            if (kept != i) {
                _tasks[kept] = std::move(task);
            }
            ++kept;
            continue;
        }
        if (const auto owner = _byOwner.find(task->owner); owner != _byOwner.end()) {
            OwnerTasks& list = owner->second;
            (task->ownerPrev != nullptr ? task->ownerPrev->ownerNext : list.first) =
                task->ownerNext;
            (task->ownerNext != nullptr ? task->ownerNext->ownerPrev : list.last) = task->ownerPrev;
            if (list.first == nullptr) {
                _spareOwners.push_back(_byOwner.extract(owner));
            }
        }
        *task = RoutineTask{};
        _spareTasks.push_back(std::move(task));
    }
    _tasks.resize(kept);
}

void RoutineScheduler::KillAll() {
    // The size is read each round, so routines started by waiters along the way are ended too. One
    // that is running is only flagged, and Compact keeps it.
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        Kill(*_tasks[i]);
    }
    Compact();
}

}  // namespace engine
