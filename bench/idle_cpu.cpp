// The CPU time the main program uses while it sits idle for five seconds with
// an open port and no traffic: the receive thread must wait in the kernel.
#include <cstdio>

#include "bench/bench_support.h"
#include "link/serial_port.h"

int main(int argc, char** argv) {
  BenchProgram program(argc, argv);
  if (PortHandle <= 0) {
    std::fprintf(stderr, "COM3 did not open\n");
    return 1;
  }
  std::printf("idle with an open port: %.2f ms CPU per second of wall time (goal: below 5)\n",
              IdleCpuMillisecondsPerSecond());
  return 0;
}
