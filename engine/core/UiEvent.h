#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners called in the order they were added (a button's click, a slider's value
// change). Listeners may add or remove listeners while it is invoked: removed ones are not called
// any more, added ones are called from the next invocation on.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = _nextId++;
        _listeners.push_back({id, std::make_shared<const Listener>(std::move(listener))});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& entry : _listeners) {
            if (entry.id == id) {
                entry.id = 0;
            }
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& entry : _listeners) {
            entry.id = 0;
        }
        Compact();
    }
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& entry : _listeners) {
            n += entry.id != 0 ? 1 : 0;
        }
        return n;
    }
    void Invoke(Args... args) {
        const InvokeScope scope(*this);  // also when a listener throws
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_listeners[i].id != 0) {
                // Held while it runs, as it may remove itself (sharing it allocates nothing).
                const std::shared_ptr<const Listener> listener = _listeners[i].listener;
                (*listener)(args...);
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<const Listener> listener;
    };
    struct InvokeScope {
        explicit InvokeScope(UiEvent& e) : event(e) { ++event._invoking; }
        ~InvokeScope() {
            --event._invoking;
            event.Compact();
        }
        InvokeScope(const InvokeScope&) = delete;
        InvokeScope& operator=(const InvokeScope&) = delete;
        UiEvent& event;
    };
    void Compact() {
        if (_invoking == 0) {
            std::erase_if(_listeners, [](const Entry& e) { return e.id == 0; });
        }
    }
    std::vector<Entry> _listeners;
    ListenerId _nextId = 1;
    int _invoking = 0;
};

}  // namespace engine
