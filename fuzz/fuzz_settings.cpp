// The settings file: any override text laid over the packaged defaults keeps every default's kind
// and never adds keys.
#include <fstream>
#include <sstream>

#include "FuzzInput.h"
#include "engine/platform/Settings.h"

namespace {

// Reads the packaged settings at the first call and keeps the text for the life of the process, so
// later inputs do not read the file again.
const std::string& Defaults() {
    static const std::string text = [] {
        std::ifstream in(std::string(SLINGCLIMB_SOURCE_ASSETS_DIR) + "/settings.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return text;
}

// Equal sizes plus every default key being found means the two key sets are the same. Nested
// objects are compared the same way; an array is compared by kind only, not by its elements.
void CheckSameShape(const nlohmann::json& defaults, const nlohmann::json& merged) {
    fuzz::Check(defaults.size() == merged.size(), "no keys added or lost");
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        auto m = merged.find(it.key());
        fuzz::Check(m != merged.end(), "every default key stays");
        if (it->is_object()) {
            CheckSameShape(*it, *m);
        } else {
            // The JSON library has separate types for unsigned, signed and floating-point numbers,
            // so numbers are matched as a group: a default of 1 may become -1, while the next
            // check keeps it from becoming 1.5.
            fuzz::Check(it->is_number() ? m->is_number() : it->type() == m->type(),
                        "kinds are kept");
            fuzz::Check(!it->is_number_integer() || m->is_number_integer(),
                        "whole numbers stay whole");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::SettingsDocument base =
        engine::ParseSettings(Defaults(), "settings.json", "", "");
    const engine::SettingsDocument doc =
        engine::ParseSettings(Defaults(), "settings.json", fuzz::Text(data, size), "fuzz.json");
    CheckSameShape(base.values, doc.values);
    return 0;
}
