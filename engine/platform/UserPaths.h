#pragma once

#include <filesystem>

namespace engine {

// Where the game keeps the user's files, following the XDG base-directory rules. The data folder
// is created on demand; when that fails the reason is logged and the path is returned anyway (the
// caller's own open then fails with its own message). The game only reads its configuration, so
// the config folder is never made.
class UserPaths {
public:
    // $XDG_DATA_HOME/slingclimb (~/.local/share/slingclimb by default), or the folder given with
    // SetDataDirectoryOverride (the --data-dir option).
    static std::filesystem::path DataDirectory();
    // The same folder, without creating it (for commands that only read).
    static std::filesystem::path DataDirectoryPath();
    // $XDG_CONFIG_HOME/slingclimb (~/.config/slingclimb by default), not created.
    static std::filesystem::path ConfigDirectory();

    // An empty path removes the override.
    static void SetDataDirectoryOverride(const std::filesystem::path& directory);
};

}  // namespace engine
