// Starting the other program.
#pragma once

#include "platform/vcl/sysutils.h"

namespace shell {

// Starts the executable at `path`, a file name, with no arguments, detached
// from this process (it outlives it and is not its child to wait for).
// Returns whether it started.
bool StartProgram(const AnsiString& path);

}  // namespace shell
