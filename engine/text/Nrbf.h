#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/text/Dictionary.h"
#include "engine/text/List.h"

namespace engine {

// The binary object format of the platform's class library (MS-NRBF), for the collection shapes
// the saved data uses: a list of 32-bit integers and dictionaries from 32-bit integer to 32-bit
// integer and from string to string.
//
// Writing produces the same record stream as the platform's formatter, written field by field
// into a MemoryBuffer; the result is the buffer's whole backing array (zero padding included).
//
// Reading is strict and bounded: it knows exactly these shapes, never creates objects of types the
// data names, checks every length and count against the bytes that remain before allocating, and
// raises SerializationError for anything else (InvalidCastError when the data holds one of the
// known shapes but not the one asked for). A serialised null yields std::nullopt.
std::vector<std::uint8_t> NrbfSerialize(const IntList& list);
std::vector<std::uint8_t> NrbfSerialize(const IntIntDictionary& dictionary);
std::vector<std::uint8_t> NrbfSerialize(const StringStringDictionary& dictionary);

template <class T>
std::optional<T> NrbfDeserialize(std::span<const std::uint8_t> bytes);

template <>
std::optional<IntList> NrbfDeserialize<IntList>(std::span<const std::uint8_t> bytes);
template <>
std::optional<IntIntDictionary> NrbfDeserialize<IntIntDictionary>(
    std::span<const std::uint8_t> bytes);
template <>
std::optional<StringStringDictionary> NrbfDeserialize<StringStringDictionary>(
    std::span<const std::uint8_t> bytes);

}  // namespace engine
