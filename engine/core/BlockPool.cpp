#include "engine/core/BlockPool.h"

#include <array>
#include <cassert>
#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define POOL_MMAP 1
#endif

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

// Regions are aligned to their size too: the size of a huge page on x86-64 and ARM64.
constexpr std::size_t kRegionBytes = 2 * 1024 * 1024;
constexpr std::size_t kSlabsPerRegion = kRegionBytes / kSlabBytes;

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

#ifdef POOL_MMAP
// Address space only: a page is backed when it is first touched.
std::byte* ReserveRegion(bool hugePages) {
    // mmap aligns to a page: map twice the size and give back what lies outside the aligned region.
    void* mapped =
        mmap(nullptr, 2 * kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kRegionBytes - 1) & ~(std::uintptr_t{kRegionBytes} - 1);
    if (aligned != start) {
        munmap(mapped, aligned - start);
    }
    if (const std::uintptr_t tail = start + 2 * kRegionBytes - (aligned + kRegionBytes);
        tail != 0) {
        munmap(reinterpret_cast<void*>(aligned + kRegionBytes), tail);
    }
    auto* region = reinterpret_cast<std::byte*>(aligned);
#ifdef MADV_HUGEPAGE
    if (hugePages) {
        madvise(region, kRegionBytes, MADV_HUGEPAGE);  // advice: refused or ignored is fine
    }
#else
    (void)hugePages;
#endif
    return region;
}

void ReleaseRegion(std::byte* region) {
    munmap(region, kRegionBytes);
}
#else
std::byte* ReserveRegion(bool) {
    return static_cast<std::byte*>(::operator new (kRegionBytes, std::align_val_t{kRegionBytes}));
}

void ReleaseRegion(std::byte* region) {
    ::operator delete (region, std::align_val_t{kRegionBytes});
}
#endif

}  // namespace

BlockPool::~BlockPool() {
    for (std::byte* region : _regions) {
        POOL_UNPOISON(region, kRegionBytes);
        ReleaseRegion(region);
    }
}

BlockPool& BlockPool::Objects() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}

std::byte* BlockPool::TakeSlab() {
    if (_regions.empty() || _regionSlabsUsed == kSlabsPerRegion) {
        _regions.push_back(ReserveRegion(!_regions.empty()));
        _regionSlabsUsed = 0;
    }
    return _regions.back() + _regionSlabsUsed++ * kSlabBytes;
}

void BlockPool::AddSlab(std::size_t c) {
    SizeClass& sizeClass = _classes[c];
    std::byte* slab = TakeSlab();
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
