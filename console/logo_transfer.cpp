#include "console/logo_transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The logo file, open for the length of the transfer. Only a regular file
// counts as open, as in the check of a chosen logo: a folder, a FIFO or a
// device put in the file's place since would go out as an empty logo.
class OpenFile {
 public:
  explicit OpenFile(const AnsiString& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    struct stat status {};
    if (fd_ >= 0 && (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

 private:
  int fd_;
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
  const OpenFile file(LogoSlotOf(download.slot).path);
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
