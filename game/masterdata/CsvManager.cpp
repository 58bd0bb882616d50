/*
 * Turns CSV text from a resource or a disk file into rows of string cells, and writes single lines
 * back. The loaders differ in where the text comes from and how a missing file is reported, but
 * all end in CreateRowDataList, which finds the line breaks and leaves the cutting of cells to
 * StringExtensions. The disk loader first checks that the name stays within the data folder.
 */
#include "game/masterdata/CsvManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/text/Errors.h"
#include "engine/text/Numbers.h"
#include "game/masterdata/StringExtensions.h"

namespace game {
namespace {

std::string DefaultText(const CsvValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(std::int32_t i) const { return engine::FormatInteger(i); }
        std::string operator()(std::int64_t i) const { return engine::FormatInteger(i); }
        std::string operator()(float f) const { return engine::FormatFloat(f); }
        std::string operator()(double d) const { return engine::FormatDouble(d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

// Whether `path`, with "." and ".." and symbolic links resolved, lies inside `folder`. A name with
// a NUL character is never inside: the file system would see only the part before it.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // This test comes first because the later steps would judge the full name while the file
    // system opens a shorter one.
    if (path.native().find('\0') != std::string::npos) {
        return false;
    }
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file still gets
    // a verdict here and is reported later. An error counts as outside.
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
    if (ec) {
        return false;
    }
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    if (ec) {
        return false;
    }
    // The comparison goes by path element, not by character: "/data2/x" is not inside "/data",
    // although the text begins the same way. The folder itself does not count as inside.
    const auto [baseEnd, unused] =
        std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    return baseEnd == base.end() && resolved != base;
}

}  // namespace

CsvRows CsvManager::CreateRowDataList(std::string_view text) {
    CsvRows rows;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            rows.push_back(StringExtensions::ToSplitCommaValues(text.substr(pos)));
            break;
        }
        rows.push_back(StringExtensions::ToSplitCommaValues(text.substr(pos, end - pos)));
        pos = end + 1;
        // The LF of a CR LF pair belongs to the same break; without this skip each such line would
        // be followed by an extra row. "a\r\nb\n" gives two rows, while "a\n\nb" gives three.
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') {
            ++pos;
        }
    }
    return rows;
}

CsvRows CsvManager::LoadFromTextAsset(const engine::TextAsset& csvFile) {
    return CreateRowDataList(csvFile.text);
}

std::optional<CsvRows> CsvManager::LoadFromResources(std::string_view fileName) {
    const auto asset = engine::Resources::Load<engine::TextAsset>(fileName);
    if (!asset) {
        return std::nullopt;
    }
    return CreateRowDataList(asset->text);
}

CsvRows CsvManager::LoadFromDataFolder(std::string_view fileName) {
    const std::string folder = engine::Resources::Root().string();
    const std::filesystem::path path = folder + "/" + std::string(fileName) + ".csv";
    if (!IsInsideFolder(path, folder)) {
        engine::Log::Error(std::string(fileName) + " is outside the data folder");
        throw engine::FileNotFoundError("Could not find file '" + path.string() + "'.");
    }
    // Binary mode hands the line breaks over unchanged; CreateRowDataList deals with each kind.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw engine::FileNotFoundError("Could not find file '" + path.string() + "'.");
    }
    // A folder opens like a file but reads as nothing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw engine::FileNotFoundError("Could not read file '" + path.string() +
                                        "': it is not a file.");
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string text = std::move(buffer).str();
    // Left in place, the mark would become part of the first cell, and a comparison with a column
    // name would fail.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return CreateRowDataList(text);
}

std::string CsvManager::CreateCsv(const std::vector<CsvValue>& args) {
    std::string line;
    for (const CsvValue& value : args) {
        line += DefaultText(value);
        line += ',';
    }
    // Empty values at the end vanish with their commas: 1, none, none becomes "1,,," and then "1".
    // Empty values in the middle keep their place.
    while (!line.empty() && line.back() == ',') {
        line.pop_back();
    }
    return line;
}

}  // namespace game
