// The save file of "slingclimb save import": any text is either refused with SaveFileError or
// gives entries that export and read back the same.
#include "FuzzInput.h"
#include "game/savedata/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<engine::PreferenceEntry> entries;
    try {
        entries = game::ParseSaveFile(fuzz::Text(data, size));
    } catch (const game::SaveFileError&) {
        return 0;
    }
    const std::string exported = game::ExportSaveFile(entries).dump();
    const std::vector<engine::PreferenceEntry> again = game::ParseSaveFile(exported);
    fuzz::Check(game::ExportSaveFile(again).dump() == exported, "an import exports the same");
    return 0;
}
