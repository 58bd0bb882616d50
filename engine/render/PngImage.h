#pragma once

// Internal to the engine: reading PNG files into RGBA pixels.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PngHeader {
    int width = 0;
    int height = 0;
};

// The bytes every PNG file starts with, and how many bytes ReadPngHeader needs.
bool StartsLikePng(std::span<const std::uint8_t> bytes);
constexpr std::size_t PngHeaderBytes = 33;

// The picture's size from the file's first bytes (the signature and the header chunk), without
// decoding anything; nullopt with `error` set when they are not a PNG header the decoder takes
// (sides from 1 to MaxPngSide, a known bit depth and colour type).
std::optional<PngHeader> ReadPngHeader(std::span<const std::uint8_t> bytes, std::string& error);
constexpr int MaxPngSide = 16384;

// Decodes the whole file to RGBA, 8 bits per channel, rows top to bottom: `pixels` gets
// expected.width * expected.height * 4 bytes. Any bit depth, palette, grey, transparency chunk or
// interlacing is converted; the colour values are kept as stored (no gamma correction). Fails,
// with `error` set and `pixels` left empty, when the file is damaged or its size is not
// `expected`.
bool DecodePng(std::span<const std::uint8_t> bytes, PngHeader expected,
               std::vector<std::uint8_t>& pixels, std::string& error);

}  // namespace engine
