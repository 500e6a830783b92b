// The open port of the program. Each program defines its own; the byte
// writer and the receive thread use whichever program they are built into.
#pragma once

#include "platform/comm/comm_port.h"

// 0 before any open, -1 after a failed open, otherwise the open port. Set
// before the receive thread starts and unchanged while it runs.
extern comm::Handle PortHandle;
