#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/BlockPool.h"  // SLINGCLIMB_ASAN
#include "engine/core/Routine.h"

#ifdef SLINGCLIMB_ASAN
#include <sanitizer/asan_interface.h>
#define FRAME_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FRAME_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FRAME_POISON(p, n) ((void)(p), (void)(n))
#define FRAME_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

// Where routines' coroutine frames come from. Frames come in many sizes (one per kind of
// routine) with few of each alive at a time, so every size cuts its blocks from one shared slab
// and keeps the blocks given back on a free list of its own, newest first: starting a routine in
// the middle of play (a landing, a catch) then reaches no general heap, even for a kind of routine
// never run before while the slab has room, and ending one gives its block to the next. Slabs are
// kept, never returned. Routines are made and ended on the engine's thread only. Under
// AddressSanitizer frames stay here too: free blocks are poisoned, so a use of an ended routine's
// frame is still reported, and the allocation counts of the tests see what a release build does.
class FramePool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxFrame = 1024;  // larger frames come from the heap

    void* Allocate(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (FreeBlock* block = _free[c]) {
            FRAME_UNPOISON(block, BlockBytes(c));
            _free[c] = block->next;
            return block;
        }
        const std::size_t bytes = BlockBytes(c);
        if (_left < bytes) {
            _slabs.push_back(std::make_unique_for_overwrite<std::byte[]>(kSlabBytes));
            _next = _slabs.back().get();
            _left = kSlabBytes;
            FRAME_POISON(_next, kSlabBytes);
        }
        void* block = _next;
        _next += bytes;
        _left -= bytes;
        FRAME_UNPOISON(block, bytes);
        return block;
    }

    void Free(void* frame, std::size_t size) {
        const std::size_t c = ClassOf(size);
        auto* block = static_cast<FreeBlock*>(frame);
        block->next = _free[c];
        _free[c] = block;
        FRAME_POISON(frame, BlockBytes(c));
    }

    // Never destroyed: a routine object may outlive static teardown.
    static FramePool& Instance() {
        static FramePool* pool = new FramePool;
        return *pool;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClasses = kMaxFrame / kGranule;
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    static constexpr std::size_t ClassOf(std::size_t size) {
        assert(size > 0 && size <= kMaxFrame);
        return (size + kGranule - 1) / kGranule - 1;
    }
    static constexpr std::size_t BlockBytes(std::size_t c) { return (c + 1) * kGranule; }

    FreeBlock* _free[kClasses] = {};
    std::vector<std::unique_ptr<std::byte[]>> _slabs;
    std::byte* _next = nullptr;  // the current slab's unused bytes
    std::size_t _left = 0;
};

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return size <= FramePool::kMaxFrame ? FramePool::Instance().Allocate(size)
                                        : ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (size <= FramePool::kMaxFrame) {
        FramePool::Instance().Free(frame, size);
    } else {
        ::operator delete(frame, size);
    }
}

}  // namespace engine
