#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/text/Dictionary.h"
#include "engine/text/List.h"
#include "engine/text/NrbfTypes.h"

namespace engine {

// The binary object format of the platform's class library (MS-NRBF), for the collections the
// saved data holds: generic lists and dictionaries whose elements, keys and values are booleans,
// 32- and 64-bit integers, floats, doubles or strings (nrbf::Element, nrbf::Key).
//
// Writing produces the same record stream as the platform's formatter, written field by field
// into a MemoryBuffer; the result is the buffer's whole backing array (zero padding included).
// Strings are string records; a string met again is a reference to its first record; nulls (and
// a list's slots past its count) are null records, runs of them one record.
//
// Reading is strict and bounded: it knows exactly these shapes, never creates objects of types the
// data names, checks every length and count against the bytes that remain before allocating, and
// raises SerializationError for anything else (InvalidCastError when the data holds one of the
// known shapes but not the one asked for). A serialised null yields std::nullopt. A null string
// read into a std::string element is a SerializationError; std::optional<std::string> holds it.
template <nrbf::Element T>
std::vector<std::uint8_t> NrbfSerialize(const List<T>& list);
template <nrbf::Key K, nrbf::Element V>
std::vector<std::uint8_t> NrbfSerialize(const Dictionary<K, V>& dictionary);

// T is a List<E> or a Dictionary<K, V> of the types above.
template <class T>
std::optional<T> NrbfDeserialize(std::span<const std::uint8_t> bytes);

}  // namespace engine
