// The CPU time the main program uses while it sits idle with an open port
// and no traffic, and once the line behind the port has gone: the receive
// thread must wait in the kernel.
#include <cstdio>

#include "bench/bench_support.h"
#include "link/serial_port.h"

int main(int argc, char** argv) {
  BenchProgram program(argc, argv);
  if (PortHandle <= 0) {
    std::fprintf(stderr, "COM3 did not open\n");
    return 1;
  }
  PrintIdleCpuRow("`Print` idle with an open port");
  program.printer.HangUp();
  PrintIdleCpuRow("`Print` with its line gone, the far end hung up");
  return 0;
}
