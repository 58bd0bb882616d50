#include "game/savedata/SaveCommand.h"

#include <fstream>
#include <sstream>

#include "engine/platform/PreferenceStore.h"
#include "engine/platform/UserPaths.h"
#include "game/savedata/SaveFile.h"

namespace game {
namespace {

// Larger files are refused before they are read: a real save is a few kilobytes.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

constexpr const char* kUsage =
    "usage: slingclimb save export [--data-dir DIR]\n"
    "       slingclimb save import FILE [--data-dir DIR]\n";

// Opens the store of the data directory unless one is open; false when it could not be opened on
// disk (its in-memory stand-in holds none of the saved data and loses what is written to it).
bool StoreOnDisk() {
    if (!engine::PreferenceStore::IsOpen()) {
        engine::PreferenceStore::Open(engine::UserPaths::DataDirectory());
    }
    return !engine::PreferenceStore::FilePath().empty();
}

int Export(std::ostream& out, std::ostream& err) {
    // Exporting only reads: where nothing has been saved yet there is nothing to export, and no
    // folder or database is made for it.
    std::error_code ec;
    if (!engine::PreferenceStore::IsOpen() &&
        !std::filesystem::exists(
            engine::UserPaths::DataDirectoryPath() / engine::PreferenceStore::FileName, ec)) {
        out << ExportSaveFile({}).dump(2) << '\n';
        return 0;
    }
    if (!StoreOnDisk()) {
        err << "save export: the saved data file cannot be opened (see the message above)\n";
        return 1;
    }
    const auto entries = engine::PreferenceStore::Entries();
    if (!entries) {
        err << "save export: the saved data cannot be read\n";
        return 1;
    }
    out << ExportSaveFile(*entries).dump(2) << '\n';
    return 0;
}

int Import(const std::string& file, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        err << "save import: cannot read " << file << ": " << ec.message() << '\n';
        return 1;
    }
    if (size > kMaxFileBytes) {
        err << "save import: " << file << " is too large for a save file (" << size << " bytes)\n";
        return 1;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        err << "save import: cannot read " << file << '\n';
        return 1;
    }
    std::vector<engine::PreferenceEntry> entries;
    try {
        entries = ParseSaveFile(text.str());
    } catch (const SaveFileError& e) {
        err << "save import: " << file << ": " << e.what() << "; nothing was written\n";
        return 1;
    }
    if (!StoreOnDisk()) {
        err << "save import: the saved data file cannot be opened (see the message above); "
               "nothing was written\n";
        return 1;
    }
    if (!engine::PreferenceStore::ReplaceAll(entries)) {
        err << "save import: the saved data could not be written; it is unchanged\n";
        return 1;
    }
    out << "imported " << entries.size() << " entries from " << file << '\n';
    return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && args[0] == "export") {
        return Export(out, err);
    }
    if (args.size() == 2 && args[0] == "import") {
        return Import(args[1], out, err);
    }
    err << kUsage;
    return 2;
}

}  // namespace game
