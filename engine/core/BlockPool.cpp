#include "engine/core/BlockPool.h"

#include <cassert>

#ifdef SLINGCLIMB_ASAN
#include <sanitizer/asan_interface.h>
// A block on a free list is poisoned: touching it (a use after free) is reported.
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

constexpr std::size_t ClassOf(std::size_t size) {
    return (size + BlockPool::kGranule - 1) / BlockPool::kGranule - 1;
}

}  // namespace

BlockPool::~BlockPool() {
    for (auto& slab : _slabs) {
        POOL_UNPOISON(slab.get(), kSlabBytes);
    }
}

BlockPool& BlockPool::Objects() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}

void* BlockPool::Allocate(std::size_t size) {
    assert(size > 0 && size <= kMaxBlock && "Larger blocks come from the heap");
    const std::size_t c = ClassOf(size);
    FreeBlock* block = _free[c];
    if (block == nullptr) {
        return Carve(c);
    }
    POOL_UNPOISON(block, (c + 1) * kGranule);
    _free[c] = block->next;
    return block;
}

void BlockPool::Free(void* block, std::size_t size) {
    if (block == nullptr) {
        return;
    }
    const std::size_t c = ClassOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = _free[c];
    _free[c] = freed;
    POOL_POISON(block, (c + 1) * kGranule);
}

void* BlockPool::Carve(std::size_t sizeClass) {
    const std::size_t blockBytes = (sizeClass + 1) * kGranule;
    Fresh& fresh = _fresh[sizeClass];
    if (static_cast<std::size_t>(fresh.end - fresh.next) < blockBytes) {
        auto slab = std::make_unique_for_overwrite<std::byte[]>(kSlabBytes);
        POOL_POISON(slab.get(), kSlabBytes);
        fresh.next = slab.get();
        fresh.end = slab.get() + kSlabBytes;
        _slabs.push_back(std::move(slab));
    }
    // In address order, so that a fresh run of objects lies side by side; a page of the slab is
    // first touched when a block on it is handed out.
    std::byte* block = fresh.next;
    fresh.next += blockBytes;
    POOL_UNPOISON(block, blockBytes);
    return block;
}

}  // namespace engine
