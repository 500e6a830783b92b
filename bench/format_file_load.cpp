// Load Ticket Format with a 132-line file whose three logos are 341-row
// bitmaps, the largest that a slot takes. Two files that differ in every
// line are loaded in turn, so that each load changes every control and runs
// its handlers. The time runs until the window has handled what the load
// left for it (repaints of the changed controls); the message boxes are
// answered at once.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_row.h"
#include "bench/bench_support.h"
#include "platform/vcl/dialogs.h"
#include "tests/support/bitmaps.h"

namespace {

// Answers every file dialog with the file named last and every message box
// at once, counting the boxes other than "Load finished.".
class AnsweringDialogs : public DialogService {
 public:
  void Message(const QString& text, const QString&, MessageKind) override {
    if (text != "Load finished.") ++unexpected;
  }
  bool ChooseFile(const FileDialogRequest&, AnsiString& chosen) override {
    chosen = file;
    return true;
  }
  std::string file;
  int unexpected = 0;
};

// A design in which every line differs between the two variants.
void WriteDesign(const std::string& path, int variant, const std::string& folder) {
  std::ofstream file(path, std::ios::binary);
  const auto line = [&](const std::string& text) { file << text << "\r\n"; };
  line(std::to_string(5 + variant));
  for (int multiplier : {1, 2, 3}) line(std::to_string(multiplier * 10 + variant));
  line(std::to_string(1 + variant));
  for (int flag = 0; flag < 4; ++flag) line((flag + variant) % 2 == 0 ? "1" : "0");
  for (int slot : {1, 2, 3}) line(folder + "/logo" + std::to_string(slot) + ".bmp");
  for (int n = 0; n < 30; ++n) line("Line " + std::to_string(n) + (variant == 0 ? " A" : " B"));
  for (int n = 0; n < 30; ++n) {
    line(std::to_string((n + variant) % 3));
    line(std::to_string((n + variant) % 2));
    line(std::to_string((n + variant) % 7));
  }
}

}  // namespace

int main(int argc, char** argv) {
  BenchProgram program(argc, argv);
  auto owned = std::make_unique<AnsweringDialogs>();
  AnsweringDialogs& dialogs = *owned;
  SetDialogService(std::move(owned));
  const std::string folder = QDir::currentPath().toStdString();
  for (int slot : {1, 2, 3}) {
    WriteBytes(folder + "/logo" + std::to_string(slot) + ".bmp",
               BitmapBytes({.height = 341, .black = [slot](int x, int y) { return (x + y) % (slot + 1) == 0; }}));
  }
  const std::string designs[] = {folder + "/a.z40", folder + "/b.z40"};
  for (int variant : {0, 1}) WriteDesign(designs[variant], variant, folder);

  constexpr int kLoads = 21;
  std::vector<double> times;
  for (int n = 0; n < kLoads; ++n) {
    dialogs.file = designs[n % 2];
    const auto start = std::chrono::steady_clock::now();
    Form1->LoadTicketFormat1Click(nullptr);
    Application->ProcessMessages();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  if (Form1->Edit1->Text() != "Line 0 A" || dialogs.unexpected != 0) {
    std::fprintf(stderr, "the loads did not restore the designs: %d unexpected message boxes\n", dialogs.unexpected);
    return 1;
  }
  PrintUnderRow("loading a 132-line ticket-format file with three 341-row logos" + MedianOf(kLoads), Median(times),
                50, 1, "ms");
  return 0;
}
