// The stored list and dictionaries: whatever the bytes, the reader either returns a collection
// that writes and reads back the same, or raises its own error.
#include "FuzzInput.h"
#include "engine/text/Errors.h"
#include "engine/text/Nrbf.h"

namespace {

template <class T>
void ReadBack(std::span<const std::uint8_t> bytes) {
    std::optional<T> value;
    try {
        value = engine::NrbfDeserialize<T>(bytes);
    } catch (const engine::SerializationError&) {
        return;
    } catch (const engine::InvalidCastError&) {
        return;
    }
    if (!value) {
        return;
    }
    const std::vector<std::uint8_t> written = engine::NrbfSerialize(*value);
    const std::optional<T> again = engine::NrbfDeserialize<T>(written);
    fuzz::Check(again.has_value() && *again == *value, "a read collection writes back the same");
    fuzz::Check(engine::NrbfSerialize(*again) == written, "writing is deterministic");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    ReadBack<engine::IntList>(bytes);
    ReadBack<engine::IntIntDictionary>(bytes);
    ReadBack<engine::StringStringDictionary>(bytes);
    return 0;
}
