// A logo file as the picker checks it and as the transfer reads it again
// when it is sent: whatever the file holds, the check gives a result and the
// rows stay within what a checked logo can have.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/logo.h"
#include "console/logo_rows.h"
#include "fuzz/offscreen_program.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartOffscreenProgram();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInputFile("logo", data, size);
  CheckLogoFile(path, 1);

  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  const std::uint32_t rows = PrepareLogoRows(ReaderOfFile(fd));
  close(fd);
  if (rows > kLogoDataLimit / kLogoRowBytes) {
    std::fprintf(stderr, "%u rows, more than a logo can have\n", rows);
    std::abort();
  }
  return 0;
}
