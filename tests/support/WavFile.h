/*
 * Builds a minimal PCM file by hand, a 44-byte header followed by zeroed samples, creating the
 * parent folders first.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace testing_support {

// Writes a mono 16-bit WAV of `seconds` of silence at 8 kHz.
inline void WriteSilentWav(const std::filesystem::path& path, double seconds) {
    const std::uint32_t rate = 8000;
    // Part frames are cut off; 0.5 seconds gives 4000 frames, so 8000 data bytes.
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = frames * 2;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // Counts what follows this field: 36 more header bytes plus the samples, 8036 for 0.5 seconds.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    const std::vector<char> zeros(dataBytes, 0);
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

}  // namespace testing_support
