// The main program's burst decoder in every state it can meet a burst in.
// The first byte picks the state: bits 0-4 the pending request (19 and above
// none), bits 5-6 the printer's online state, bit 7 a pending symbol-set
// query. The rest is the burst, over a buffer that earlier bursts left full.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/offscreen_program.h"
#include "link/protocol_state.h"
#include "link/reply_decoder.h"
#include "platform/vcl/controls.h"
#include "tests/support/link_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartOffscreenLink();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size - 1 > ReceiveBuffer.size()) return -1;
  const std::uint8_t state = data[0];
  ResetLinkState();
  Window.Memo1->Lines.Clear();
  const std::size_t pending = state & 0x1F;
  if (pending < PendingRequestSet.size()) {
    *PendingRequestSet[pending] = 1;
    PrinterBusy = 1;
  }
  PrinterState = static_cast<OnlineState>(((state >> 5) & 0x03) % 3);
  SymbolQueryState = state & 0x80 ? Initial : 0;
  std::copy(data + 1, data + size, ReceiveBuffer.begin());
  DecodeBurst(size - 1);
  return 0;
}
