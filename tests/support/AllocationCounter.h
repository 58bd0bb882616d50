#pragma once

// Counts heap allocations through the address sanitizer's allocation hooks (the test build has
// them). Available() is false where the hooks are missing; tests then skip.

#include <atomic>
#include <cstddef>
#include <utility>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace testing_support {

class AllocationCounter {
public:
    static bool Available() {
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks != nullptr &&
            __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        return installed;
    }

    // The allocations made while `run` runs.
    template <class F>
    static long Count(F&& run) {
        Allocations() = 0;
        Counting() = true;
        run();
        Counting() = false;
        return Allocations().load();
    }

    // The allocations this thread makes while `run` runs (other threads' are left out).
    template <class F>
    static long CountOnThisThread(F&& run) {
        ThisThread() = true;
        Filtered() = true;
        const long count = Count(std::forward<F>(run));
        Filtered() = false;
        ThisThread() = false;
        return count;
    }

private:
    // Set on the thread CountOnThisThread() counts; Filtered() while one is.
    static bool& ThisThread() {
        thread_local bool counted = false;
        return counted;
    }
    static std::atomic<bool>& Filtered() {
        static std::atomic<bool> filtered{false};
        return filtered;
    }
    static std::atomic<bool>& Counting() {
        static std::atomic<bool> counting{false};
        return counting;
    }
    static std::atomic<long>& Allocations() {
        static std::atomic<long> allocations{0};
        return allocations;
    }
    static void OnMalloc(const volatile void* /*p*/, std::size_t /*size*/) {
        if (Counting().load(std::memory_order_relaxed) && (!Filtered() || ThisThread())) {
            Allocations().fetch_add(1, std::memory_order_relaxed);
        }
    }
    static void OnFree(const volatile void* /*p*/) {}
};

}  // namespace testing_support
