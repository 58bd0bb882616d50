/*
 * Checks how a health value is spread over a row of filled images, each covering one band of the
 * range. A gauge is built with its segments, given a maximum and a list of percentages by
 * Initialize, and then fed health values through UpdateHpBar, after which the fill amounts are
 * read back. The gauge remembers which bands have run empty, so the order of the values counts as
 * much as the values themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ingame/HpGaugeController.h"
#include "support/EngineFixture.h"

namespace {

using game::HpGaugeController;
using Fills = std::vector<float>;

class HpGaugeControllerTest : public testing_support::EngineTest {
protected:
    // Builds a gauge under its own root with one filled image for each segment, in list order. The
    // fill of 0.25 differs from the 1 that Initialize sets, so a test can tell whether a segment
    // was touched.
    HpGaugeController& Make(int segments) {
        auto& root = engine::GameObject::Create<engine::RectTransform>("Gauge");
        auto& gauge = root.AddComponent<HpGaugeController>();
        for (int i = 0; i < segments; ++i) {
            auto& segment = engine::GameObject::Create<engine::RectTransform>(
                "Segment" + std::to_string(i), &root.GetTransform());
            auto& image = segment.AddComponent<engine::Image>();
            image.SetType(engine::Image::Type::Filled);
            image.SetFillAmount(0.25f);  // whatever the scene left
            gauge._hpGaugeList.emplace_back(image);
        }
        return gauge;
    }

    static Fills FillsOf(const HpGaugeController& gauge) {
        Fills fills;
        for (const auto& image : gauge._hpGaugeList) {
            fills.push_back(image->GetFillAmount());
        }
        return fills;
    }
};

// Compares element by element within 0.001, which lets the tables hold rounded values such as
// 0.8333. The sizes are compared first, so the loop can't index past the shorter list.
MATCHER_P(FillsNear, expected, "") {
    if (arg.size() != expected.size()) {
        return false;
    }
    for (std::size_t i = 0; i < arg.size(); ++i) {
        if (std::abs(arg[i] - expected[i]) > 1e-3f) {
            return false;
        }
    }
    return true;
}

TEST_F(HpGaugeControllerTest, SegmentsDrainBandByBandAndNeverRefill) {
    struct Step {
        std::int64_t hp;
        Fills fills;
    };
    struct Case {
        const char* what;
        std::int64_t maxHp;
        std::vector<int> percents;
        std::vector<Step> steps;
    };
    // A band runs from its own percentage of the maximum up to the bound before it, or to the
    // maximum. With 70, 40, 10 of 1000 the lower bounds are 700, 400 and 100: 850 gives (850 -
    // 700) / 300 = 0.5, and 650 gives (650 - 400) / 300 = 0.8333. At 900 the emptied first band
    // stays at 0, while the partly drained second one returns to 1. For 33 of 999 the bound 329.67
    // is cut to 329, so 500 gives 171 / 670 = 0.2552.
    const Case cases[] = {
        {"bands from lower-bound percentages (not shares summing to 100)",
         1000,
         {70, 40, 10},
         {{1000, {1, 1, 1}}, {850, {0.5f, 1, 1}}, {650, {0, 0.8333f, 1}}, {900, {0, 1, 1}}}},
        {"a value above the maximum fills every band", 1000, {70, 40, 10}, {{5000, {1, 1, 1}}}},
        {"below the last percentage everything is empty, and stays so",
         1000,
         {70, 40, 10},
         {{99, {0, 0, 0}}, {1000, {0, 0, 0}}}},
        {"a last percentage of 0 reaches down to 0", 100, {50, 0}, {{25, {0, 0.5f}}, {0, {0, 0}}}},
        {"below 0", 100, {50, 0}, {{-10, {0, 0}}}},
        {"a truncated lower bound", 999, {33}, {{500, {0.2552f}}}},
        {"a band of size 0 is full while the value reaches it",
         100,
         {50, 50, 0},
         {{60, {0.2f, 1, 1}}, {50, {0, 1, 1}}, {49, {0, 0, 0.98f}}}},
    };
    // In the last case the middle band runs from 50 to 50. It is full at 50 and empty at 49, where
    // the third band holds 49 / 50 = 0.98.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own gauge, so no emptied band carries over from the case before.
        HpGaugeController& gauge = Make(static_cast<int>(c.percents.size()));
        gauge.Initialize(c.maxHp, c.percents);
        EXPECT_EQ(FillsOf(gauge), Fills(c.percents.size(), 1.0f));
        for (const Step& step : c.steps) {
            SCOPED_TRACE("hp " + std::to_string(step.hp));
            gauge.UpdateHpBar(step.hp);
            EXPECT_THAT(FillsOf(gauge), FillsNear(step.fills));
        }
    }
    EXPECT_TRUE(Logs().empty());
}

TEST_F(HpGaugeControllerTest, FewerPercentagesThanSegmentsAreReportedAndTheRestLeftAlone) {
    HpGaugeController& gauge = Make(3);
    gauge.Initialize(100, {50});
    EXPECT_EQ(CountLog("1 is invalid value"), 1);
    // The one band runs from 50 to 100, so 75 fills it by half; the two segments without a
    // percentage stay full.
    gauge.UpdateHpBar(75);
    EXPECT_THAT(FillsOf(gauge), FillsNear(Fills{0.5f, 1, 1}));

    HpGaugeController& unset = Make(2);
    unset.UpdateHpBar(10);  // before Initialize: no bands, nothing changes
    EXPECT_THAT(FillsOf(unset), FillsNear(Fills{0.25f, 0.25f}));
}

}  // namespace
