// WebM files as the video player reads them: whatever the bytes, the reader refuses them with a
// reason or yields pictures and sound within its limits, and comes to an end.
#include <vector>

#include "FuzzInput.h"
#include "engine/video/MediaSource.h"
#include "engine/video/WebmReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::WebmLimits limits;
    limits.maxWidth = 256;  // small, so that one input cannot ask for much memory
    limits.maxHeight = 256;
    limits.maxLength = 120.0;
    std::string error;
    auto reader = engine::WebmReader::Open(engine::MediaBytes({data, size}), true, error, limits);
    if (!reader) {
        fuzz::Check(!error.empty(), "a refusal says why");
        return 0;
    }
    const engine::WebmInfo& info = reader->Info();
    fuzz::Check(info.width >= 1 && info.width <= limits.maxWidth && info.height >= 1 &&
                    info.height <= limits.maxHeight,
                "the header's size is within the limits");
    fuzz::Check(info.length >= 0.0 && info.length <= limits.maxLength,
                "the length is within limits");
    std::vector<std::uint8_t> rgba;
    bool rewound = false;
    // Enough steps for the seeds; a longer input is only read so far.
    for (int step = 0; step < 400; ++step) {
        const auto result = reader->Next();
        if (result == engine::WebmReader::Result::Failed) {
            fuzz::Check(!reader->Problem().empty(), "a failure says why");
            break;
        }
        if (result == engine::WebmReader::Result::End) {
            // A looping clip goes back to the start once here.
            if (rewound || !reader->Rewind()) {
                break;
            }
            rewound = true;
            continue;
        }
        if (result == engine::WebmReader::Result::Picture) {
            const int w = reader->PictureWidth();
            const int h = reader->PictureHeight();
            fuzz::Check(w >= 1 && w <= limits.maxWidth && h >= 1 && h <= limits.maxHeight,
                        "pictures are within the limits");
            fuzz::Check(reader->CopyPicture(rgba), "a decoded picture converts");
            fuzz::Check(rgba.size() >= static_cast<std::size_t>(w) * h * 4, "room for the pixels");
            fuzz::Check(reader->PictureEnd() >= reader->PictureTime(),
                        "pictures end after they start");
        } else {
            fuzz::Check(reader->Sound().size() % 2 == 0, "whole stereo frames");
        }
    }
    return 0;
}
