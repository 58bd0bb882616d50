#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Resources.h"

namespace game {

// The rows of a CSV text, in file order; each row holds its cells in line order.
using CsvRows = std::vector<std::vector<std::string>>;

// One value for CreateCsv, written in its default text form (none as the empty text).
using CsvValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string>;

// Cuts master data text into rows of cells. The dialect is minimal: lines end at LF, CR LF or a
// lone CR (a break at the very end starts no row); cells are split at every comma; there is no
// quoting, escaping or trimming.
class CsvManager {
public:
    static CsvRows LoadFromTextAsset(const engine::TextAsset& csvFile);
    // The text resource at `fileName` (a resource path), or none when there is no such resource.
    static std::optional<CsvRows> LoadFromResources(std::string_view fileName);
    // The file at the packaged data folder + "/" + `fileName` + ".csv" (UTF-8, a byte-order mark
    // skipped); raises engine::FileNotFoundError naming the path when it is missing or not a file.
    // A name that leads outside the data folder ("../x", "a/../../x") is refused the same way,
    // with an error naming it in the log; a leading "/" stays inside ("/x" is the folder's x.csv).
    static CsvRows LoadFromDataFolder(std::string_view fileName);
    // One line: each value's default text followed by a comma, then the trailing commas removed.
    static std::string CreateCsv(const std::vector<CsvValue>& args);

private:
    static CsvRows CreateRowDataList(std::string_view text);
};

}  // namespace game
