/*
 * Decodes the input as Base64 and, when it is accepted, checks that encoding and decoding the
 * bytes again changes nothing; FormatError is the one refusal allowed.
 */
#include "FuzzInput.h"
#include "engine/text/Base64.h"
#include "engine/text/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> decoded;
    try {
        decoded = engine::Base64Decode(fuzz::Text(data, size));
    } catch (const engine::FormatError&) {
        return 0;
    }
    fuzz::Check(decoded.size() <= size, "decoding never grows the data");
    fuzz::Check(engine::Base64Decode(engine::Base64Encode(decoded)) == decoded,
                "encode and decode are inverse");
    return 0;
}
