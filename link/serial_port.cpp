/*
 * Holds the main program's port name, settings and handle. OpenPort opens the port, sets its read
 * interval and mode, and starts the receive thread that reads from it.
 */
#include "link/serial_port.h"

#include "link/com_port_name.h"
#include "link/main_window_controls.h"
#include "link/rs232_thread.h"
#include "platform/vcl/controls.h"

comm::Handle PortHandle = comm::kNoHandle;
const char* PortName = "COM1";
const char* PortSettings = "38400,N,8,1";
RS232* ReceiveThread = nullptr;

namespace {
// A read returns once this long passes without a further byte: one burst.
constexpr int kReadIntervalMs = 50;
}  // namespace

void SetPortNameFromItem(int itemIndex) {
  // A null name from ComPortName keeps the current PortName.
  if (const char* name = ComPortName(itemIndex)) PortName = name;
}

void OpenPort() {
  // An open handle returns at once, but after a failed open (kInvalidHandle) a new attempt is
  // made.
  if (PortHandle != comm::kNoHandle && PortHandle != comm::kInvalidHandle) return;
  PortHandle = comm::Open(PortName);
  TMemoLines& memo = Window.Memo1->Lines;
  if (PortHandle == comm::kInvalidHandle) {
    memo.Add(AnsiString("can't open  ") + PortName);
    memo.Add("");
    return;
  }
  // The read interval is set before the thread starts, so that each read returns one whole burst.
  comm::SetReadInterval(PortHandle, kReadIntervalMs);
  comm::ApplyMode(PortHandle, PortSettings);
  ReceiveThread = new RS232(false);
  memo.Add(AnsiString(PortName) + "  open now");
  memo.Add("");
}

void ClosePort() { comm::Close(PortHandle); }
