// Stage files and the bot's route books: whatever the bytes, a stage that reads has finite,
// bounded geometry and a goal; a route book that reads writes back to the same book.
#include <cmath>

#include "FuzzInput.h"
#include "game/bot/RouteBook.h"
#include "game/ingame/StageData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    std::string error;
    if (const auto stage = game::ParseStageData(text, error)) {
        fuzz::Check(error.empty(), "no error with a stage");
        bool goal = false;
        for (const auto& p : stage->points) {
            fuzz::Check(std::isfinite(p.x) && std::isfinite(p.y) && p.w > 0.0f, "finite points");
            goal = goal || p.goal;
        }
        for (const auto& r : stage->solids) {
            fuzz::Check(r.w > 0.0f && r.h > 0.0f, "solids have a size");
        }
        fuzz::Check(goal, "a stage has a goal");
    } else {
        fuzz::Check(!error.empty(), "an error without a stage");
    }
    std::string bookError;
    if (const auto book = game::ParseRouteBook(text, bookError)) {
        const std::string written = game::WriteRouteBook(*book);
        std::string again;
        const auto reread = game::ParseRouteBook(written, again);
        fuzz::Check(reread.has_value(), "a written book reads");
        fuzz::Check(game::WriteRouteBook(*reread) == written, "and writes back the same");
    }
    return 0;
}
