// The CPU time the serial-number tool uses while it sits idle with its port
// open and no traffic, and once the line behind the port has gone.
#include <cstdio>

#include "bench/serial_number_bench.h"

int main(int argc, char** argv) {
  SerialNumberBench bench(argc, argv);
  if (PortOpen != 1) {
    std::fprintf(stderr, "COM2 did not open\n");
    return 1;
  }
  PrintIdleCpuRow("`Quillo` idle with an open port");
  bench.printer.HangUp();
  PrintIdleCpuRow("`Quillo` with its line gone, the far end hung up");
  return 0;
}
