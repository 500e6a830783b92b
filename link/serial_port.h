// The main program's one serial port: its name, settings and opening.
#pragma once

#include "link/port_handle.h"

class RS232;

// "COM1" to "COM9".
extern const char* PortName;
// The line settings as a mode string, "38400,N,8,1".
extern const char* PortSettings;

// Item index 0 to 8 of the COM choice names COM1 to COM9; any other index
// leaves PortName as it is.
void SetPortNameFromItem(int itemIndex);

// The receive thread that the successful open started; it runs until the
// process ends.
extern RS232* ReceiveThread;

// Opens PortName with PortSettings, logs the outcome in Memo1 and starts the
// receive thread. Does nothing while a port is open.
void OpenPort();

// Releases the port before the process ends: the handle is closed and a wait
// for input on it in the receive thread returns. Without an open port it does
// nothing.
void ClosePort();
