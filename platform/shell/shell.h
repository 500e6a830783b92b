// Starting the other program.
#pragma once

#include <string>

namespace shell {

// Starts the executable at `path` with no arguments, detached from this
// process (it outlives it and is not its child to wait for). Returns
// whether it started.
bool StartProgram(const std::string& path);

}  // namespace shell
