#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The median and the 99th percentile of frame times (milliseconds).
struct FrameStats {
    double median = 0.0;
    double p99 = 0.0;
};

inline FrameStats Summarise(std::vector<double> ms) {
    FrameStats s;
    if (ms.empty()) {
        return s;
    }
    std::sort(ms.begin(), ms.end());
    s.median = ms[ms.size() / 2];
    s.p99 = ms[std::min(ms.size() - 1,
                        static_cast<std::size_t>(static_cast<double>(ms.size()) * 0.99))];
    return s;
}

}  // namespace bench
