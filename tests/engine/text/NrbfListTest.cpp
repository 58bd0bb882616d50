#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/Base64.h"
#include "engine/text/Errors.h"
#include "engine/text/Nrbf.h"

namespace engine {
namespace {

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

}  // namespace
}  // namespace engine
