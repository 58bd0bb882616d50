// The stored lists and dictionaries: whatever the bytes, the reader either returns a collection
// that writes and reads back the same, or raises its own error. Every element, key and value type
// is tried on each input.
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
#define SLINGCLIMB_FUZZ_LIST(T, unused) ReadBack<engine::List<T>>(bytes);
#define SLINGCLIMB_FUZZ_DICTIONARY(V, K) ReadBack<engine::Dictionary<K, V>>(bytes);
#define SLINGCLIMB_FUZZ_DICTIONARIES(K) \
    SLINGCLIMB_NRBF_FOR_EACH_VALUE(SLINGCLIMB_FUZZ_DICTIONARY, K)
    SLINGCLIMB_NRBF_FOR_EACH_VALUE(SLINGCLIMB_FUZZ_LIST, _)
    SLINGCLIMB_NRBF_FOR_EACH_KEY(SLINGCLIMB_FUZZ_DICTIONARIES)
    return 0;
}
