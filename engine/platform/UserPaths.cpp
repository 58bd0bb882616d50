/*
 * Works out the user's data and configuration folders from the environment, falling back to the
 * account's home directory. A process-wide override, when set, replaces the data folder only; the
 * configuration folder ignores it. Paths are computed afresh on each call, so a changed override
 * or variable takes effect at the next one.
 */
#include "engine/platform/UserPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kApplicationFolder = "slingclimb";

std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    // Reached when HOME is unset, empty or relative: the account database knows the home directory
    // too.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return std::filesystem::current_path();
}

// The XDG rule: the variable counts only when it holds an absolute path.
std::filesystem::path BaseDirectory(const char* variable, const char* fallbackBelowHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return value;
    }
    return HomeDirectory() / fallbackBelowHome;
}

std::filesystem::path Ensure(std::filesystem::path directory) {
    // With an error code the call does not throw, and a folder that already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        Log::Error("cannot create the folder " + directory.string() + ": " + ec.message());
    }
    return directory;
}

}  // namespace

std::filesystem::path UserPaths::DataDirectory() {
    return Ensure(DataDirectoryPath());
}

std::filesystem::path UserPaths::DataDirectoryPath() {
    // Used as given, without the application folder: an override of /tmp/x stays /tmp/x, while
    // XDG_DATA_HOME=/tmp/x gives /tmp/x/slingclimb.
    if (!Override().empty()) {
        return Override();
    }
    return BaseDirectory("XDG_DATA_HOME", ".local/share") / kApplicationFolder;
}

std::filesystem::path UserPaths::ConfigDirectory() {
    return BaseDirectory("XDG_CONFIG_HOME", ".config") / kApplicationFolder;
}

void UserPaths::SetDataDirectoryOverride(const std::filesystem::path& directory) {
    Override() = directory;
}

}  // namespace engine
