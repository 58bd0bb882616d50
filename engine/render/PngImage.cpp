/*
 * Reads PNG data from memory into 8-bit RGBA rows, top row first, with no padding. It works in two
 * steps: ReadPngHeader checks the fixed header fields without libpng and yields the size, then
 * DecodePng allocates for that size and lets libpng fill the buffer. ReadRgba compares the size
 * again, because the buffer depends on it. Errors inside libpng travel through ReadState: OnError
 * stores the text and jumps back to ReadRgba, which frees libpng's structures and returns false.
 */
#include "engine/render/PngImage.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores numbers with the highest byte first: 00 00 01 2C is 256 + 44 = 300. Each byte is
// widened before the shift so that the top one does not reach a sign bit.
std::uint32_t ReadBe32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

// The bit depths each colour type allows.
bool IsKnownFormat(int colorType, int bitDepth) {
    switch (colorType) {
        case 0:  // grey
            return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 ||
                   bitDepth == 16;
        case 3:  // palette
            return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
        case 2:  // RGB
        case 4:  // grey and alpha
        case 6:  // RGBA
            return bitDepth == 8 || bitDepth == 16;
        default:
            return false;
    }
}

// What libpng reads from, and the first error it reported.
struct ReadState {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    char message[160] = {};
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    auto& state = *static_cast<ReadState*>(png_get_io_ptr(png));
    // `at` never passes the size, so this subtraction cannot wrap, whereas `at + count` could
    // overflow for a huge count.
    if (count > state.bytes.size() - state.at) {
        png_error(png, "the file is cut short");
    }
    std::memcpy(out, state.bytes.data() + state.at, count);
    state.at += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto& state = *static_cast<ReadState*>(png_get_error_ptr(png));
    // Only the first message is kept. Copying at most one byte less than the array leaves its
    // final zero in place, so a long message is cut but still terminated.
    if (state.message[0] == '\0') {
        std::strncpy(state.message, message, sizeof state.message - 1);
    }
    // libpng requires that an error handler does not return; this lands at the setjmp in ReadRgba.
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // a damaged ancillary chunk loses nothing drawn

// libpng reports errors by jumping back to setjmp here: nothing in this function may own a
// resource that a jump would skip (no C++ object with a destructor lives in it).
bool ReadRgba(ReadState& state, PngHeader expected, std::uint8_t* pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (png == nullptr) {
        std::strncpy(state.message, "out of memory", sizeof state.message - 1);
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::strncpy(state.message, "out of memory", sizeof state.message - 1);
        return false;
    }
    // Errors from here on come back to this branch. `png` and `info` are set before the setjmp and
    // not changed between it and a jump, so their values are still defined here.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &state, ReadBytes);
    png_set_user_limits(png, MaxPngSide, MaxPngSide);
    png_read_info(png, info);
    const auto width = png_get_image_width(png, info);
    const auto height = png_get_image_height(png, info);
    // The caller sized `pixels` from `expected`; a picture of another size would be written past
    // its end or with the wrong stride.
    if (width != static_cast<png_uint_32>(expected.width) ||
        height != static_cast<png_uint_32>(expected.height)) {
        png_error(png, "the picture's size changed since it was first read");
    }
    const int colorType = png_get_color_type(png, info);
    // From here to the filler, each step turns one kind of input into 8-bit RGBA: 16-bit samples
    // lose their low byte, and samples packed several to a byte get a byte each.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    // Scales as well as unpacks: a 1-bit white sample becomes 255, not 1.
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    // Palette, grey and RGB pictures can carry transparency in a separate tRNS chunk, which
    // becomes a real alpha channel.
    const bool transparencyChunk = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparencyChunk) {
        png_set_tRNS_to_alpha(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // With no alpha from either source, an opaque fourth byte is added after the colour.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparencyChunk) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    // Gives 7 for an interlaced picture and 1 otherwise. It must be asked before
    // png_read_update_info, which fixes the row layout the steps above requested.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(expected.width) * 4;
    // Confirms that the conversions produced four bytes a pixel, since libpng writes this many
    // bytes for each row.
    if (png_get_rowbytes(png, info) != stride) {
        png_error(png, "unsupported pixel format");
    }
    // Each pass visits the same rows again and fills in further pixels, so the buffer must keep
    // what earlier passes wrote.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < expected.height; ++y) {
            png_read_row(png, pixels + static_cast<std::size_t>(y) * stride, nullptr);
        }
    }
    // Reads through to the end chunk, so a file cut off after its pixels still counts as an error.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool StartsLikePng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof kSignature &&
           std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

std::optional<PngHeader> ReadPngHeader(std::span<const std::uint8_t> bytes, std::string& error) {
    if (!StartsLikePng(bytes)) {
        error = "not a PNG file";
        return std::nullopt;
    }
    // The header chunk comes first: length 13, "IHDR", width, height, bit depth, colour type,
    // compression, filter, interlace (then its CRC, which the decoder checks).
    if (bytes.size() < PngHeaderBytes) {
        error = "the file is cut short";
        return std::nullopt;
    }
    // Offsets from here: length at 0, type at 4, width at 8, height at 12, then five single bytes
    // from 16 to 20.
    const std::uint8_t* chunk = bytes.data() + sizeof kSignature;
    if (ReadBe32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        error = "the PNG header is damaged";
        return std::nullopt;
    }
    const std::uint32_t width = ReadBe32(chunk + 8);
    const std::uint32_t height = ReadBe32(chunk + 12);
    const int bitDepth = chunk[16];
    const int colorType = chunk[17];
    // Compression and filter have only method 0; interlace is 0 for none or 1 for Adam7.
    if (width == 0 || height == 0 || !IsKnownFormat(colorType, bitDepth) || chunk[18] != 0 ||
        chunk[19] != 0 || chunk[20] > 1) {
        error = "the PNG header is damaged";
        return std::nullopt;
    }
    // Compared while still unsigned: a width of 0x80000000 or more would turn negative as an int
    // and pass the limit.
    if (width > static_cast<std::uint32_t>(MaxPngSide) ||
        height > static_cast<std::uint32_t>(MaxPngSide)) {
        error = "the picture is larger than " + std::to_string(MaxPngSide) + " pixels a side";
        return std::nullopt;
    }
    return PngHeader{static_cast<int>(width), static_cast<int>(height)};
}

bool DecodePng(std::span<const std::uint8_t> bytes, PngHeader expected,
               std::vector<std::uint8_t>& pixels, std::string& error) {
    pixels.clear();
    if (expected.width < 1 || expected.height < 1 || expected.width > MaxPngSide ||
        expected.height > MaxPngSide) {
        error = "the picture has no size";
        return false;
    }
    // Four bytes a pixel: 100 x 50 needs 20000. Widening before multiplying keeps the product out
    // of int.
    pixels.resize(static_cast<std::size_t>(expected.width) *
                  static_cast<std::size_t>(expected.height) * 4);
    // Lives here rather than in ReadRgba, so the message outlasts the jump and the cleanup.
    ReadState state;
    state.bytes = bytes;
    if (!ReadRgba(state, expected, pixels.data())) {
        // A failed decode may have filled some rows; the caller gets an empty vector instead of a
        // partial picture.
        pixels.clear();
        pixels.shrink_to_fit();
        error = state.message;
        return false;
    }
    return true;
}

}  // namespace engine
