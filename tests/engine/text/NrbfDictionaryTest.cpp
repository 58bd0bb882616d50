#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/Errors.h"
#include "engine/text/Nrbf.h"

namespace engine {
namespace {

bool Contains(const std::vector<std::uint8_t>& bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST(Dictionary, BucketCountGrowsThroughThePrimes) {
    IntIntDictionary d;
    EXPECT_EQ(d.HashSize(), 0);
    std::vector<std::pair<int, int>> seen;  // (count, hash size) at each change of size
    for (int i = 1; i <= 200; ++i) {
        d.Add(i, i);
        if (seen.empty() || seen.back().second != d.HashSize()) {
            seen.emplace_back(i, d.HashSize());
        }
    }
    const std::vector<std::pair<int, int>> expected = {{1, 3},   {4, 7},    {8, 17},   {18, 37},
                                                       {38, 89}, {90, 197}, {198, 431}};
    EXPECT_EQ(seen, expected);
}

TEST(Dictionary, ANewEntryTakesTheLastFreedSlot) {
    IntIntDictionary d;
    d.Add(1, 10);
    d.Add(2, 20);
    d.Add(3, 30);
    d.Remove(2);
    d.Add(4, 40);
    const std::vector<std::pair<int, int>> expected = {{1, 10}, {4, 40}, {3, 30}};
    EXPECT_EQ(d.Pairs(), expected);
    EXPECT_EQ(d.Version(), 5);
    EXPECT_THROW(d.Add(4, 0), std::invalid_argument);
}

TEST(NrbfDictionary, IntToIntRoundTripsOrderVersionAndBuckets) {
    IntIntDictionary d;
    for (int i = 0; i < 20; ++i) {
        d.Add(i * 3, -i);
    }
    d.Remove(9);
    d.Set(0, 99);
    const std::vector<std::uint8_t> bytes = NrbfSerialize(d);
    EXPECT_GE(bytes.size(), 256u);
    EXPECT_TRUE(Contains(bytes, "GenericEqualityComparer`1[[System.Int32"));
    EXPECT_TRUE(Contains(bytes, "KeyValuePairs"));
    const IntIntDictionary back = *NrbfDeserialize<IntIntDictionary>(bytes);
    EXPECT_EQ(back.Pairs(), d.Pairs());
    EXPECT_EQ(back.Version(), d.Version());
    EXPECT_EQ(back.HashSize(), d.HashSize());
    EXPECT_EQ(NrbfSerialize(back), bytes);
}

TEST(NrbfDictionary, StringToStringWritesARepeatedStringOnce) {
    StringStringDictionary d;
    d.Add("alpha", "same");
    d.Add("beta", "same");
    d.Add("", "ünïcode ✓");
    d.Add(std::string(300, 'k'), "long key");
    const std::vector<std::uint8_t> bytes = NrbfSerialize(d);
    const std::string_view same = "\x04same";
    std::size_t count = 0;
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), same.begin(), same.end())) != bytes.end(); ++it) {
        ++count;
    }
    EXPECT_EQ(count, 1u);
    const StringStringDictionary back = *NrbfDeserialize<StringStringDictionary>(bytes);
    EXPECT_EQ(back.Pairs(), d.Pairs());
    EXPECT_EQ(NrbfSerialize(back), bytes);
}

TEST(NrbfDictionary, EmptyAndClearedDictionariesRoundTrip) {
    const IntIntDictionary fresh;
    const std::vector<std::uint8_t> freshBytes = NrbfSerialize(fresh);
    EXPECT_FALSE(Contains(freshBytes, "KeyValuePairs"));
    EXPECT_EQ(NrbfDeserialize<IntIntDictionary>(freshBytes)->HashSize(), 0);

    StringStringDictionary cleared;
    cleared.Add("a", "b");
    cleared.Clear();
    const StringStringDictionary back =
        *NrbfDeserialize<StringStringDictionary>(NrbfSerialize(cleared));
    EXPECT_EQ(back.Count(), 0);
    EXPECT_EQ(back.HashSize(), 3);
    EXPECT_EQ(back.Version(), 2);
}

TEST(NrbfDictionary, WrongTypesAreInvalidCasts) {
    IntIntDictionary ints;
    ints.Add(1, 2);
    EXPECT_THROW(NrbfDeserialize<StringStringDictionary>(NrbfSerialize(ints)), InvalidCastError);
    EXPECT_THROW(NrbfDeserialize<IntList>(NrbfSerialize(ints)), InvalidCastError);
}

TEST(NrbfDictionary, RepeatedKeysInStoredDataAreRejected) {
    EXPECT_THROW((IntIntDictionary::FromStored(0, 3, {{1, 1}, {1, 2}})), SerializationError);
}

TEST(NrbfDictionary, AChangeCounterAtItsLimitWrapsAround) {
    const std::pair<const char*, void (*)(IntIntDictionary&)> changes[] = {
        {"Add", [](IntIntDictionary& d) { d.Add(2, 2); }},
        {"Set", [](IntIntDictionary& d) { d.Set(1, 5); }},
        {"Remove", [](IntIntDictionary& d) { d.Remove(1); }},
        {"Clear", [](IntIntDictionary& d) { d.Clear(); }},
    };
    for (const auto& [name, change] : changes) {
        IntIntDictionary d = *NrbfDeserialize<IntIntDictionary>(
            NrbfSerialize(IntIntDictionary::FromStored(2147483647, 3, {{1, 1}})));
        change(d);
        EXPECT_EQ(d.Version(), -2147483647 - 1) << name;
    }
}

TEST(NrbfDictionary, TruncatedStreamsAreRejected) {
    StringStringDictionary d;
    d.Add("key", "value");
    d.Add("other", "value");
    const std::vector<std::uint8_t> bytes = NrbfSerialize(d);
    const auto end = std::find(bytes.rbegin(), bytes.rend(), 11);  // the message end
    const std::size_t length = static_cast<std::size_t>(bytes.rend() - end);
    for (std::size_t cut = 0; cut + 1 < length; cut += 7) {
        const std::vector<std::uint8_t> part(bytes.begin(),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(NrbfDeserialize<StringStringDictionary>(part), SerializationError) << cut;
    }
}

}  // namespace
}  // namespace engine
