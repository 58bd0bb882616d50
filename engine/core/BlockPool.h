#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/FreeSlots.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLINGCLIMB_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(SLINGCLIMB_ASAN)
#define SLINGCLIMB_ASAN 1
#endif

namespace engine {

// Memory blocks of a few fixed sizes (multiples of 16 bytes up to kMaxBlock), carved from 64 KiB
// slabs. Game objects and components come from here: making and freeing them never reaches the
// general heap, whose merging of freed neighbours costs cache misses that grow with the number of
// objects. The blocks of a size are numbered through its slabs in the order the slabs were made
// (and by address within a slab), and handed out again as FreeSlots orders them: the few freed
// last first, then the lowest free one, so that objects made one after another lie side by side
// whatever was destroyed before. A slab's page is first touched when a block on it is handed out.
// Slabs are kept for reuse, never returned. Single-threaded, like the rest of the engine.
//
// Slabs are cut one after another from 2 MiB regions of address space. Once a pool has outgrown
// its first region, the system is asked to back the next ones with huge pages where it can
// (Linux's transparent huge pages): a world of 100,000 objects spans tens of megabytes, and with
// small pages tearing one object down would cost a page-table walk for each of the several pages
// its blocks lie on. A small world stays within the first region and keeps its small footprint.
class BlockPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxBlock = 512;

    BlockPool() = default;
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of at least `size` bytes (1..kMaxBlock), aligned to kGranule.
    void* Allocate(std::size_t size);
    // Gives back a block from Allocate with the same `size`.
    void Free(void* block, std::size_t size);

    // The pool engine objects come from (never destroyed: objects may outlive static teardown).
    static BlockPool& Objects();
#ifdef SLINGCLIMB_ASAN
    // Under AddressSanitizer each object is a heap block of its own, so that a leak or a misuse
    // is reported against the allocation that made it.
    static constexpr bool kServesObjects = false;
#else
    static constexpr bool kServesObjects = true;
#endif

private:
    struct SizeClass {
        std::vector<std::byte*> slabs;  // in the order they were made
        FreeSlots free;                 // the numbers of the free blocks
    };
    static constexpr std::size_t kClasses = kMaxBlock / kGranule;

    void AddSlab(std::size_t sizeClass);
    std::byte* TakeSlab();

    SizeClass _classes[kClasses];
    std::vector<std::byte*> _regions;  // in the order they were reserved
    std::size_t _regionSlabsUsed = 0;  // of the newest region
};

}  // namespace engine
