/*
 * Gives the same text to the 64-bit integer, 32-bit integer and float parsers in turn, and checks
 * that what the first and last accept survives being written and read again.
 */
#include <cmath>

#include "FuzzInput.h"
#include "engine/text/Errors.h"
#include "engine/text/Numbers.h"

namespace {

// Swallows the two refusals so that the next parser still gets its turn. A failed Check aborts
// instead of throwing, so it is not hidden here.
template <class F>
void Try(F parse) {
    try {
        parse();
    } catch (const engine::FormatError&) {
    } catch (const engine::OverflowError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    Try([&] {
        const std::int64_t v = engine::ParseInt64(text);
        fuzz::Check(engine::ParseInt64(engine::FormatInteger(v)) == v, "integers read back");
    });
    Try([&] { engine::ParseInt32(text); });
    // Only being NaN or not is compared, not the value itself.
    Try([&] {
        const float f = engine::ParseFloat(text);
        const float back = engine::ParseFloat(engine::FormatFloat(f));
        fuzz::Check(std::isnan(f) == std::isnan(back), "the float text keeps NaN");
    });
    return 0;
}
