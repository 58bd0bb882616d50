/*
 * Tests how numbers, dates, durations, lists and dictionaries are kept as text in the preference
 * store. The simple kinds have a fixed readable form, while collections are serialised to a binary
 * message and stored as Base64. Most tests write through the typed setter, look at the raw text in
 * the store and read it back through the typed getter. Others put raw text in the store
 * themselves, to see how damaged or unusual data is read. A missing key gives a default or an
 * empty value, but text that cannot be read raises an error.
 */
#include <algorithm>
#include <limits>
#include <optional>

#include "SaveDataFixture.h"
#include "engine/text/Errors.h"
#include "game/savedata/ExtendedPrefs.h"

namespace game {
namespace {

using engine::PreferenceStore;

class ExtendedPrefsTest : public SaveDataTest {};

TEST_F(ExtendedPrefsTest, LongsAreDecimalText) {
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {0, "0"},
        {-42, "-42"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& [value, text] : cases) {
        ExtendedPrefs::SetLong("long", value);
        EXPECT_EQ(PreferenceStore::GetString("long"), text);
        // The default of 7 is none of the values in the table, so a getter that fell back to it
        // would be noticed.
        EXPECT_EQ(ExtendedPrefs::GetLong("long", 7), value);
    }
    EXPECT_EQ(ExtendedPrefs::GetLong("missing", 7), 7);
    PreferenceStore::SetString("long", "-0");
    EXPECT_EQ(ExtendedPrefs::GetLong("long", 7), 0);
}

TEST_F(ExtendedPrefsTest, DateTimesAndDurationsUseTheirFixedTexts) {
    ExtendedPrefs::SetDateTime("when", engine::DateTime(2026, 12, 22, 23, 1, 2, 345));
    EXPECT_EQ(PreferenceStore::GetString("when"), "12/22/2026 23:01:02");
    // The text holds whole seconds only, so the 345 milliseconds that were set are gone after
    // reading.
    EXPECT_EQ(ExtendedPrefs::GetDateTime("when"), engine::DateTime(2026, 12, 22, 23, 1, 2));
    EXPECT_EQ(ExtendedPrefs::GetDateTime("missing"), engine::DateTime());

    const std::pair<engine::TimeSpan, std::string_view> spans[] = {
        {engine::TimeSpan::FromMinutes(90), "01:30:00"},
        {engine::TimeSpan::FromHours(25), "1.01:00:00"},
        {engine::TimeSpan(0, 0, 0, 1, 500), "00:00:01.5000000"},
    };
    // A day part appears only when it is needed: 25 hours become "1.01:00:00". A fraction is
    // written with seven digits, so 1 second and 500 milliseconds end in "01.5000000", and unlike
    // a date the span comes back in full.
    for (const auto& [span, text] : spans) {
        ExtendedPrefs::SetTimeSpan("span", span);
        EXPECT_EQ(PreferenceStore::GetString("span"), text);
        EXPECT_EQ(ExtendedPrefs::GetTimeSpan("span"), span);
    }
    EXPECT_EQ(ExtendedPrefs::GetTimeSpan("missing"), engine::TimeSpan());
}

TEST_F(ExtendedPrefsTest, AMissingListIsANewEmptyListThatCanBeStored) {
    engine::IntList list = ExtendedPrefs::GetList<std::int32_t>("ids");
    EXPECT_EQ(list.Count(), 0);
    // Reading a missing list must not create the key; only storing it does.
    EXPECT_FALSE(PreferenceStore::HasKey("ids"));
    list.Add(1);
    list.Add(2);
    list.Add(3);
    ExtendedPrefs::SetList("ids", list);
    EXPECT_TRUE(PreferenceStore::HasKey("ids"));
    const engine::IntList back = ExtendedPrefs::GetList<std::int32_t>("ids");
    EXPECT_EQ(back, (engine::IntList{1, 2, 3}));
    // The capacity is stored along with the items: the three items come back in a list with room
    // for four.
    EXPECT_EQ(back.Capacity(), 4);

    // The stored block is the whole 256-byte buffer, zero after the message end.
    const std::vector<std::uint8_t> block = engine::Base64Decode(PreferenceStore::GetString("ids"));
    ASSERT_GE(block.size(), 256u);
    // Searches from the back for 11, the byte that ends the message. Everything after it is zero
    // padding, so the distance from the front is the length of the message itself, 221 bytes.
    const auto end = std::find(block.rbegin(), block.rend(), 11);
    EXPECT_EQ(static_cast<std::size_t>(block.rend() - end), 221u);
}

TEST_F(ExtendedPrefsTest, DictionariesRoundTrip) {
    EXPECT_EQ((ExtendedPrefs::GetDictionary<std::int32_t, std::int32_t>("missing").Count()), 0);
    engine::IntIntDictionary ints;
    ints.Add(1, 10);
    ints.Add(-5, 50);
    ExtendedPrefs::SetDictionary("ints", ints);
    EXPECT_EQ((ExtendedPrefs::GetDictionary<std::int32_t, std::int32_t>("ints")), ints);
    engine::StringStringDictionary strings;
    strings.Add("name", "value");
    ExtendedPrefs::SetDictionary("strings", strings);
    EXPECT_EQ((ExtendedPrefs::GetDictionary<std::string, std::string>("strings")), strings);
    // The stored data carries its own type, so a dictionary read as a list is refused and not
    // misread.
    EXPECT_THROW(ExtendedPrefs::GetList<std::int32_t>("ints"), engine::InvalidCastError);
}

// Stores the values under the key "list" and expects an equal list back. Each call overwrites the
// one before, and the key "missing" must never be written, as it stands for an absent list.
template <class T>
void ExpectStoredList(std::initializer_list<T> values) {
    EXPECT_EQ(ExtendedPrefs::GetList<T>("missing").Count(), 0);
    engine::List<T> list;
    for (const T& v : values) {
        list.Add(v);
    }
    ExtendedPrefs::SetList("list", list);
    EXPECT_EQ(ExtendedPrefs::GetList<T>("list"), list);
    EXPECT_GE(engine::Base64Decode(PreferenceStore::GetString("list")).size(), 256u);
}

// Does the same for pairs under the key "dictionary", with its own key so that the last stored
// list stays in place.
template <class K, class V>
void ExpectStoredDictionary(std::initializer_list<std::pair<K, V>> pairs) {
    EXPECT_EQ((ExtendedPrefs::GetDictionary<K, V>("missing").Count()), 0);
    engine::Dictionary<K, V> d;
    for (const auto& [key, value] : pairs) {
        d.Add(key, value);
    }
    ExtendedPrefs::SetDictionary("dictionary", d);
    EXPECT_EQ((ExtendedPrefs::GetDictionary<K, V>("dictionary")), d);
}

// The values are chosen to show losses: 1LL << 50 does not fit in 32 bits, 1e100 does not fit in a
// float, and the lists of texts hold a repeated, an empty and a null entry.
TEST_F(ExtendedPrefsTest, EveryListAndDictionaryTypeIsStored) {
    ExpectStoredList<bool>({true, false});
    ExpectStoredList<std::int64_t>({-1, 1LL << 50});
    ExpectStoredList<float>({0.25f, -3.0f});
    ExpectStoredList<double>({1e100, 0.1});
    ExpectStoredList<std::string>({"skin", "skin", ""});
    ExpectStoredList<std::optional<std::string>>({std::nullopt, "a", std::nullopt});
    ExpectStoredDictionary<std::string, std::int32_t>({{"stage", 3}, {"point", 120}});
    ExpectStoredDictionary<std::int32_t, std::string>({{1, "one"}, {2, "one"}});
    ExpectStoredDictionary<std::int64_t, double>({{5, 0.5}});
    ExpectStoredDictionary<bool, std::optional<std::string>>({{true, std::nullopt}});
    ExpectStoredDictionary<float, bool>({{1.5f, true}, {-1.5f, false}});
    // Relies on the key "list" still holding the last list stored above.
    EXPECT_THROW((ExtendedPrefs::GetDictionary<std::string, std::int32_t>("list")),
                 engine::InvalidCastError);
}

TEST_F(ExtendedPrefsTest, UnreadableStoredTextRaisesAndStaysAsItIs) {
    const std::string list = ExtendedPrefs::Serialize(engine::IntList{1, 2, 3});
    std::vector<std::uint8_t> bytes = engine::Base64Decode(list);
    auto encoded = [](std::vector<std::uint8_t> b) { return engine::Base64Encode(b); };
    // 190 bytes end inside the 221-byte message, so this cuts off data and not just padding.
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + 190);
    std::vector<std::uint8_t> huge = bytes;
    // The length is stored with its lowest byte first, so 00 94 35 77 reads as 0x77359400, which
    // is 2,000,000,000. Such a length has to be refused, as the block holds nowhere near that many
    // items.
    huge[199] = 0x00;  // the array length becomes two billion
    huge[200] = 0x94;
    huge[201] = 0x35;
    huge[202] = 0x77;
    std::vector<std::uint8_t> unknown = bytes;
    // The header takes bytes 0 to 16, so this changes the kind of the first record after it.
    unknown[17] = 0x03;
    const std::pair<std::string, bool> cases[] = {
        {"not base64!", true},
        {encoded(truncated), false},
        {encoded(huge), false},
        {encoded(unknown), false},
    };
    // Text that is not Base64 fails in decoding with a format error, while the other three decode
    // well and fail only when the message is read.
    for (const auto& [text, isBase64Error] : cases) {
        PreferenceStore::SetString("ids", text);
        if (isBase64Error) {
            EXPECT_THROW(ExtendedPrefs::GetList<std::int32_t>("ids"), engine::FormatError);
        } else {
            EXPECT_THROW(ExtendedPrefs::GetList<std::int32_t>("ids"), engine::SerializationError);
        }
        // A failed read must leave the stored text alone and not replace it with an empty list.
        EXPECT_EQ(PreferenceStore::GetString("ids"), text);
    }
    PreferenceStore::SetString("n", "12x");
    // The digits at the front are not enough: the whole text has to parse, and the default is for
    // a missing key only.
    EXPECT_THROW(ExtendedPrefs::GetLong("n", 0), engine::FormatError);
    EXPECT_THROW(ExtendedPrefs::GetDateTime("n"), engine::FormatError);
    EXPECT_THROW(ExtendedPrefs::GetTimeSpan("n"), engine::FormatError);
}

TEST_F(ExtendedPrefsTest, ASerialisedNullReadsAsAnEmptyList) {
    // Header, ObjectNull, MessageEnd.
    const std::vector<std::uint8_t> null = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1,
                                            0, 0, 0, 0, 0, 0,    0,    10,   11};
    PreferenceStore::SetString("ids", engine::Base64Encode(null));
    // The list getter turns a stored null into an empty list, whereas the plain deserialiser below
    // hands the null on to its caller.
    EXPECT_EQ(ExtendedPrefs::GetList<std::int32_t>("ids").Count(), 0);
    EXPECT_FALSE(ExtendedPrefs::Deserialize<engine::IntList>(engine::Base64Encode(null)));
}

}  // namespace
}  // namespace game
