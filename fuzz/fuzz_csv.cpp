// The master data path: CSV rows, the cell cursor, the integer cells of a record and the vector
// texts of StringExtensions.
#include "FuzzInput.h"
#include "engine/core/Log.h"
#include "engine/text/Errors.h"
#include "engine/text/Numbers.h"
#include "game/masterdata/CharacterSkinMasterData.h"
#include "game/masterdata/CsvManager.h"
#include "game/masterdata/StringExtensions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::SetStderrEnabled(false);
    // The text is built from pointer and size, so a zero byte in the input does not cut it short.
    const game::CsvRows rows = game::CsvManager::LoadFromTextAsset(
        engine::TextAsset{"fuzz", std::string(fuzz::Text(data, size))});
    for (const auto& row : rows) {
        // The row[0] reads below rely on this.
        fuzz::Check(!row.empty(), "every row has a cell");
        for (const std::string& cell : row) {
            fuzz::Check(cell.find_first_of("\r\n,") == std::string::npos,
                        "no separator inside a cell");
        }
        game::CharacterSkinMasterData record;
        // The record is new for each row, so nothing carries over. These three errors are accepted
        // refusals; another exception would escape the target and end the run.
        try {
            record.Initialize(row);
        } catch (const engine::FormatError&) {
        } catch (const engine::OverflowError&) {
        } catch (const engine::IndexOutOfRangeError&) {
        }
        // A try of its own, so that a row the record refuses still has its first cell tried. When
        // ToVector2 throws, ToVector3 is skipped for that cell.
        try {
            game::StringExtensions::ToVector2(row[0]);
            game::StringExtensions::ToVector3(row[0]);
        } catch (const engine::FormatError&) {
        } catch (const engine::OverflowError&) {
        }
    }
    return 0;
}
