#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/BlockPool.h"

namespace {

using engine::BlockPool;

// A block handed out and not yet given back.
struct Live {
    std::byte* at;
    std::size_t size;
};

// Blocks of every size class, many slabs' worth: each is aligned, none overlaps another live
// one, and a freed block is the next one of its size handed out.
TEST(BlockPoolTest, BlocksAreAlignedApartAndReusedNewestFirst) {
    BlockPool pool;
    std::vector<Live> live;
    for (std::size_t size : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{100},
                             std::size_t{255}, BlockPool::kMaxBlock}) {
        for (int i = 0; i < 700; ++i) {  // several slabs of the largest size
            auto* p = static_cast<std::byte*>(pool.Allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % BlockPool::kGranule, 0u);
            std::memset(p, i & 0xff, size);  // the whole block is usable
            live.push_back({p, size});
        }
    }
    std::set<std::byte*> starts;
    for (const Live& l : live) {
        starts.insert(l.at);
    }
    ASSERT_EQ(starts.size(), live.size());
    // Sorted by address, each block ends before the next begins.
    std::vector<Live> sorted = live;
    std::sort(sorted.begin(), sorted.end(),
              [](const Live& a, const Live& b) { return a.at < b.at; });
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        ASSERT_LE(sorted[i - 1].at + sorted[i - 1].size, sorted[i].at);
    }

    void* a = live[10].at;
    void* b = live[20].at;
    pool.Free(a, 1);
    pool.Free(b, 1);
    EXPECT_EQ(pool.Allocate(3), b) << "the same size class, newest first";
    EXPECT_EQ(pool.Allocate(16), a);
    for (const Live& l : live) {
        if (l.at != a && l.at != b) {
            pool.Free(l.at, l.size);
        }
    }
    pool.Free(a, 1);
    pool.Free(b, 1);
    pool.Free(nullptr, 8);  // harmless
}

// After many blocks of a size were freed in a scattered order, the few freed last come back
// first (newest first), and then the rest in the order a fresh pool handed them out: no new
// slab, and objects made together lie side by side again.
TEST(BlockPoolTest, AfterScatteredFreesBlocksComeBackInTheirFirstOrder) {
    BlockPool pool;
    constexpr std::size_t kSize = 100;
    std::vector<void*> first;
    for (int i = 0; i < 3000; ++i) {  // several slabs
        first.push_back(pool.Allocate(kSize));
    }
    std::vector<void*> freed = first;
    std::uint64_t state = 99;
    for (std::size_t i = freed.size(); i > 1; --i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        std::swap(freed[i - 1], freed[(state >> 33) % i]);
    }
    for (void* p : freed) {
        pool.Free(p, kSize);
    }
    std::vector<void*> again;
    for (std::size_t i = 0; i < first.size(); ++i) {
        again.push_back(pool.Allocate(kSize));
    }
    std::size_t recent = 0;
    while (recent < again.size() && again[recent] == freed[freed.size() - 1 - recent]) {
        ++recent;
    }
    ASSERT_GT(recent, 0u);
    ASSERT_LT(recent, 100u) << "only a few are reused newest first";
    std::vector<void*> rest = first;
    std::erase_if(rest, [&](void* p) {
        return std::find(again.begin(), again.begin() + static_cast<std::ptrdiff_t>(recent), p) !=
               again.begin() + static_cast<std::ptrdiff_t>(recent);
    });
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(),
                           again.begin() + static_cast<std::ptrdiff_t>(recent), again.end()));
    for (void* p : again) {
        pool.Free(p, kSize);
    }
}

// A pool grown over several of the regions its slabs are cut from (megabytes of blocks of two
// sizes, made in turns): every block is whole and apart from the others, each is given back to
// its own slab, and after all are freed the same count comes back from the same memory.
TEST(BlockPoolTest, APoolOverManyRegionsKeepsEveryBlockApartAndReusesThem) {
    BlockPool pool;
    constexpr std::size_t kSizes[] = {BlockPool::kMaxBlock, 48};
    constexpr int kEach = 12000;  // about 6.5 MB in all
    std::vector<Live> live;
    for (int i = 0; i < kEach; ++i) {
        for (std::size_t size : kSizes) {
            auto* p = static_cast<std::byte*>(pool.Allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % BlockPool::kGranule, 0u);
            std::memset(p, static_cast<int>(live.size() % 251), size);
            live.push_back({p, size});
        }
    }
    for (std::size_t i = 0; i < live.size(); ++i) {
        const auto expected = static_cast<std::byte>(i % 251);
        ASSERT_EQ(live[i].at[0], expected) << "block " << i << " was overwritten";
        ASSERT_EQ(live[i].at[live[i].size - 1], expected) << "block " << i << " was overwritten";
    }
    std::set<std::byte*> first;
    for (std::size_t i = live.size(); i-- > 0;) {  // freed newest first, both sizes mixed
        first.insert(live[i].at);
        pool.Free(live[i].at, live[i].size);
    }
    ASSERT_EQ(first.size(), live.size());
    for (Live& l : live) {
        l.at = static_cast<std::byte*>(pool.Allocate(l.size));
        ASSERT_EQ(first.count(l.at), 1u) << "a freed block is reused before any new memory";
    }
    for (const Live& l : live) {
        pool.Free(l.at, l.size);
    }
}

}  // namespace
