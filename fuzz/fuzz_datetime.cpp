/*
 * Parses the input as a date and time, then checks that the text written from it parses back to
 * the same second; FormatError counts as a refusal for the input alone.
 */
#include "FuzzInput.h"
#include "engine/text/DateTime.h"
#include "engine/text/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::DateTime value;
    try {
        value = engine::DateTime::Parse(fuzz::Text(data, size));
    } catch (const engine::FormatError&) {
        return 0;
    }
    const engine::DateTime again = engine::DateTime::Parse(value.ToString());
    // Dividing the ticks drops the part below a second, so a fraction missing from the text is
    // accepted.
    fuzz::Check(again.Ticks() / engine::DateTime::TicksPerSecond ==
                    value.Ticks() / engine::DateTime::TicksPerSecond,
                "the written text reads back to the same second");
    return 0;
}
