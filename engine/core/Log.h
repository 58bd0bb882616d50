#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The kinds of entry in the application log. The numbering follows the usual order of severity
// used by game engines' log windows (errors first).
enum class LogType : std::uint8_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view ToString(LogType type);

class Component;

// The application log. Entries carry the message text only: the engine adds no prefix, time or
// format of its own, so what a subscriber receives is exactly what the caller wrote. The stack
// trace of an exception says where the engine caught it; any other entry gets, for its
// subscribers, the engine's calls that were running when it was written (see LogContext), and
// none on stderr.
class Log {
public:
    using Listener =
        std::function<void(std::string_view text, std::string_view stackTrace, LogType type)>;
    using ListenerId = std::uint64_t;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Assert(std::string_view text);
    // Writes an exception: its what() text as the message, `where` as the stack trace.
    static void Exception(const std::exception_ptr& exception, std::string_view where);
    static void Write(LogType type, std::string_view text, std::string_view stackTrace = {});

    // The message event. Listeners are called in the order they subscribed, on the thread that
    // logged (always the main thread in this game). A listener may log; that entry is delivered
    // to the listeners too, but one level deep at most, so a listener cannot recurse forever.
    static ListenerId Subscribe(Listener listener);
    static void Unsubscribe(ListenerId id);

    // The stderr sink is on by default; tests that capture the log usually switch it off.
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
};

// Marks what the engine is running while it lives: a hook of a component ("Update", "onClick") or
// a routine of one. Entries written inside are given these calls, innermost first, one a line, as
// their stack trace ("onClick of Button on 'OkButton'"). Pushing and popping allocate nothing; the
// text is made only when an entry is written. `what` must outlive the scope (a literal).
class LogContext {
public:
    // Inline: the engine marks every hook it calls.
    LogContext(std::string_view what, const Component& component) {
        if (_depth < kMaxFrames) {
            _frames[_depth] = {what, &component, &Name};
        }
        ++_depth;
    }
    ~LogContext() { --_depth; }
    LogContext(const LogContext&) = delete;
    LogContext& operator=(const LogContext&) = delete;

    // The calls running now, innermost first (empty outside any).
    static std::string CurrentTrace();

    // How the log names a component: "Button on 'OkButton'". Kept apart from the log
    // (LogContext.cpp) so that the log itself needs nothing of the object model: parsers and tools
    // link it alone.
    static std::string Name(const Component& component);

private:
    struct Frame {
        std::string_view what;
        const Component* component;
        std::string (*name)(const Component&);
    };
    // Deep enough for a hook that starts a routine that presses a button; deeper calls are
    // counted but not named.
    static constexpr int kMaxFrames = 16;
    static inline Frame _frames[kMaxFrames] = {};
    static inline int _depth = 0;
};

// Receives every entry written while it lives (a test helper and the basis of in-game log views).
class ScopedLogListener {
public:
    explicit ScopedLogListener(Log::Listener listener) : _id(Log::Subscribe(std::move(listener))) {}
    ~ScopedLogListener() { Log::Unsubscribe(_id); }
    ScopedLogListener(const ScopedLogListener&) = delete;
    ScopedLogListener& operator=(const ScopedLogListener&) = delete;

private:
    Log::ListenerId _id;
};

// Holds back what is logged on a thread while a Scope of it lives there, to be written later by
// Write on the thread that calls it: work done on another thread logs through one, since the
// log's listeners are called on the main thread only. Entries keep their order.
class HeldLog {
public:
    class Scope {
    public:
        explicit Scope(HeldLog& log);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        HeldLog* _outer;
    };

    // Writes the entries held so far, in order, and forgets them.
    void Write();

private:
    friend class Log;
    struct Entry {
        LogType type;
        std::string text;
        std::string stackTrace;
    };
    std::vector<Entry> _entries;
};

}  // namespace engine
