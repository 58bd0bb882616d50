#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>

#include "engine/text/Base64.h"
#include "engine/text/Errors.h"
#include "engine/text/Nrbf.h"
#include "support/NrbfBytes.h"

namespace engine {
namespace {

using testing_nrbf::Contains;
using testing_nrbf::Hex;

// Expected texts worked out by hand from the record layout: header, the list's class record
// (126-byte class name, members _items/_size/_version), the Int32 array record, message end, then
// zeros up to the 256-byte buffer.
constexpr std::string_view kEmptyList =
    "AAEAAAD/////AQAAAAAAAAAEAQAAAH5TeXN0ZW0uQ29sbGVjdGlvbnMuR2VuZXJpYy5MaXN0YDFbW1N5c3RlbS5Jbn"
    "QzMiwgbXNjb3JsaWIsIFZlcnNpb249NC4wLjAuMCwgQ3VsdHVyZT1uZXV0cmFsLCBQdWJsaWNLZXlUb2tlbj1iNzdh"
    "NWM1NjE5MzRlMDg5XV0DAAAABl9pdGVtcwVfc2l6ZQhfdmVyc2lvbgcAAAgICAkCAAAAAAAAAAAAAAAPAgAAAAAAAA"
    "AICwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==";
constexpr std::string_view kOneTwoThree =
    "AAEAAAD/////AQAAAAAAAAAEAQAAAH5TeXN0ZW0uQ29sbGVjdGlvbnMuR2VuZXJpYy5MaXN0YDFbW1N5c3RlbS5Jbn"
    "QzMiwgbXNjb3JsaWIsIFZlcnNpb249NC4wLjAuMCwgQ3VsdHVyZT1uZXV0cmFsLCBQdWJsaWNLZXlUb2tlbj1iNzdh"
    "NWM1NjE5MzRlMDg5XV0DAAAABl9pdGVtcwVfc2l6ZQhfdmVyc2lvbgcAAAgICAkCAAAAAwAAAAMAAAAPAgAAAAQAAA"
    "AIAQAAAAIAAAADAAAAAAAAAAsAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==";

constexpr std::size_t kBytesBeforeArray = 204;

IntList Filled(int count) {
    IntList list;
    for (int i = 0; i < count; ++i) {
        list.Add(i * 7 - 3);
    }
    return list;
}

TEST(NrbfList, EmptyListIsByteExact) {
    EXPECT_EQ(Base64Encode(NrbfSerialize(IntList())), kEmptyList);
}

TEST(NrbfList, ThreeValuesWithCapacityFourAreByteExact) {
    IntList list;
    list.Add(1);
    list.Add(2);
    list.Add(3);
    ASSERT_EQ(list.Capacity(), 4);
    EXPECT_EQ(Base64Encode(NrbfSerialize(list)), kOneTwoThree);
    const IntList back = *NrbfDeserialize<IntList>(Base64Decode(kOneTwoThree));
    EXPECT_EQ(back, (IntList{1, 2, 3}));
    EXPECT_EQ(back.Capacity(), 4);
    EXPECT_EQ(back.Version(), 3);
}

TEST(NrbfList, BufferGrowsFieldByField) {
    // 204 bytes, then the 512-byte array needs 716 and gets exactly that, and the message end
    // doubles it.
    const IntList hundred = Filled(100);
    ASSERT_EQ(hundred.Capacity(), 128);
    const std::vector<std::uint8_t> bytes = NrbfSerialize(hundred);
    ASSERT_EQ(bytes.size(), 1432u);
    EXPECT_EQ(bytes[kBytesBeforeArray + 512], 11);  // message end
    EXPECT_TRUE(std::all_of(bytes.begin() + kBytesBeforeArray + 513, bytes.end(),
                            [](std::uint8_t b) { return b == 0; }));
    // Sizes below one 256-byte block stay at 256.
    EXPECT_EQ(NrbfSerialize(Filled(8)).size(), 256u);
    EXPECT_EQ(NrbfSerialize(Filled(17)).size(), 512u);  // capacity 32: 204 + 128 > 256
}

TEST(NrbfList, RoundTripsCountCapacityAndVersion) {
    std::vector<IntList> lists;
    for (const int n : {0, 1, 3, 4, 5, 17}) {
        lists.push_back(Filled(n));
    }
    IntList removed = Filled(9);
    removed.Remove(4);
    removed.RemoveAt(0);
    removed.RemoveAt(removed.Count() - 1);
    lists.push_back(removed);
    lists.push_back(IntList{5, 4});  // made from values: capacity 2, version 0
    for (const IntList& list : lists) {
        const std::vector<std::uint8_t> bytes = NrbfSerialize(list);
        const IntList back = *NrbfDeserialize<IntList>(bytes);
        EXPECT_EQ(back, list);
        EXPECT_EQ(back.Capacity(), list.Capacity());
        EXPECT_EQ(back.Version(), list.Version());
        EXPECT_EQ(NrbfSerialize(back), bytes);
    }
    EXPECT_EQ(Filled(5).Capacity(), 8);
    EXPECT_EQ(Filled(17).Capacity(), 32);
    EXPECT_EQ(removed.Version(), 12);
}

TEST(NrbfList, ReaderIgnoresSlotsPastTheCountAndThePadding) {
    std::vector<std::uint8_t> bytes = Base64Decode(kOneTwoThree);
    bytes[kBytesBeforeArray + 12] = 0x55;  // the fourth array slot
    bytes.back() = 0x77;                   // padding after the message end
    const IntList back = *NrbfDeserialize<IntList>(bytes);
    EXPECT_EQ(back, (IntList{1, 2, 3}));
    EXPECT_EQ(back.Items()[3], 0);
}

TEST(NrbfList, AChangeCounterAtItsLimitWrapsAround) {
    // Stored data may carry any change counter; the next change wraps it as the platform does.
    const std::pair<const char*, void (*)(IntList&)> changes[] = {
        {"Add", [](IntList& l) { l.Add(9); }},    {"Insert", [](IntList& l) { l.Insert(0, 9); }},
        {"Set", [](IntList& l) { l.Set(0, 9); }}, {"RemoveAt", [](IntList& l) { l.RemoveAt(0); }},
        {"Clear", [](IntList& l) { l.Clear(); }},
    };
    for (const auto& [name, change] : changes) {
        IntList list = *NrbfDeserialize<IntList>(
            NrbfSerialize(IntList::FromStored({1, 2, 0, 0}, 2, 2147483647)));
        change(list);
        EXPECT_EQ(list.Version(), -2147483647 - 1) << name;
    }
}

std::vector<std::uint8_t> Patched(std::size_t offset, std::vector<std::uint8_t> with) {
    std::vector<std::uint8_t> bytes = Base64Decode(kOneTwoThree);
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

TEST(NrbfList, RejectsDamagedStreamsWithSerializationErrors) {
    const std::vector<std::uint8_t> good = Base64Decode(kOneTwoThree);
    const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 150);
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        truncated,
        Patched(0, {0x05}),                                 // not a header
        Patched(17, {0x03}),                                // unknown record type
        Patched(199, {0x00, 0x94, 0x35, 0x77}),             // array length of two billion
        Patched(22, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),        // class name of four gigabytes
        Patched(22, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),  // endless length prefix
        Patched(149, {0x00, 0x00, 0x00, 0x80}),             // member count negative
        Patched(186, {0x05, 0x00, 0x00, 0x00}),             // _size past the capacity
        Patched(182, {0x03, 0x00, 0x00, 0x00}),             // _items refers to nothing
        Patched(203, {0x07}),                               // array of another primitive
        Patched(220, {0x0C}),                               // no message end
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_THROW(NrbfDeserialize<IntList>(bad[i]), SerializationError) << "case " << i;
    }
}

TEST(NrbfList, AListIsNotADictionary) {
    EXPECT_THROW(NrbfDeserialize<IntIntDictionary>(Base64Decode(kEmptyList)), InvalidCastError);
}

// ---- Lists of every element type ------------------------------------------------------------

// The records after the list's member names, up to and including the message end.
std::vector<std::uint8_t> AfterMemberNames(const std::vector<std::uint8_t>& bytes) {
    constexpr std::string_view last = "\x08_version";
    const auto from = std::search(bytes.begin(), bytes.end(), last.begin(), last.end());
    const auto end = std::find(bytes.rbegin(), bytes.rend(), 11).base();
    return {from + static_cast<std::ptrdiff_t>(last.size()), end};
}

template <class T>
List<T> Added(std::initializer_list<T> values) {
    List<T> list;
    for (const T& v : values) {
        list.Add(v);
    }
    return list;
}

TEST(NrbfList, PrimitiveListsAreByteExact) {
    // Member kinds (primitive array, primitive, primitive), the element's primitive type, Int32
    // twice; _items -> 2, _size 2, _version 2; the array (id 2, capacity 4, type) and its slots.
    const std::pair<std::vector<std::uint8_t>, std::string_view> cases[] = {
        {NrbfSerialize(Added<bool>({true, false})),
         "07 00 00 01 08 08 09 02 00 00 00 02 00 00 00 02 00 00 00 "
         "0f 02 00 00 00 04 00 00 00 01 01 00 00 00 0b"},
        {NrbfSerialize(Added<std::int64_t>({1, -2})),
         "07 00 00 09 08 08 09 02 00 00 00 02 00 00 00 02 00 00 00 "
         "0f 02 00 00 00 04 00 00 00 09 01 00 00 00 00 00 00 00 fe ff ff ff ff ff ff ff "
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0b"},
        {NrbfSerialize(Added<float>({1.5f, -0.0f})),
         "07 00 00 0b 08 08 09 02 00 00 00 02 00 00 00 02 00 00 00 "
         "0f 02 00 00 00 04 00 00 00 0b 00 00 c0 3f 00 00 00 80 00 00 00 00 00 00 00 00 0b"},
        {NrbfSerialize(Added<double>({0.5, 2.0})),
         "07 00 00 06 08 08 09 02 00 00 00 02 00 00 00 02 00 00 00 "
         "0f 02 00 00 00 04 00 00 00 06 00 00 00 00 00 00 e0 3f 00 00 00 00 00 00 00 40 "
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 0b"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(AfterMemberNames(bytes), Hex(expected)) << expected;
        EXPECT_EQ(bytes.size(), 256u);
    }
    EXPECT_TRUE(Contains(NrbfSerialize(List<double>()),
                         "List`1[[System.Double, mscorlib, Version=4.0.0.0, Culture=neutral, "
                         "PublicKeyToken=b77a5c561934e089]]"));
}

TEST(NrbfList, StringListsWriteRecordsReferencesAndNullRuns) {
    using Strings = List<std::optional<std::string>>;
    // Member kinds (string array, primitive, primitive), Int32 twice; the string array (17).
    const std::string_view members = "06 00 00 08 08 09 02 00 00 00 ";
    const std::pair<Strings, std::string> cases[] = {
        // A repeated string is a reference to its first record; the free slot is one null.
        {Added<std::optional<std::string>>({"a", "b", "a"}),
         "03 00 00 00 03 00 00 00 11 02 00 00 00 04 00 00 00 "
         "06 03 00 00 00 01 61 06 04 00 00 00 01 62 09 03 00 00 00 0a 0b"},
        // Nulls inside the count join the free slots after it in one run.
        {Added<std::optional<std::string>>({std::nullopt, "x", std::nullopt, std::nullopt, "x"}),
         "05 00 00 00 05 00 00 00 11 02 00 00 00 08 00 00 00 "
         "0a 06 03 00 00 00 01 78 0d 02 09 03 00 00 00 0d 03 0b"},
        // The empty string is a string, not a null.
        {Added<std::optional<std::string>>({""}),
         "01 00 00 00 01 00 00 00 11 02 00 00 00 04 00 00 00 06 03 00 00 00 00 0d 03 0b"},
        {Strings(), "00 00 00 00 00 00 00 00 11 02 00 00 00 00 00 00 00 0b"},
    };
    for (const auto& [list, expected] : cases) {
        const std::vector<std::uint8_t> bytes = NrbfSerialize(list);
        EXPECT_EQ(AfterMemberNames(bytes), Hex(std::string(members) + expected)) << expected;
        const Strings back = *NrbfDeserialize<Strings>(bytes);
        EXPECT_EQ(back, list);
        EXPECT_EQ(back.Capacity(), list.Capacity());
        EXPECT_EQ(NrbfSerialize(back), bytes);
    }
    // 300 nulls: one run of 512 (the capacity), counted in 32 bits.
    Strings nulls;
    for (int i = 0; i < 300; ++i) {
        nulls.Add(std::nullopt);
    }
    const std::vector<std::uint8_t> bytes = NrbfSerialize(nulls);
    EXPECT_EQ(AfterMemberNames(bytes),
              Hex(std::string(members) +
                  "2c 01 00 00 2c 01 00 00 11 02 00 00 00 00 02 00 00 0e 00 02 00 00 0b"));
    EXPECT_EQ(*NrbfDeserialize<Strings>(bytes), nulls);
    EXPECT_TRUE(Contains(bytes, "List`1[[System.String, mscorlib"));
}

template <class T>
void ExpectRoundTrips(std::initializer_list<T> values) {
    std::vector<List<T>> lists = {List<T>(), List<T>(std::vector<T>(values))};
    List<T> grown;
    for (int round = 0; round < 6; ++round) {
        for (const T& v : values) {
            grown.Add(v);
        }
    }
    grown.RemoveAt(1);
    lists.push_back(grown);
    for (const List<T>& list : lists) {
        const std::vector<std::uint8_t> bytes = NrbfSerialize(list);
        const List<T> back = *NrbfDeserialize<List<T>>(bytes);
        EXPECT_EQ(back, list);
        EXPECT_EQ(back.Capacity(), list.Capacity());
        EXPECT_EQ(back.Version(), list.Version());
        EXPECT_EQ(NrbfSerialize(back), bytes);
    }
}

TEST(NrbfList, EveryElementTypeRoundTrips) {
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    ExpectRoundTrips<bool>({true, false, true});
    ExpectRoundTrips<std::int32_t>({-1, 0, std::numeric_limits<std::int32_t>::min()});
    ExpectRoundTrips<std::int64_t>({std::numeric_limits<std::int64_t>::max(), -7, 0});
    ExpectRoundTrips<float>({kFloatMax, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::denorm_min()});
    ExpectRoundTrips<double>({0.1, -1e300, std::numeric_limits<double>::quiet_NaN()});
    ExpectRoundTrips<std::string>({"one", "", "ünïcode ✓", std::string(300, 'k'), "one"});
    ExpectRoundTrips<std::optional<std::string>>({"x", std::nullopt, std::nullopt, "x", ""});
}

TEST(NrbfList, NaNKeepsItsBitsAndIsFound) {
    const float odd = std::bit_cast<float>(0x7FC01234u);
    const List<float> back = *NrbfDeserialize<List<float>>(NrbfSerialize(Added<float>({1, odd})));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back[1]), 0x7FC01234u);
    EXPECT_EQ(back.IndexOf(std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST(NrbfList, StoredStringListsAreCheckedAndBounded) {
    using Strings = List<std::optional<std::string>>;
    const std::vector<std::uint8_t> withNull =
        NrbfSerialize(Added<std::optional<std::string>>({"a", std::nullopt}));
    EXPECT_THROW(NrbfDeserialize<List<std::string>>(withNull), SerializationError)
        << "a null has no std::string form";
    const List<std::string> fromSlots = *NrbfDeserialize<List<std::string>>(
        NrbfSerialize(Added<std::optional<std::string>>({"a"})));
    EXPECT_EQ(fromSlots, (List<std::string>{"a"})) << "free slots may be null";
    EXPECT_THROW(NrbfDeserialize<List<std::int64_t>>(withNull), InvalidCastError);
    EXPECT_THROW(NrbfDeserialize<List<std::int32_t>>(NrbfSerialize(List<std::int64_t>())),
                 InvalidCastError);

    // The array record and what follows it, patched into a stored one-string list.
    const auto patched = [&](std::string_view arrayAndElements) {
        std::vector<std::uint8_t> bytes = NrbfSerialize(Added<std::optional<std::string>>({"a"}));
        const auto at = std::find(bytes.begin(), bytes.end(), 0x11);  // the array record
        const std::vector<std::uint8_t> tail = Hex(arrayAndElements);
        bytes.erase(at, bytes.end());
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    // A long run of nulls within the bound reads; lengths beyond it, or past the run, do not.
    EXPECT_EQ(NrbfDeserialize<Strings>(
                  patched("11 02 00 00 00 00 00 01 00 06 03 00 00 00 01 61 0e ff ff 00 00 0b"))
                  ->Capacity(),
              0x10000);
    const std::string_view bad[] = {
        "11 02 00 00 00 00 00 00 40 06 03 00 00 00 01 61 0e ff ff ff 3f 0b",  // a billion slots
        "11 02 00 00 00 02 00 00 00 06 03 00 00 00 01 61 0d 05 0b",           // a run past the end
        "11 02 00 00 00 01 00 00 00 09 07 00 00 00 0b",  // a reference to nothing
        "11 02 00 00 00 01 00 00 00 04 0b",              // a class in a string array
        "11 02 00 00 00 ff ff ff ff 0b",                 // a negative length
    };
    for (const std::string_view tail : bad) {
        EXPECT_THROW(NrbfDeserialize<Strings>(patched(tail)), SerializationError) << tail;
    }
}

}  // namespace
}  // namespace engine
