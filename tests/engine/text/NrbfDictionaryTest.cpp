/*
 * Tests the Dictionary containers and their form in NRBF, the .NET binary serialization format.
 * Round trips pass a dictionary through NrbfSerialize and NrbfDeserialize, compare pairs, change
 * counter and bucket count, and serialize again to get the same bytes. Other tests cut or edit the
 * bytes, or call FromStored, to reach states that Add would refuse. Asking for the wrong type
 * gives InvalidCastError; contents that don't fit the named type give SerializationError.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>

#include "engine/text/Errors.h"
#include "engine/text/Nrbf.h"
#include "support/NrbfBytes.h"

namespace engine {
namespace {

using testing_nrbf::Contains;
using testing_nrbf::Hex;

TEST(Dictionary, BucketCountGrowsThroughThePrimes) {
    IntIntDictionary d;
    EXPECT_EQ(d.HashSize(), 0);
    std::vector<std::pair<int, int>> seen;  // (count, hash size) at each change of size
    // The table grows when an entry no longer fits, to a prime at least twice the old size: the
    // 4th entry outgrows 3 buckets and 2 * 3 = 6 leads to 7, then the 8th outgrows 7 and 14 leads
    // to 17.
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
    // Each change counts once: three adds, one remove and one more add make 5. Key 4 sits between
    // 1 and 3 because it took the slot of key 2.
    EXPECT_EQ(d.Version(), 5);
    EXPECT_THROW(d.Add(4, 0), std::invalid_argument);
}

TEST(NrbfDictionary, IntToIntRoundTripsOrderVersionAndBuckets) {
    IntIntDictionary d;
    for (int i = 0; i < 20; ++i) {
        d.Add(i * 3, -i);
    }
    // Removing key 9 leaves a hole among the entries and Set changes a value in place. With the 20
    // adds the counter stands at 22, which the copy must keep.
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
    // A string is stored as its length and then its text, so this matches the full record of
    // "same" and not a reference to it. The 300-character key needs a length prefix of more than
    // one byte.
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

    // Clear drops the entries but keeps the 3 buckets, and counts as a change: Add and Clear make
    // version 2. A fresh dictionary has no buckets and writes no pairs member at all.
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
    // The arguments are the change counter, the bucket count and the pairs. A duplicate here is
    // bad stored data, so it is a SerializationError and not the std::invalid_argument that Add
    // throws.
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
        // The lowest int is written as a subtraction because 2147483648 doesn't fit an int
        // literal.
        EXPECT_EQ(d.Version(), -2147483647 - 1) << name;
    }
}

TEST(NrbfDictionary, TruncatedStreamsAreRejected) {
    StringStringDictionary d;
    d.Add("key", "value");
    d.Add("other", "value");
    const std::vector<std::uint8_t> bytes = NrbfSerialize(d);
    // Only zero padding follows the message end, so the last byte equal to 11 is the end itself,
    // and length counts the bytes up to and including it.
    const auto end = std::find(bytes.rbegin(), bytes.rend(), 11);  // the message end
    const std::size_t length = static_cast<std::size_t>(bytes.rend() - end);
    // cut is the number of bytes kept, from 0 up. It stays at least two short of length, so the
    // message end is missing from each part; cutting inside the padding would lose nothing.
    for (std::size_t cut = 0; cut + 1 < length; cut += 7) {
        const std::vector<std::uint8_t> part(bytes.begin(),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(NrbfDeserialize<StringStringDictionary>(part), SerializationError) << cut;
    }
}

template <class K, class V>
void ExpectRoundTrips(std::vector<std::pair<K, V>> pairs, std::string_view className) {
    Dictionary<K, V> d;
    for (const auto& [key, value] : pairs) {
        d.Add(key, value);
    }
    // Removing and adding back the first pair leaves the contents and order as they were but
    // raises the counter by 2, so version and entry count differ in the stored data.
    if (!pairs.empty()) {
        d.Remove(pairs.front().first);
        d.Add(pairs.front().first, pairs.front().second);  // takes the freed slot
    }
    const std::vector<std::uint8_t> bytes = NrbfSerialize(d);
    EXPECT_TRUE(Contains(bytes, className)) << className;
    const Dictionary<K, V> back = *NrbfDeserialize<Dictionary<K, V>>(bytes);
    // This needs an equality that treats NaN as equal to NaN, since some callers pass NaN as a key
    // or value.
    EXPECT_EQ(back, d) << className;
    EXPECT_EQ(back.Version(), d.Version());
    EXPECT_EQ(back.HashSize(), d.HashSize());
    EXPECT_EQ(NrbfSerialize(back), bytes) << className;
}

TEST(NrbfDictionary, EveryKeyAndValueTypeRoundTrips) {
    using Nullable = std::optional<std::string>;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    ExpectRoundTrips<std::string, std::int32_t>({{"one", 1}, {"two", -2}},
                                                "Dictionary`2[[System.String, mscorlib, "
                                                "Version=4.0.0.0, Culture=neutral, "
                                                "PublicKeyToken=b77a5c561934e089],[System.Int32");
    // 1LL << 40 doesn't fit 32 bits, so a key cut to Int32 on the way would be noticed.
    ExpectRoundTrips<std::int64_t, bool>({{1LL << 40, true}, {-1, false}, {0, true}},
                                         "[[System.Int64, mscorlib");
    ExpectRoundTrips<float, double>({{0.5f, kNaN}, {-0.0f, 1e-300}}, "],[System.Double, ");
    ExpectRoundTrips<double, std::string>({{kNaN, "nan"}, {2.0, "nan"}, {3.0, ""}},
                                          "KeyValuePair`2[[System.Double");
    ExpectRoundTrips<bool, Nullable>({{true, std::nullopt}, {false, "x"}},
                                     "GenericEqualityComparer`1[[System.Boolean");
    ExpectRoundTrips<std::int32_t, float>({{7, 1.25f}}, "],[System.Single, ");
    // With no pairs, the class name is still written and the remove-and-add step is skipped.
    ExpectRoundTrips<std::string, std::int64_t>({}, "[[System.String, mscorlib");
}

TEST(NrbfDictionary, PairsDeclareTheirMemberTypes) {
    Dictionary<std::string, std::int32_t> d;
    d.Add("a", 1);
    d.Add("b", 2);
    const std::vector<std::uint8_t> bytes = NrbfSerialize(d);
    // The first pair: id -4, members key (string) and value (primitive Int32), then its values;
    // the second pair reuses the first one's metadata.
    const std::vector<std::uint8_t> pairs =
        Hex("05 76 61 6c 75 65 01 00 08 06 05 00 00 00 01 61 01 00 00 00 "
            "01 fa ff ff ff fc ff ff ff 06 07 00 00 00 01 62 02 00 00 00 0b");
    // The search accepts any offset, but the expected bytes end with the message end (0b), so
    // nothing may come between the last pair and the end.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), pairs.begin(), pairs.end()), bytes.end());
}

TEST(NrbfDictionary, NullsAndTypesAreChecked) {
    Dictionary<std::string, std::optional<std::string>> nullable;
    nullable.Add("a", std::nullopt);
    const std::vector<std::uint8_t> bytes = NrbfSerialize(nullable);
    EXPECT_EQ((NrbfDeserialize<Dictionary<std::string, std::optional<std::string>>>(bytes)),
              nullable);
    // Both dictionary types share the stored name System.String, so the type check passes and the
    // null itself is what fails. The Int64 request below fails earlier, on the name.
    EXPECT_THROW((NrbfDeserialize<StringStringDictionary>(bytes)), SerializationError)
        << "a null has no std::string form";
    EXPECT_THROW((NrbfDeserialize<Dictionary<std::string, std::int64_t>>(bytes)), InvalidCastError);
    EXPECT_THROW(NrbfDeserialize<List<std::string>>(bytes), InvalidCastError);

    // A dictionary named for Int32 keys whose pairs hold Int64 keys.
    Dictionary<std::int64_t, std::int32_t> longs;
    longs.Add(1, 1);
    // Int64 and Int32 are names of equal length, so the overwrite leaves the stored length prefix
    // and all later offsets valid. The name then passes as IntIntDictionary, and the mismatch
    // shows only in the pairs.
    std::vector<std::uint8_t> mislabelled = NrbfSerialize(longs);
    constexpr std::string_view from = "Dictionary`2[[System.Int64";
    const auto at = std::search(mislabelled.begin(), mislabelled.end(), from.begin(), from.end());
    ASSERT_NE(at, mislabelled.end());
    std::copy_n("Dictionary`2[[System.Int32", from.size(), at);
    EXPECT_THROW(NrbfDeserialize<IntIntDictionary>(mislabelled), SerializationError);
}

TEST(NrbfDictionary, NaNIsOneKey) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    Dictionary<float, std::int32_t> d;
    d.Add(kNaN, 1);
    // Neither the sign nor the payload bits of a NaN make a new key, and 0.0 and -0.0 are one key
    // too. FromStored applies the same rule to stored pairs.
    EXPECT_THROW(d.Add(-kNaN, 2), std::invalid_argument);
    EXPECT_TRUE(d.ContainsKey(std::bit_cast<float>(0x7FC00001u)));
    d.Add(0.0f, 3);
    EXPECT_THROW(d.Add(-0.0f, 4), std::invalid_argument);
    EXPECT_THROW((Dictionary<float, std::int32_t>::FromStored(0, 3, {{kNaN, 1}, {-kNaN, 2}})),
                 SerializationError);
}

}  // namespace
}  // namespace engine
