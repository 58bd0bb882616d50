#include "engine/core/BlockPool.h"

#include <array>
#include <cassert>
#include <new>

#ifdef SLINGCLIMB_ASAN
#include <sanitizer/asan_interface.h>
// A free block is poisoned: touching it (a use after free) is reported.
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

// Slabs are aligned to their size, so that a block's slab is its address with the low bits
// cleared. A slab begins with its head; the blocks follow.
constexpr std::size_t kSlabBytes = 64 * 1024;

struct SlabHead {
    std::uint32_t index;      // in its size's list of slabs
    std::uint32_t sizeClass;  // checked when a block is given back
};
// A cache line, so that blocks of a multiple of its size each fill whole lines.
constexpr std::size_t kHead = 64;
static_assert(sizeof(SlabHead) <= kHead && kHead % BlockPool::kGranule == 0);

constexpr std::size_t ClassOf(std::size_t size) {
    return (size + BlockPool::kGranule - 1) / BlockPool::kGranule - 1;
}

constexpr std::size_t BlockBytes(std::size_t sizeClass) {
    return (sizeClass + 1) * BlockPool::kGranule;
}

constexpr std::size_t PerSlab(std::size_t sizeClass) {
    return (kSlabBytes - kHead) / BlockBytes(sizeClass);
}

// A block's number: its slab's index, then its place in the slab (kSlabShift bits, which hold
// the most blocks a slab has), so that a number splits without a division.
constexpr std::size_t kSlabShift = 12;
static_assert(PerSlab(0) <= std::size_t{1} << kSlabShift);

constexpr std::size_t Number(std::size_t slab, std::size_t block) {
    return slab << kSlabShift | block;
}

// offset / BlockBytes(c) as a multiplication by a rounded-up reciprocal: exact for every offset
// inside a slab (the rounding error stays below 1 / BlockBytes(c) while offset < 2^32 / 512).
// (One per size, worked out while compiling: a division at run time would cost more.)
constexpr auto kReciprocals = [] {
    std::array<std::uint64_t, BlockPool::kMaxBlock / BlockPool::kGranule> r{};
    for (std::size_t c = 0; c < r.size(); ++c) {
        r[c] = ((std::uint64_t{1} << 32) + BlockBytes(c) - 1) / BlockBytes(c);
    }
    return r;
}();

SlabHead& HeadOf(const void* block) {
    return *reinterpret_cast<SlabHead*>(reinterpret_cast<std::uintptr_t>(block) &
                                        ~(std::uintptr_t{kSlabBytes} - 1));
}

}  // namespace

BlockPool::~BlockPool() {
    for (SizeClass& sizeClass : _classes) {
        for (std::byte* slab : sizeClass.slabs) {
            POOL_UNPOISON(slab, kSlabBytes);
            ::operator delete (slab, std::align_val_t{kSlabBytes});
        }
    }
}

BlockPool& BlockPool::Objects() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}

void BlockPool::AddSlab(std::size_t c) {
    SizeClass& sizeClass = _classes[c];
    auto* slab = static_cast<std::byte*>(::operator new (kSlabBytes, std::align_val_t{kSlabBytes}));
    const std::size_t index = sizeClass.slabs.size();
    new (slab) SlabHead{static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(c)};
    POOL_POISON(slab + kHead, kSlabBytes - kHead);
    sizeClass.slabs.push_back(slab);
    for (std::size_t i = 0; i < PerSlab(c); ++i) {
        sizeClass.free.AddUnused(Number(index, i));
    }
}

void* BlockPool::Allocate(std::size_t size) {
    assert(size > 0 && size <= kMaxBlock && "Larger blocks come from the heap");
    const std::size_t c = ClassOf(size);
    SizeClass& sizeClass = _classes[c];
    if (sizeClass.free.Empty()) {
        AddSlab(c);
    }
    const std::size_t number = sizeClass.free.Take();
    std::byte* block = sizeClass.slabs[number >> kSlabShift] + kHead +
                       (number & ((std::size_t{1} << kSlabShift) - 1)) * BlockBytes(c);
    POOL_UNPOISON(block, BlockBytes(c));
    return block;
}

void BlockPool::Free(void* block, std::size_t size) {
    if (block == nullptr) {
        return;
    }
    const std::size_t c = ClassOf(size);
    const SlabHead& head = HeadOf(block);
    assert(head.sizeClass == c && "The block was allocated with another size");
    const auto offset = static_cast<std::uint64_t>(static_cast<const std::byte*>(block) -
                                                   reinterpret_cast<const std::byte*>(&head)) -
                        kHead;
    const std::size_t number = Number(head.index, (offset * kReciprocals[c]) >> 32);
    assert(!_classes[c].free.Contains(number) && "The block is already free");
    _classes[c].free.Add(number);
    POOL_POISON(block, BlockBytes(c));
}

}  // namespace engine
