/*
 * Checks how a defaults JSON text and an override text are merged, and how the result is read
 * back. ParseSettings returns a document holding the values and a list of problems; SetDocument
 * installs it, and the getters then look values up by dotted path. Load takes the same route
 * starting from files on disk, with trouble showing up in the log. The installed document is
 * shared static state, so each test that installs one ends with Reset to keep it from leaking into
 * the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/Settings.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

using engine::ParseSettings;
using engine::Settings;

// The kind of each value here decides what an override may put in its place: a whole number for
// window.width, any number for fillRate, a boolean for vsync. Keys absent from this text are
// reported as unknown when an override uses them.
constexpr const char* kDefaults = R"({
  "window": {"width": 540, "height": 960, "vsync": true},
  "web": {"makerHost": "https://www.example.com"},
  "ads": {"appKey": "", "simulation": {"fillRate": 1.0}},
  "debug": {"panel": false}
})";

TEST(SettingsTest, OverrideReplacesKnownValuesOfTheSameKind) {
    // The override crosses number spellings on purpose: 1920.0 replaces the whole number 960, and
    // the integer 0 replaces the fractional 1.0. Neither counts as a change of kind.
    auto doc = ParseSettings(
        kDefaults, "defaults.json",
        R"({"window": {"width": 1080, "height": 1920.0}, "ads": {"simulation": {"fillRate": 0}},
                                 "debug": {"panel": true}, "web": {"makerHost": "https://maker.test"}})",
        "user.json");
    EXPECT_TRUE(doc.problems.empty());
    // The problems have to be checked before this line, because the document is moved from here.
    Settings::SetDocument(std::move(doc));
    EXPECT_EQ(Settings::GetInt("window.width"), 1080);
    EXPECT_EQ(Settings::GetInt("window.height"), 1920);  // a whole number written with a point
    // The override has no vsync, so this true comes from the defaults: objects are merged key by
    // key, not replaced whole.
    EXPECT_TRUE(Settings::GetBool("window.vsync"));
    // The fallback of -1.0 tells a stored 0 apart from a key that was not found.
    EXPECT_EQ(Settings::GetNumber("ads.simulation.fillRate", -1.0), 0.0);
    EXPECT_TRUE(Settings::GetBool("debug.panel"));
    EXPECT_EQ(Settings::GetString("web.makerHost"), "https://maker.test");
    // Missing keys and wrong kinds give the caller's fallback.
    EXPECT_EQ(Settings::GetInt("window.depth", 7), 7);
    EXPECT_EQ(Settings::GetString("window.width", "x"), "x");
    EXPECT_FALSE(Settings::Has("nope.nothing"));
    Settings::Reset();
}

TEST(SettingsTest, BadInputNamesTheFileAndKeyAndKeepsTheDefault) {
    struct Case {
        const char* override;
        const char* problem;  // expected text (one problem)
    };
    // Each override holds a single mistake: wrong kinds first, then a misspelt key at the top
    // level and a nested one, then text that is no object or no JSON. In the last case the text is
    // 11 bytes long, so byte 12 is the position just past its end, where a value was still
    // expected.
    const Case cases[] = {
        {R"({"window": {"width": "wide"}})",
         "user.json: setting 'window.width' must be a whole number, the default is used"},
        {R"({"window": {"width": 540.5}})",
         "user.json: setting 'window.width' must be a whole number, the default is used"},
        {R"({"window": {"vsync": 1}})",
         "user.json: setting 'window.vsync' must be true or false, the default is used"},
        {R"({"window": 3})", "user.json: setting 'window' must be an object, the default is used"},
        {R"({"ads": {"simulation": {"fillRate": null}}})",
         "user.json: setting 'ads.simulation.fillRate' must be a number, the default is used"},
        {R"({"windwo": {"width": 1}})", "user.json: unknown setting 'windwo' ignored"},
        {R"({"window": {"widht": 1}})", "user.json: unknown setting 'window.widht' ignored"},
        {R"([1, 2])", "user.json: settings must be a JSON object, ignored"},
        {R"({"window": )", "user.json: not valid JSON (at byte 12), ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.override);
        auto doc = ParseSettings(kDefaults, "defaults.json", c.override, "user.json");
        // This must stop the test on failure, since the next line indexes the first problem.
        ASSERT_EQ(doc.problems.size(), 1u);
        EXPECT_EQ(doc.problems[0], c.problem);
        Settings::SetDocument(std::move(doc));
        // These values must survive each mistake, even where the whole window object was replaced
        // by 3 or the text could not be parsed.
        EXPECT_EQ(Settings::GetInt("window.width"), 540);
        EXPECT_TRUE(Settings::GetBool("window.vsync"));
        EXPECT_EQ(Settings::GetNumber("ads.simulation.fillRate"), 1.0);
    }
    Settings::Reset();
}

// The engine fixture provides the captured log that the tests below count and clear.
class SettingsFileTest : public testing_support::EngineTest {};

TEST_F(SettingsFileTest, LoadsTheDefaultsAndTheUsersConfigFile) {
    const testing_support::TempDirectory temp;
    const auto& dir = temp.Path();
    // An ofstream does not create missing folders, so the config folder has to exist before the
    // files are written. Each stream below is a temporary that closes at the end of its statement,
    // which puts the text on disk before Load runs.
    std::filesystem::create_directories(dir / "config" / "slingclimb");
    std::ofstream(dir / "defaults.json") << kDefaults;
    std::ofstream(dir / "config" / "slingclimb" / "settings.json")
        << R"({"debug": {"panel": true}, "bad": 1})";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because setenv may invalidate what getenv returned. Afterwards the old
    // pointer is only compared with null, to tell an unset variable from one that was set.
    const std::string saved = oldConfig != nullptr ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);

    // With no explicit file, Load finds the user's settings through XDG_CONFIG_HOME. The unknown
    // key costs one warning, while the valid panel value beside it still applies.
    Settings::Load(dir / "defaults.json", std::nullopt);
    EXPECT_TRUE(Settings::GetBool("debug.panel"));
    EXPECT_EQ(CountLog((dir / "config" / "slingclimb" / "settings.json").string() +
                       ": unknown setting 'bad' ignored"),
              1);

    // An explicit file that cannot be read: a warning and the defaults.
    ClearLogs();
    // The config file with panel set to true is still in place, so a false here shows that an
    // unreadable explicit file leads to the defaults and not to that file.
    Settings::Load(dir / "defaults.json", dir / "missing.json");
    EXPECT_FALSE(Settings::GetBool("debug.panel"));
    EXPECT_EQ(CountLog("cannot read the settings file " + (dir / "missing.json").string() +
                       " (No such file or directory): the defaults are used"),
              1);

    if (oldConfig != nullptr) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    Settings::Reset();
}

// Only a regular file of at most 1 MiB is read; anything else is a warning and the defaults,
// without blocking (a pipe), running out of memory (a device) or keeping quiet (a folder).
TEST_F(SettingsFileTest, OnlyASmallRegularFileIsRead) {
    const testing_support::TempDirectory temp;
    const auto& dir = temp.Path();
    std::ofstream(dir / "defaults.json") << kDefaults;
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the test.
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.json");
    // Trailing spaces are valid JSON, so size is the only thing wrong with this text: 26 bytes of
    // object plus MaxFileSize spaces. Cutting it to exactly MaxFileSize below keeps the whole
    // object and tests the inclusive limit.
    const std::string big =
        R"({"debug": {"panel": true}})" + std::string(Settings::MaxFileSize, ' ');
    temp.Write("big.json", big);
    temp.Write("limit.json", big.substr(0, Settings::MaxFileSize));
    temp.Write("empty.json", "");
    struct Case {
        std::filesystem::path file;
        std::string warning;  // empty: read
    };
    // The empty file differs from the other rejected ones: it is read successfully and fails only
    // in the parser, so its message starts with the path and gives byte 1, just past zero bytes of
    // text.
    const std::vector<Case> cases = {
        {"/dev/zero",
         "cannot read the settings file /dev/zero (it is not a regular file): the defaults are "
         "used"},
        {dir / "fifo.json", "cannot read the settings file " + (dir / "fifo.json").string() +
                                " (it is not a regular file): the defaults are used"},
        {dir / "folder.json", "cannot read the settings file " + (dir / "folder.json").string() +
                                  " (it is a folder, not a file): the defaults are used"},
        {dir / "big.json", "cannot read the settings file " + (dir / "big.json").string() +
                               " (it is larger than 1 MiB): the defaults are used"},
        {dir / "empty.json",
         (dir / "empty.json").string() + ": not valid JSON (at byte 1), ignored"},
        {dir / "limit.json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        ClearLogs();
        Settings::Load(dir / "defaults.json", c.file);
        if (c.warning.empty()) {
            // The panel is false in the defaults, so true proves that the file was really applied.
            EXPECT_TRUE(Settings::GetBool("debug.panel"));
            EXPECT_TRUE(Logs().empty());
        } else {
            EXPECT_FALSE(Settings::GetBool("debug.panel"));
            EXPECT_EQ(CountLog(c.warning), 1);
            // The total matters as well as the match: a rejected file must not also cause a second
            // message, such as a parse error.
            EXPECT_EQ(Logs().size(), 1u);
        }
    }
    Settings::Reset();
}

TEST_F(SettingsFileTest, ValuesOutsideTheirRangeNameTheFileAndKeyAndUseTheDefault) {
    struct Case {
        const char* override;
        long long expected;
        const char* warning;  // nullptr: none
    };
    // All these overrides are whole numbers and pass the check of kinds. 99999999999 does not fit
    // in 32 bits and must be reported as out of range like the others, not cut down to some other
    // number.
    const Case cases[] = {
        {R"({"window": {"width": 1080}})", 1080, nullptr},
        {R"({"window": {"width": 0}})", 540,
         "user.json: setting 'window.width' must be between 64 and 4096, the default is used"},
        {R"({"window": {"width": -540}})", 540,
         "user.json: setting 'window.width' must be between 64 and 4096, the default is used"},
        {R"({"window": {"width": 99999999999}})", 540,
         "user.json: setting 'window.width' must be between 64 and 4096, the default is used"},
        {R"({"debug": {"panel": true}})", 540, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.override);
        ClearLogs();
        Settings::SetDocument(ParseSettings(kDefaults, "defaults.json", c.override, "user.json"));
        // The limits are known only to this call, so the range is checked when the value is read,
        // not when the text is parsed.
        EXPECT_EQ(Settings::GetIntInRange("window.width", 540, 64, 4096), c.expected);
        if (c.warning != nullptr) {
            EXPECT_EQ(CountLog(c.warning), 1);
            EXPECT_EQ(Logs().size(), 1u);
        } else {
            EXPECT_TRUE(Logs().empty());
        }
    }
    // A bad value among the defaults themselves names the defaults file.
    ClearLogs();
    Settings::SetDocument(
        ParseSettings(R"({"input": {"dragThreshold": -3.0}})", "defaults.json", "", ""));
    // The warning names the text the rejected value came from, here the defaults, and the fallback
    // comes from the caller. The limits 0.0 and 200.0 appear in the message as 0 and 200.
    EXPECT_EQ(Settings::GetNumberInRange("input.dragThreshold", 5.0, 0.0, 200.0), 5.0);
    EXPECT_EQ(CountLog("defaults.json: setting 'input.dragThreshold' must be between 0 and 200, "
                       "the default is used"),
              1);
    Settings::Reset();
}

TEST(SettingsTest, PackagedDefaultsParseCleanly) {
    // The folder is a macro fixed at build time, so the test reads the assets in the source tree
    // whatever the working directory is.
    std::ifstream in(std::filesystem::path(SLINGCLIMB_SOURCE_ASSETS_DIR) / "settings.json");
    std::stringstream text;
    text << in.rdbuf();
    auto doc = ParseSettings(text.str(), "settings.json", "", "");
    EXPECT_TRUE(doc.problems.empty());
    // Finding a known section shows that real content was parsed, beyond the absence of problems.
    EXPECT_TRUE(doc.values.contains("window"));
}

}  // namespace
