#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace game {

// `slingclimb check-stages [FILE...]`: proves every stage clearable with the game's own physics
// and prints its shortest route and how hard its jumps are. Without files it checks the packaged
// stages. Exit 0 when all are clearable, 1 when one is not (naming the stand it cannot leave),
// 2 for a file that cannot be read.
int RunCheckStages(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace game
