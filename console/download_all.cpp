#include "console/download_all.h"

#include <chrono>

#include "console/logo_transfer.h"
#include "console/main_window.h"
#include "link/protocol_state.h"

std::int32_t DownloadAllCancelled = 0;

namespace {

struct Step {
  const char* line;
  void (TForm1::*handler)(TObject*);
  std::int32_t* awaits;       // the reply awaited after the handler, if any
  bool saysInterrupted;       // a cancel after it adds a line of its own
};

const Step kSteps[] = {
    {"STEP 1 : (Date & Time)", &TForm1::SetDateTimeClick, &PendingSetDateTime, true},
    {"STEP 2 : (Erase Record)", &TForm1::EraseSummaryClick, &PendingEraseRecord, true},
    {"STEP 3 : (Data mutiplier & Decimal)", &TForm1::Button1Click, nullptr, true},
    {"STEP 4 : (Printer status)", &TForm1::Button2Click, nullptr, true},
    {"STEP 5 : (Coin Format)", &TForm1::SetCoinClick, &PendingSetCoinFormat, true},
    {"STEP 6 : (Note Format)", &TForm1::SetNoteClick, &PendingSetNoteFormat, true},
    {"STEP 7 : (Payout Format)", &TForm1::SetPayoutClick, &PendingSetPayoutFormat, true},
    // A cancelled logo transfer has said so itself.
    {"STEP 8 : (Logo1)", &TForm1::SetLogo1Click, &PendingSetLogo1, false},
    {"STEP 9 : (Logo2)", &TForm1::SetLogo2Click, &PendingSetLogo2, false},
    {"STEP 10 : (Logo3)", &TForm1::SetLogo3Click, &PendingSetLogo3, false},
};

constexpr auto kPauseAfterStep = std::chrono::milliseconds(1000);

// A second start during one of the sequence's waits does nothing.
bool sequenceRunning = false;

class RunningSequence {
 public:
  RunningSequence() { sequenceRunning = true; }
  ~RunningSequence() { sequenceRunning = false; }
  RunningSequence(const RunningSequence&) = delete;
  RunningSequence& operator=(const RunningSequence&) = delete;
};

}  // namespace

// Each step runs its own handler, guards and messages included; the sequence
// looks only at the step's pending flag, the cancel flag and the printer
// state. Messages are handled only in the waits, never in the pauses. An error
// from a step's handler ends the sequence there, without a closing line.
void TForm1::ProgameAll1Click(TObject* Sender) {
  if (!PassGuards(Guards::Ready) || sequenceRunning) return;
  const RunningSequence running;
  Memo1->Lines.Add("Download all part begin!!");
  LogoTransferCancelled = 0;
  DownloadAllCancelled = 0;
  if (RefuseIfNotOnline()) return;
  for (std::size_t n = 0; n < std::size(kSteps); ++n) {
    const Step& step = kSteps[n];
    Memo1->Lines.Add(step.line);
    (this->*step.handler)(Sender);
    if (step.awaits != nullptr) Application->WaitUntil([&step] { return *step.awaits != 1; });
    SleepUntil(std::chrono::steady_clock::now() + kPauseAfterStep);
    if (DownloadAllCancelled == 1) {
      if (step.saysInterrupted) {
        Memo1->Lines.Add("Data transfer interrupt .");
        Memo1->Lines.Add("");
      }
      return;
    }
    if (n + 1 < std::size(kSteps) && RefuseIfNotOnline()) return;
  }
  Memo1->Lines.Add("Download all part finished!!");
  Memo1->Lines.Add("");
}

void TForm1::BitBtn2Click(TObject*) {
  LogoTransferCancelled = 1;
  DownloadAllCancelled = 1;
}
