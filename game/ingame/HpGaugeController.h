#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace game {

// Shows a hit-point value as a row of partly filled segments, one band of hit points each; the
// bands are given as percentages of the maximum, the first segment holding the band nearest the
// maximum. Segments only drain: an emptied segment stays empty when the value rises again.
class HpGaugeController : public engine::Component {
public:
    // Builds the bands from the percentages (each one the lower bound of its band, as a share of
    // `maxHp`; strictly decreasing, one per segment) and fills every segment.
    void Initialize(std::int64_t maxHp, const std::vector<int>& percentList);
    // Shows `hp`: each segment not yet emptied fills by how far `hp` reaches into its band.
    void UpdateHpBar(std::int64_t hp);

    // Scene content: the segments, first segment first.
    std::vector<engine::Ref<engine::Image>> _hpGaugeList;

private:
    // Per segment: (band size, band lower bound).
    std::vector<std::pair<std::int64_t, std::int64_t>> _hpGaugeDataList;
};

}  // namespace game
