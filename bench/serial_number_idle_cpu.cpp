// The CPU time the serial-number tool uses while it sits idle with its port
// open and no traffic.
#include <cstdio>

#include "bench/serial_number_bench.h"

int main(int argc, char** argv) {
  SerialNumberBench bench(argc, argv);
  if (PortOpen != 1) {
    std::fprintf(stderr, "COM2 did not open\n");
    return 1;
  }
  PrintIdleCpuRow("`Quillo` idle with an open port");
  return 0;
}
