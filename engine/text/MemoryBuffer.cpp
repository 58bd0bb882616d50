/*
 * Appends bytes to a zero-filled backing array; each non-empty write makes room for all its bytes
 * before copying.
 */
#include "engine/text/MemoryBuffer.h"

#include <algorithm>
#include <cstring>

namespace engine {

void MemoryBuffer::Reserve(std::size_t needed) {
    if (needed <= _bytes.size()) {
        return;
    }
    // With 256 bytes full, a 10-byte write needs 266 but gets 512.
    const std::size_t grown = std::max({needed, std::size_t{256}, _bytes.size() * 2});
    _bytes.resize(grown, 0);
}

void MemoryBuffer::Write(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    Reserve(_length + bytes.size());
    std::memcpy(_bytes.data() + _length, bytes.data(), bytes.size());
    _length += bytes.size();
}

void MemoryBuffer::WriteByte(std::uint8_t value) {
    Write(std::span<const std::uint8_t>(&value, 1));
}

}  // namespace engine
