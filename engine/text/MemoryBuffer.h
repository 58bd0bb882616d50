#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A growable in-memory byte buffer that grows like the platform's memory stream: it starts with
// capacity 0, and a write that needs more room grows the capacity to the largest of the needed
// size, 256 and twice the old capacity. Where the buffer grows depends on how the bytes are split
// into writes, so writers call Write once per field.
class MemoryBuffer {
public:
    void Write(std::span<const std::uint8_t> bytes);
    void WriteByte(std::uint8_t value);

    std::size_t Length() const { return _length; }
    std::size_t Capacity() const { return _bytes.size(); }
    // The whole backing array: the written bytes, then zeros up to the capacity.
    const std::vector<std::uint8_t>& Buffer() const { return _bytes; }

private:
    void Reserve(std::size_t needed);

    std::vector<std::uint8_t> _bytes;  // size() is the capacity
    std::size_t _length = 0;
};

}  // namespace engine
