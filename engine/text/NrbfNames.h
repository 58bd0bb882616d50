/*
 * Holds the numeric codes of records and member types, and builds the full names of the generic
 * collection classes from the names of their arguments. The enums are unscoped with a byte as
 * underlying type, so a byte taken from a stream compares with them directly.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::nrbf {

// Record types of the format.
enum RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleString = 17,
};

// Binary type codes of members and array elements.
enum BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    SystemClass = 3,
    StringArray = 6,
    PrimitiveArray = 7,
};

constexpr std::uint8_t kPrimitiveInt32 = 8;

// Each argument gets its own brackets inside the outer pair: an element X gives List`1[[X]], and
// the two-argument names below end in [[K],[V]].
inline std::string ListClassName(std::string_view element) {
    return "System.Collections.Generic.List`1[[" + std::string(element) + "]]";
}
inline std::string DictionaryClassName(std::string_view key, std::string_view value) {
    return "System.Collections.Generic.Dictionary`2[[" + std::string(key) + "],[" +
           std::string(value) + "]]";
}
inline std::string ComparerClassName(std::string_view key) {
    return "System.Collections.Generic.GenericEqualityComparer`1[[" + std::string(key) + "]]";
}
inline std::string PairClassName(std::string_view key, std::string_view value) {
    return "System.Collections.Generic.KeyValuePair`2[[" + std::string(key) + "],[" +
           std::string(value) + "]]";
}

}  // namespace engine::nrbf
