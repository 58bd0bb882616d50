/*
 * Checks how ParseRichText cuts marked-up text into runs, each with its text and an optional
 * colour, and how StripRichText drops the colour tags. Nearly all cases go through ExpectRuns,
 * which sets an input beside the exact runs it must give. Markup that can't be matched or
 * understood has to come back as literal text, joined with the text around it into one run.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace {

using engine::Color;
using engine::ParseRichText;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 1, 0, 1};

struct Expected {
    std::string text;
    std::optional<Color> color;
};

void ExpectRuns(std::string_view input, const std::vector<Expected>& expected) {
    const auto runs = ParseRichText(input);
    SCOPED_TRACE(std::string(input));
    // The loop indexes both lists by the number of runs, so the counts must agree first. A
    // mismatch leaves only this helper, and the caller's later cases still run.
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].text);
        EXPECT_EQ(runs[i].color.has_value(), expected[i].color.has_value());
        if (runs[i].color && expected[i].color) {
            EXPECT_EQ(*runs[i].color, *expected[i].color);
        }
    }
}

TEST(RichTextTest, ColourTagsSplitTheText) {
    ExpectRuns("plain", {{"plain", std::nullopt}});
    ExpectRuns("<color=red>error</color>", {{"error", kRed}});
    ExpectRuns("a <color=yellow>warn</color> b",
               {{"a ", std::nullopt}, {"warn", kYellow}, {" b", std::nullopt}});
    // Six hex digits give an opaque colour and eight add the alpha: 80 in hex is 128, hence 128 /
    // 255.
    ExpectRuns("<color=#FF0000>x</color><color=#ff000080>y</color>",
               {{"x", kRed}, {"y", Color{1, 0, 0, 128.0f / 255.0f}}});
    // Tag and colour names are matched whatever their case, and quotes around the value are
    // dropped.
    ExpectRuns("<COLOR=\"Red\">q</Color>", {{"q", kRed}});
}

TEST(RichTextTest, NestedTagsUseTheInnermostColour) {
    ExpectRuns("<color=red>a<color=yellow>b</color>c</color>",
               {{"a", kRed}, {"b", kYellow}, {"c", kRed}});
}

TEST(RichTextTest, UnknownUnclosedAndStrayTagsStayAsWritten) {
    ExpectRuns("<b>bold</b>", {{"<b>bold</b>", std::nullopt}});
    ExpectRuns("<color=nosuch>x</color>", {{"<color=nosuch>x</color>", std::nullopt}});
    ExpectRuns("<color=red>never closed", {{"<color=red>never closed", std::nullopt}});
    ExpectRuns("stray</color>", {{"stray</color>", std::nullopt}});
    // The outer tag is unclosed: it stays literal, the inner pair still colours.
    ExpectRuns("<color=red>a<color=yellow>b</color>",
               {{"<color=red>a", std::nullopt}, {"b", kYellow}});
    // Five hex digits are no colour, and a lone '<' starts no tag, so the whole input stays one
    // run.
    ExpectRuns("1 < 2 <color=#12345>", {{"1 < 2 <color=#12345>", std::nullopt}});
    // Empty input gives no runs at all, not one empty run.
    ExpectRuns("", {});
    EXPECT_EQ(engine::StripRichText("<color=red>a</color>b<i>"), "ab<i>");
}

TEST(RichTextTest, LongRunsOfOpeningBracketsStayTextAndTagsAfterThemStillColour) {
    // A log line quoting markup: each '<' is looked at once, not searched to the end.
    const std::string brackets(200000, '<');
    ExpectRuns(
        brackets + "<color='lightblue'>x</color>",
        {{brackets, std::nullopt}, {"x", Color{0xad / 255.0f, 0xd8 / 255.0f, 0xe6 / 255.0f, 1}}});
    ExpectRuns(brackets + ">", {{brackets + ">", std::nullopt}});
}

}  // namespace
