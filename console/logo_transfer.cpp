#include "console/logo_transfer.h"

#include <span>

#include "console/logo.h"
#include "console/logo_rows.h"
#include "console/main_window.h"
#include "link/protocol_state.h"
#include "link/write_byte.h"
#include "platform/vcl/dialogs.h"

std::int32_t LogoTransferCancelled = 0;

namespace {

// What sets one slot's transfer apart from the other two.
struct LogoDownload {
  int slot;
  std::uint8_t command;
  std::int32_t* pending;
};

const LogoDownload kLogoDownloads[] = {
    {1, 0xF4, &PendingSetLogo1},
    {2, 0xF8, &PendingSetLogo2},
    {3, 0xFA, &PendingSetLogo3},
};

void AddLine(const AnsiString& line) { Form1->Memo1->Lines.Add(line); }

// Waits for the row's acknowledgement; false when "Cancel" was pressed first.
bool AwaitRowAcknowledgement() {
  if (LogoBlockAck != 0) return true;
  Application->WaitUntil([] { return LogoBlockAck != 0 || LogoTransferCancelled == 1; });
  return LogoTransferCancelled != 1;
}

// Ends the request at once: the printer is left mid-logo, so the user is told
// to reset it.
void StopOnCancel(std::int32_t& pending) {
  Form1->Timer2->SetEnabled(false);
  Form1->CGauge1->SetProgress(0);
  AddLine("Data transfer interrupt .");
  AddLine("Please reset printer and try again .");
  AddLine("");
  LogoTransferCancelled = 0;
  LogoRowIndex = LogoRowCount + 10;
  PrinterBusy = 0;
  pending = 0;
}

// The file is read whole into the buffers before the first wait, so a new
// choice of logo during the waits does not change the transfer under way.
// During the waits the window's messages are handled: replies are decoded,
// the reply time-out counts and "Cancel" is seen in the row waits.
void DownloadLogo(const LogoDownload& download) {
  if (!PassGuards(Guards::ReadyNotOnlineBusy)) return;
  // Only a regular file opens: a folder, a FIFO or a device put in the
  // file's place since it was chosen would go out as an empty logo.
  const FileForReading file(LogoSlotOf(download.slot).path);
  if (!file.IsOpen()) {
    ShowMessage("Open file error !");
    return;
  }
  PrinterBusy = 1;
  LogoRowCount = PrepareLogoRows(ReaderOfFile(file.Fd()));
  BmpDataSize = LogoRowCount * kLogoRowBytes;
  *download.pending = 1;
  LogoBlockAck = 0;
  BytePacer pacer;
  pacer.Write(LogoTransferHeader(download.command, BmpDataSize));
  pacer.EndPause();
  StartReplySupervision();

  Application->WaitUntil([] { return LogoBlockAck != 0; });
  if (*download.pending == 0) return;
  LogoBlockAck = 0;
  const std::uint32_t totalBytes = LogoRowCount * kLogoRowBytes;
  for (LogoRowIndex = 1; LogoRowIndex <= LogoRowCount; ++LogoRowIndex) {
    const std::uint32_t rowStart = (LogoRowIndex - 1) * kLogoRowBytes;
    for (std::uint32_t c = 0; c < kLogoRowBytes; ++c) {
      Form1->CGauge1->SetProgress(static_cast<int>((rowStart + c) * 100 / totalBytes + 1));
      pacer.Write(std::span(&LogoSendBuffer[rowStart + c], 1));
    }
    pacer.EndPause();
    if (!AwaitRowAcknowledgement()) {
      StopOnCancel(*download.pending);
      return;
    }
    LogoBlockAck = 0;
  }
}

}  // namespace

void TForm1::SetLogo1Click(TObject*) { DownloadLogo(kLogoDownloads[0]); }
void TForm1::SetLogo2Click(TObject*) { DownloadLogo(kLogoDownloads[1]); }
void TForm1::SetLogo3Click(TObject*) { DownloadLogo(kLogoDownloads[2]); }
