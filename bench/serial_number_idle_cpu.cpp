// The CPU time the serial-number tool uses while it sits idle for five
// seconds with its port open and no traffic.
#include <cstdio>

#include "bench/serial_number_bench.h"

int main(int argc, char** argv) {
  SerialNumberBench bench(argc, argv);
  if (PortOpen != 1) {
    std::fprintf(stderr, "COM2 did not open\n");
    return 1;
  }
  std::printf("serial-number tool idle with an open port: %.2f ms CPU per second of wall time (goal: below 5)\n",
              IdleCpuMillisecondsPerSecond());
  return 0;
}
