// The record-search reply as the decoder reads it, with its export: every
// workbook it says it saved must be there and read cleanly by libfreexl.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/offscreen_program.h"
#include "link/protocol_state.h"
#include "link/reply_decoder.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"
#include "tests/support/link_state.h"
#include "tests/support/workbook_reader.h"

namespace {

// Reports are saved beside the executable, so that folder is the one searched.
std::filesystem::path ProgramFolder() { return std::filesystem::path(Application->ExeName()).parent_path(); }

// Matched by the fixed ending of the report name, whatever timestamp comes before it.
std::vector<std::filesystem::path> SavedReports() {
  std::vector<std::filesystem::path> reports;
  for (const auto& entry : std::filesystem::directory_iterator(ProgramFolder())) {
    if (entry.path().string().ends_with("_ZR40_Report.xls")) reports.push_back(entry.path());
  }
  return reports;
}

// A line counts only when it equals the text exactly; a longer line with that text in it does not.
bool MemoHolds(const std::string& text) {
  const TMemoLines& lines = Window.Memo1->Lines;
  for (int i = 0; i < lines.Count(); ++i) {
    if (lines[i] == text) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartOffscreenLink();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Returning -1 keeps an empty or oversized input out of the corpus.
  if (size == 0 || size > ReceiveBuffer.size()) return -1;
  // Reports left from earlier runs are removed first, so the count below holds only this run's.
  for (const auto& report : SavedReports()) std::filesystem::remove(report);
  ResetLinkState();
  Window.Memo1->Lines.Clear();
  // The state of a record search under way, sent while the printer is online and ready.
  PrinterState = Online;
  PrinterReady = 1;
  PrinterBusy = 1;
  PendingRecordSearch = 1;
  std::copy(data, data + size, ReceiveBuffer.begin());
  DecodeBurst(size);

  const std::vector<std::filesystem::path> reports = SavedReports();
  const bool finished = MemoHolds("Finish outputing EXCEL file.");
  // The finish line and exactly one saved workbook must come together; one without the other, or
  // two workbooks, aborts.
  if (finished != (reports.size() == 1)) {
    std::fprintf(stderr, "export said %s, %zu workbooks saved\n", finished ? "finished" : "nothing", reports.size());
    std::abort();
  }
  for (const auto& report : reports) {
    const ReadWorkbook read = ReadWithFreexl(report.string());
    if (!read.error.empty()) {
      std::fprintf(stderr, "libfreexl: %s\n", read.error.c_str());
      std::abort();
    }
    // Removed once it reads cleanly, so the folder does not fill across runs.
    std::filesystem::remove(report);
  }
  return 0;
}
