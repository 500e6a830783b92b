#include "link/rs232_thread.h"

#include <pthread.h>

#include "link/port_handle.h"

RS232::RS232(bool CreateSuspended) {
  if (!CreateSuspended) Start();
}

// The next wait begins only after the decode has returned, so one decode
// runs at a time and each sees every byte that was waiting.
void RS232::Execute() {
  FreeOnTerminate = true;
  pthread_setname_np(pthread_self(), kReceiveThreadName);
  while (!Terminated()) {
    if (comm::WaitForInput(PortHandle) && comm::WaitingInput(PortHandle) > 0) Synchronize([this] { DecodeReply(); });
  }
}
