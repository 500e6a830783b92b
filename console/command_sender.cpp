/*
 * Sends a command in one of the two ways its Completion selects, and sends fixed commands only
 * after their guards pass.
 */
#include "console/command_sender.h"

#include "console/main_window.h"
#include "link/write_byte.h"

void SendCommand(std::span<const std::uint8_t> bytes, Completion completion) {
  if (completion.pending != nullptr) {
    BeginReplyWait(*completion.pending);
    WriteCommand(bytes);
    return;
  }
  // PrinterBusy is 1 only while the bytes are written. The report follows after it.
  PrinterBusy = 1;
  WriteCommand(bytes);
  Form1->Memo1->Lines.Add(completion.report);
  Form1->Memo1->Lines.Add("");
  PrinterBusy = 0;
}

void SendGuarded(const FixedCommand& command) {
  if (!PassGuards(command.guards)) return;
  SendCommand(std::span(command.bytes.data(), command.length), command.completion);
}
