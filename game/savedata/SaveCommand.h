#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace game {

// The "save" sub-command of the executable. `args` is what follows "save":
//   export        prints every stored entry as JSON (see SaveFile.h) to `out`
//   import FILE   checks the whole file, then replaces the store's content with its entries in
//                 one transaction; a bad file is refused with a message and nothing is written
// The store is the one of the data directory (UserPaths, --data-dir). Returns the exit status:
// 0 on success, 1 when the command failed, 2 for a usage error.
int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace game
