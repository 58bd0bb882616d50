/*
 * Parses the input as a time span and, when it is accepted, checks that its written text parses to
 * an equal value; FormatError and OverflowError are the refusals allowed.
 */
#include "FuzzInput.h"
#include "engine/text/Errors.h"
#include "engine/text/TimeSpan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::TimeSpan value;
    try {
        value = engine::TimeSpan::Parse(fuzz::Text(data, size));
    } catch (const engine::FormatError&) {
        return 0;
    } catch (const engine::OverflowError&) {
        return 0;
    }
    fuzz::Check(engine::TimeSpan::Parse(value.ToString()) == value,
                "the constant form reads back exactly");
    return 0;
}
