#include "game/savedata/SaveCommand.h"

#include <cerrno>
#include <cstring>
#include <fstream>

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

// Exporting only reads: the store is opened read-only and nothing on disk changes, whatever state
// it is in.
int Export(std::ostream& out, std::ostream& err) {
    const std::filesystem::path directory = engine::UserPaths::DataDirectoryPath();
    engine::PreferenceSnapshot snapshot;
    std::string error;
    switch (engine::PreferenceStore::ReadSnapshot(directory, snapshot, error)) {
        case engine::SnapshotStatus::Read:
            break;
        case engine::SnapshotStatus::Missing:
            err << "save export: no saved data in " << directory.string() << '\n';
            return 1;
        case engine::SnapshotStatus::Damaged:
        case engine::SnapshotStatus::Unreadable:
            err << "save export: " << error << '\n';
            return 1;
    }
    out << ExportSaveFile(snapshot.entries, snapshot.damagedValues).dump(2) << '\n';
    out.flush();
    if (!out) {
        err << "save export: the export could not be written to standard output ("
            << std::strerror(errno) << ")\n";
        return 1;
    }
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
    // Read straight into one buffer of the file's size: the text is the only copy of the file.
    std::string text(static_cast<std::size_t>(size), '\0');
    std::ifstream in(file, std::ios::binary);
    if (!in.read(text.data(), static_cast<std::streamsize>(size)) || in.peek() != EOF) {
        err << "save import: cannot read " << file << '\n';
        return 1;
    }
    std::vector<engine::PreferenceEntry> entries;
    try {
        entries = ParseSaveFile(text);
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
