/*
 * Sends each entry to stderr and then to the subscribers, unless a HeldLog::Scope lives on the
 * calling thread, in which case the entry is stored in that HeldLog until HeldLog::Write replays
 * it. The level functions and Log::Exception all end in Log::Write. Subscribers, the stderr switch
 * and the delivery depth are shared by the whole process, while the redirect belongs to one
 * thread.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

struct Subscriber {
    Log::ListenerId id;
    Log::Listener listener;
};

struct LogState {
    std::vector<Subscriber> subscribers;
    Log::ListenerId nextId = 1;
    bool stderrEnabled = true;
    int depth = 0;
};

// Built on first use, so code running during static initialisation can already log or subscribe.
LogState& State() {
    static LogState state;
    return state;
}

// Where this thread's entries go instead of the log, while a HeldLog::Scope lives on it.
thread_local HeldLog* heldHere = nullptr;

// Back to the defaults when an engine is torn down (see ProcessState.h).
[[maybe_unused]] const bool kResetRegistered = RegisterProcessStateReset([] {
    // Ids keep counting: a listener handle from before the reset must not match a new one.
    LogState& state = State();
    state.subscribers.clear();
    state.stderrEnabled = true;
});

std::string ExceptionText(const std::exception_ptr& exception) {
    // Rethrowing a null exception_ptr is undefined, so it is answered before the try.
    if (!exception) {
        return "unknown exception";
    }
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

std::string_view ToString(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void Log::Info(std::string_view text) {
    Write(LogType::Log, text);
}
void Log::Warning(std::string_view text) {
    Write(LogType::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogType::Error, text);
}
void Log::Assert(std::string_view text) {
    Write(LogType::Assert, text);
}

void Log::Exception(const std::exception_ptr& exception, std::string_view where) {
    // `where` travels as the stack trace. CallGuarded has to pass it, because unwinding has
    // destroyed its LogContext by the time its catch block runs.
    Write(LogType::Exception, ExceptionText(exception), where);
}

void Log::Write(LogType type, std::string_view text, std::string_view stackTrace) {
    if (heldHere != nullptr) {
        heldHere->_entries.push_back({type, std::string(text), std::string(stackTrace)});
        return;
    }
    LogState& state = State();
    if (state.stderrEnabled) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
        if (!stackTrace.empty()) {
            std::fwrite(stackTrace.data(), 1, stackTrace.size(), stderr);
            std::fputc('\n', stderr);
        }
    }
    // A listener may log. Its entry arrives at depth 1 and is still delivered; one logged in reply
    // to that arrives at depth 2 and stops at stderr, which ends the recursion.
    if (state.depth > 1) {
        return;
    }
    if (state.subscribers.empty()) {
        return;
    }
    // Owns the text that `stackTrace` views during delivery, so it must outlive the loop. Only
    // listeners get this trace, as stderr has been written already.
    const std::string context = stackTrace.empty() ? LogContext::CurrentTrace() : std::string();
    if (!context.empty()) {
        stackTrace = context;
    }
    ++state.depth;
    // Index loop: a listener may subscribe or unsubscribe while we deliver.
    for (std::size_t i = 0; i < state.subscribers.size(); ++i) {
        // Copied because a listener that subscribes can reallocate the vector, and one that
        // unsubscribes itself would destroy the function being run.
        Listener listener = state.subscribers[i].listener;
        try {
            listener(text, stackTrace, type);
        } catch (...) {
            // A faulty listener must not take the log down with it; the entry still reaches stderr.
        }
    }
    --state.depth;
}

Log::ListenerId Log::Subscribe(Listener listener) {
    LogState& state = State();
    const ListenerId id = state.nextId++;
    state.subscribers.push_back({id, std::move(listener)});
    return id;
}

void Log::Unsubscribe(ListenerId id) {
    auto& subs = State().subscribers;
    std::erase_if(subs, [id](const Subscriber& s) { return s.id == id; });
}

void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}
bool Log::StderrEnabled() {
    return State().stderrEnabled;
}

HeldLog::Scope::Scope(HeldLog& log) : _outer(heldHere) {
    // Scopes nest by restoring `_outer`, so they must end in reverse order on the thread that made
    // them.
    heldHere = &log;
}

HeldLog::Scope::~Scope() {
    heldHere = _outer;
}

void HeldLog::Write() {
    std::vector<Entry> entries;
    // Emptied first: if this log is still the thread's redirect, Log::Write appends to `_entries`
    // during the loop.
    entries.swap(_entries);
    for (const Entry& entry : entries) {
        Log::Write(entry.type, entry.text, entry.stackTrace);
    }
}

std::string LogContext::CurrentTrace() {
    std::string trace;
    // Innermost frame first: Awake called within Update gives the Awake line, then the Update
    // line. `_depth` may exceed the stored frames, hence the min.
    for (int i = std::min(_depth, kMaxFrames) - 1; i >= 0; --i) {
        const Frame& frame = _frames[i];
        if (!trace.empty()) {
            trace += '\n';
        }
        trace += frame.what;
        trace += " of ";
        trace += frame.name(*frame.component);
    }
    return trace;
}

}  // namespace engine
