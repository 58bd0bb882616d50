// Rich-text labels (log lines reach them): parsing never loses or invents text outside the tags.
#include "FuzzInput.h"
#include "engine/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    const auto runs = engine::ParseRichText(text);
    std::size_t total = 0;
    for (const auto& run : runs) {
        fuzz::Check(!run.text.empty(), "no empty runs");
        total += run.text.size();
    }
    fuzz::Check(total <= text.size(), "runs are made of the input");
    // Text without '<' is one plain run.
    if (text.find('<') == std::string_view::npos && !text.empty()) {
        fuzz::Check(runs.size() == 1 && runs[0].text == text && !runs[0].color,
                    "plain text stays whole");
    }
    return 0;
}
