// The main program's one serial port: its name, settings and opening.
#pragma once

#include "link/port_handle.h"

// "COM1" to "COM9".
extern const char* PortName;
// The line settings as a mode string, "38400,N,8,1".
extern const char* PortSettings;

// Item index 0 to 8 of the COM choice names COM1 to COM9; any other index
// leaves PortName as it is.
void SetPortNameFromItem(int itemIndex);

// Opens PortName with PortSettings, logs the outcome in Memo1 and starts the
// receive thread. Does nothing while a port is open.
void OpenPort();
