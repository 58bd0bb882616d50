/*
 * Holds one constant table describing the element types, read by index in one direction and
 * searched linearly by type code or full name in the other.
 */
#include "engine/text/NrbfTypes.h"

#include <array>

namespace engine::nrbf {
namespace {

// Adjacent literals are joined at compile time, so the argument must be a string literal.
#define SLINGCLIMB_QUALIFIED(name) \
    name ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"

// In ElementType order.
constexpr std::array<ElementInfo, 6> kInfos = {{
    {"Boolean", "System.Boolean", SLINGCLIMB_QUALIFIED("System.Boolean"), 1, 1},
    {"Int32", "System.Int32", SLINGCLIMB_QUALIFIED("System.Int32"), 8, 4},
    {"Int64", "System.Int64", SLINGCLIMB_QUALIFIED("System.Int64"), 9, 8},
    {"Single", "System.Single", SLINGCLIMB_QUALIFIED("System.Single"), 11, 4},
    {"Double", "System.Double", SLINGCLIMB_QUALIFIED("System.Double"), 6, 8},
    {"String", "System.String", SLINGCLIMB_QUALIFIED("System.String"), 0, 0},
}};

#undef SLINGCLIMB_QUALIFIED

}  // namespace

const ElementInfo& Info(ElementType type) {
    // No range check: the enum value is the row number, so a reordered enum or table would
    // silently return another type's row.
    return kInfos[static_cast<std::size_t>(type)];
}

std::optional<ElementType> FromPrimitiveCode(std::uint8_t code) {
    for (std::size_t i = 0; i < kInfos.size(); ++i) {
        // Strings carry code 0, so without the first test a code of 0 would come back as String;
        // code 8 matches row 1, Int32.
        if (kInfos[i].primitive != 0 && kInfos[i].primitive == code) {
            return static_cast<ElementType>(i);
        }
    }
    return std::nullopt;
}

std::optional<ElementType> FromFullName(std::string_view fullName) {
    for (std::size_t i = 0; i < kInfos.size(); ++i) {
        // The whole name must match, case included: "Int32" alone finds nothing.
        if (kInfos[i].fullName == fullName) {
            return static_cast<ElementType>(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine::nrbf
