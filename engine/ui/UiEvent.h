#pragma once

#include <cstdint>
#include <functional>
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
        _listeners.push_back({id, std::move(listener)});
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
        ++_invoking;
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_listeners[i].id != 0) {
                Listener copy = _listeners[i].listener;  // it may remove itself
                copy(args...);
            }
        }
        --_invoking;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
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
