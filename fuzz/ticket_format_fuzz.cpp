// A ticket-format file loaded through Other_Functions > "Load  Ticket
// Format" into a main window made once: each input starts from the design
// and logos of a fresh window, in a folder that holds the logos the seed
// design names.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/logo.h"
#include "console/main_window.h"
#include "console/print_program.h"
#include "console/ticket_format_file.h"
#include "fuzz/offscreen_program.h"
#include "platform/vcl/application.h"
#include "tests/support/bitmaps.h"

namespace {

TStringList freshDesign;

void WriteLogo(const char* name) {
  const std::vector<std::uint8_t> bytes = BitmapBytes({.height = 2, .black = [](int x, int y) { return x == y; }});
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartOffscreenProgram();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zr40-logos-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  WriteLogo("logo1.bmp");
  WriteLogo("logo3.bmp");
  CreatePrintForms();
  freshDesign = TicketFormatLines(*Form1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int slot : {1, 2, 3}) {
    LogoSlotOf(slot).path = "";
    LogoSlotOf(slot).height = 0;
  }
  for (TImage* picture : {Form1->Image1, Form1->Image2, Form1->Image3}) BlankPicture(*picture);
  RestoreTicketFormat(*Form1, freshDesign);
  AnswerFileDialogsWith(WriteInputFile("ticket-format", data, size));
  Dispatch([] { Form1->LoadTicketFormat1Click(nullptr); });
  return 0;
}
