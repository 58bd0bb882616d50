/*
 * Checks where the data and config folders are placed: under the XDG variables when these hold
 * absolute paths, under HOME otherwise, or at an explicit override. The variables belong to the
 * whole process, so scoped guards set them and put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/platform/UserPaths.h"
#include "support/TempDirectory.h"

namespace engine {
namespace {

// Sets an environment variable for the scope of one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was unset before is removed again, not left as an empty string.
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(UserPaths, FollowsTheXdgVariablesAndCreatesTheFolders) {
    testing_support::TempDirectory tmp;
    const ScopedEnv home("HOME", (tmp.Path() / "home").string());
    {
        const ScopedEnv data("XDG_DATA_HOME", (tmp.Path() / "data").string());
        const ScopedEnv config("XDG_CONFIG_HOME", (tmp.Path() / "config").string());
        EXPECT_EQ(UserPaths::DataDirectory(), tmp.Path() / "data" / "slingclimb");
        EXPECT_EQ(UserPaths::ConfigDirectory(), tmp.Path() / "config" / "slingclimb");
        EXPECT_TRUE(std::filesystem::is_directory(tmp.Path() / "data" / "slingclimb"));
    }
    {
        // Relative values do not count.
        const ScopedEnv data("XDG_DATA_HOME", "relative");
        EXPECT_EQ(UserPaths::DataDirectory(),
                  tmp.Path() / "home" / ".local" / "share" / "slingclimb");
        EXPECT_EQ(UserPaths::ConfigDirectory(), tmp.Path() / "home" / ".config" / "slingclimb");
    }
    // The override is used exactly as given, with no slingclimb folder added, and stays in force
    // until it is cleared below.
    UserPaths::SetDataDirectoryOverride(tmp.Path() / "override");
    EXPECT_EQ(UserPaths::DataDirectory(), tmp.Path() / "override");
    EXPECT_TRUE(std::filesystem::is_directory(tmp.Path() / "override"));
    UserPaths::SetDataDirectoryOverride({});
}

}  // namespace
}  // namespace engine
