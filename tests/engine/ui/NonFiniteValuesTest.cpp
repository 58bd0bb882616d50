/*
 * Feeds NaN and infinities to an image's fill amount and a slider's value and checks that neither
 * stores them. Infinities go to the nearer end of the range in both, but NaN is handled
 * differently: the image falls to 0, while the slider keeps its old value and stays silent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class NonFiniteValuesTest : public testing_support::EngineTest {};

// A gauge band of size 0 computes its fill as 0/0: the image must not take a NaN fill.
TEST_F(NonFiniteValuesTest, FillAmountsAndSliderValuesStayInRange) {
    engine::GameObject& canvas = ui_test::MakeCanvas();
    auto& image =
        ui_test::MakeBox("image", canvas, {}, {100.0f, 10.0f}).AddComponent<engine::Image>();
    auto& slider =
        ui_test::MakeBox("slider", canvas, {}, {100.0f, 10.0f}).AddComponent<engine::Slider>();
    int notices = 0;
    slider.OnValueChanged().AddListener([&](float) { ++notices; });
    struct Case {
        float input;
        float fill;  // expected fill after SetFillAmount(input) from 0.5
    };
    const Case cases[] = {{kNaN, 0.0f}, {kInf, 1.0f}, {-kInf, 0.0f}, {0.25f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Starting from 0.5 shows whether the input took effect: an ignored NaN would leave 0.5
        // where 0 is expected.
        image.SetFillAmount(0.5f);
        image.SetFillAmount(c.input);
        EXPECT_EQ(image.GetFillAmount(), c.fill);
    }
    slider.SetValue(0.5f);
    // Setting 0.5 may itself notify, so the count restarts before the NaN calls.
    notices = 0;
    slider.SetValue(kNaN);
    EXPECT_EQ(slider.GetValue(), 0.5f);
    slider.SetValueWithoutNotify(kNaN);
    EXPECT_EQ(slider.GetValue(), 0.5f);
    EXPECT_EQ(notices, 0);
    slider.SetValue(kInf);
    EXPECT_EQ(slider.GetValue(), slider.GetMaxValue());
}

}  // namespace
