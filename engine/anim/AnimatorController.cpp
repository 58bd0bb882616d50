/*
 * Hashes names with a table-driven CRC-32, samples keyframe tracks and looks states up by hash.
 * The table is built at compile time, so hashing needs no start-up step. A lookup compares the
 * hash with each state's stored name and full-path hashes, and the first match in list order wins.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

int StringToHash(std::string_view text) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : text) {
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    }
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

// Outside the keys the first or last value holds, so the search in between has a key on both
// sides. With keys (0, 0) and (0.25, 1), time 0.1 gives u = 0.4 and the value 0.4.
float AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (!(time > keys.front().time)) {  // also for NaN, which no search can place
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // The first key after `time`; keys[i - 1] is at or before it.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (stepped || b.time <= a.time) {
        return a.value;
    }
    const float u = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

int AnimatorLayer::FindState(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace engine
