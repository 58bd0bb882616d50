#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace game {

// `slingclimb check-stages [--quick] [--write-routes] [FILE...]`: proves every stage clearable with
// the game's own physics and prints its easiest route and how hard its jumps are. Without files it
// checks the packaged stages. --write-routes also writes the autoplay bot's shots beside each
// stage (Stage_001.route.json); --quick tries a quarter of the shots. Exit 0 when all are
// clearable, 1 when one is not (naming the stand it cannot leave), 2 for a file that cannot be
// read.
int RunCheckStages(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace game
