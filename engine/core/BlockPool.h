#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLINGCLIMB_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(SLINGCLIMB_ASAN)
#define SLINGCLIMB_ASAN 1
#endif

namespace engine {

// Memory blocks of a few fixed sizes (multiples of 16 bytes up to kMaxBlock), carved from large
// slabs as they are asked for and kept on a free list per size when given back, newest first. Game
// objects and components come from here: making and freeing them then never reaches the general
// heap, whose merging of freed neighbours costs cache misses that grow with the number of objects,
// and a freed block is the next one handed out (still in the cache). Slabs are kept for reuse,
// never returned. Single-threaded, like the rest of the engine.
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
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClasses = kMaxBlock / kGranule;
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    // A block never handed out yet, cut from the class's newest slab (a new one when it is used
    // up).
    void* Carve(std::size_t sizeClass);

    // What is left of a class's newest slab.
    struct Fresh {
        std::byte* next = nullptr;
        std::byte* end = nullptr;
    };

    FreeBlock* _free[kClasses] = {};
    Fresh _fresh[kClasses] = {};
    std::vector<std::unique_ptr<std::byte[]>> _slabs;
};

}  // namespace engine
