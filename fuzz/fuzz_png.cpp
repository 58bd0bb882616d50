// PNG files as pictures read them: the header gives the size at load, the pixels are decoded at
// first use. Whatever the bytes, both fail cleanly or agree on the size.
#include "FuzzInput.h"
#include "engine/render/PngImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    const auto header = engine::ReadPngHeader(bytes, error);
    fuzz::Check(header.has_value() || !error.empty(), "a refusal says why");
    // Large claims are not decoded here: the decoder bounds them by the header, not by the input.
    if (!header || static_cast<long long>(header->width) * header->height > 512 * 512) {
        return 0;
    }
    fuzz::Check(header->width >= 1 && header->height >= 1, "a picture has a size");
    error.clear();
    std::vector<std::uint8_t> pixels;
    if (engine::DecodePng(bytes, *header, pixels, error)) {
        fuzz::Check(pixels.size() == static_cast<std::size_t>(header->width) * header->height * 4,
                    "every pixel of the header's size");
    } else {
        fuzz::Check(!error.empty() && pixels.empty(), "a refusal says why and keeps nothing");
    }
    return 0;
}
