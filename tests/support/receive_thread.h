// The end of a test that opened a port: the program's receive thread stops
// once it has handed over its last burst, and the program has no port again.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "link/port_handle.h"
#include "link/rs232_thread.h"
#include "tests/support/qt_test.h"

inline void StopReceiveThread(RS232*& thread) {
  if (thread != nullptr) {
    const auto ended = std::make_shared<bool>(false);
    thread->OnTerminate = [ended] { *ended = true; };
    thread->Terminate();
    comm::Close(PortHandle);
    EXPECT_TRUE(RunUntil([ended] { return *ended; })) << "the receive thread did not end";
    thread = nullptr;
  }
  PortHandle = comm::kNoHandle;
}
