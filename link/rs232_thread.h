// The receive thread of both programs. It never reads the bytes itself: it
// waits in the kernel until the printer has sent something, then has the
// program's DecodeReply read and decode the burst on the main thread.
#pragma once

#include "platform/vcl/classes.h"

// The name the receive thread runs under, as ps, top and the tests see it.
inline constexpr char kReceiveThreadName[] = "receive";

class RS232 : public TThread {
 public:
  explicit RS232(bool CreateSuspended);
  // Reads and decodes one burst; each program supplies its own. Runs only on
  // the main thread, one call at a time.
  void DecodeReply();

 protected:
  void Execute() override;
};
