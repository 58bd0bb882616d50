#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine::nrbf {

// The element types a stored list or dictionary can have.
enum class ElementType : std::uint8_t { Boolean, Int32, Int64, Single, Double, String };

// How the format names and stores one element type.
struct ElementInfo {
    std::string_view name;      // the short name in messages: "Int32"
    std::string_view fullName;  // the class library's name: "System.Int32"
    std::string_view
        qualifiedName;       // as generic arguments are written: "System.Int32, mscorlib, ..."
    std::uint8_t primitive;  // the primitive type code; 0 for strings
    std::uint8_t size;       // the bytes of one primitive value; 0 for strings
};

const ElementInfo& Info(ElementType type);
// The element type with this primitive type code, if it is one of the above.
std::optional<ElementType> FromPrimitiveCode(std::uint8_t code);
// The element type with this full name ("System.Int32"), if it is one of the above.
std::optional<ElementType> FromFullName(std::string_view fullName);

// The C++ type of each element type. Strings come in two forms: std::string, which cannot be null,
// and std::optional<std::string>, which can (an absent value is the platform's null).
template <class T>
struct ElementOf;
template <>
struct ElementOf<bool> {
    static constexpr ElementType type = ElementType::Boolean;
};
template <>
struct ElementOf<std::int32_t> {
    static constexpr ElementType type = ElementType::Int32;
};
template <>
struct ElementOf<std::int64_t> {
    static constexpr ElementType type = ElementType::Int64;
};
template <>
struct ElementOf<float> {
    static constexpr ElementType type = ElementType::Single;
};
template <>
struct ElementOf<double> {
    static constexpr ElementType type = ElementType::Double;
};
template <>
struct ElementOf<std::string> {
    static constexpr ElementType type = ElementType::String;
};
template <>
struct ElementOf<std::optional<std::string>> {
    static constexpr ElementType type = ElementType::String;
};

// A type that can be an element of a stored list or a value of a stored dictionary.
template <class T>
concept Element = requires {
    ElementOf<T>::type;
};
// A type that can be a key of a stored dictionary: any element type but a nullable string.
template <class T>
concept Key = Element<T> && !std::is_same_v<T, std::optional<std::string>>;

}  // namespace engine::nrbf

// Every element type, then every (key, value) pair, for the explicit instantiations of the reader
// and the writer: M(value, extra) per value type, K(key) per key type.
#define SLINGCLIMB_NRBF_FOR_EACH_VALUE(M, extra)                                  \
    M(bool, extra)                                                                \
    M(std::int32_t, extra)                                                        \
    M(std::int64_t, extra) M(float, extra) M(double, extra) M(std::string, extra) \
        M(std::optional<std::string>, extra)
#define SLINGCLIMB_NRBF_FOR_EACH_KEY(K) \
    K(bool) K(std::int32_t) K(std::int64_t) K(float) K(double) K(std::string)
