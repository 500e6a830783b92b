/*
 * Gathers serial-number replies in ReceiveBuffer, with ReceiveCount marking where the next bytes
 * go. A button handler sets a pending flag, sends its request twice, clears the count and starts
 * Timer1. RS232::DecodeReply reads each burst into the free space, and DecodeBurst checks it
 * against each pending request. ShowBurstOutcome shows a finished result and stops the timer.
 */
#include "serial_number_tool/serial_number_exchange.h"

#include "link/port_handle.h"
#include "link/rs232_thread.h"
#include "link/write_byte.h"
#include "serial_number_tool/serial_number_frames.h"
#include "serial_number_tool/serial_number_tool.h"

std::array<std::uint8_t, 30000> ReceiveBuffer{};
std::uint8_t ReceiveCount = 0;
int PendingReadSerialNumber = 0;
int PendingWriteSerialNumber = 0;

namespace {

// A write is answered by two frames.
constexpr std::size_t kWriteReplyLength = 2 * kReplyLength;

std::span<const std::uint8_t> Gathered(std::size_t count) { return std::span(ReceiveBuffer).first(count); }

void CountBurst(std::size_t count) { ReceiveCount = static_cast<std::uint8_t>(ReceiveCount + count); }

// The gathered bytes begin with the header and end in the sum of all before
// the last.
bool ReadReplyGathered() {
  if (ReceiveCount < kReplyLength) return false;
  const auto gathered = Gathered(ReceiveCount);
  // The whole gathered run is one frame: its last byte must equal the sum of every byte before it.
  return HasReplyHeader(gathered) && gathered.back() == ByteSum(gathered.first(ReceiveCount - 1u));
}

// Two frames' worth of bytes, the first frame whole and valid.
bool WriteReplyGathered() {
  // Only the first frame is checked; for the second, enough bytes merely need to have arrived.
  if (ReceiveCount < kWriteReplyLength) return false;
  const auto frame = Gathered(kReplyLength);
  return HasReplyHeader(frame) && frame.back() == ByteSum(frame.first(kReplyLength - 1));
}

}  // namespace

std::span<std::uint8_t> ReceiveSpace() { return std::span(ReceiveBuffer).subspan(ReceiveCount); }

BurstOutcome DecodeBurst(std::size_t count) {
  BurstOutcome outcome;
  if (PendingReadSerialNumber == 1) {
    CountBurst(count);
    if (ReadReplyGathered()) {
      outcome.serialNumber = SerialNumberText(std::span(ReceiveBuffer).subspan<kReplyDigitsAt, kSerialNumberDigits>());
      PendingReadSerialNumber = 0;
      // Clearing the count makes the next reply start again at the buffer's first byte.
      ReceiveCount = 0;
    }
  }
  if (PendingWriteSerialNumber == 1) {
    CountBurst(count);
    if (WriteReplyGathered()) {
      outcome.writeFinished = true;
      PendingWriteSerialNumber = 0;
      ReceiveCount = 0;
    }
  }
  return outcome;
}

void SendTwice(std::span<const std::uint8_t> request) {
  WriteCommand(request);
  WriteCommand(request);
}

void RS232::DecodeReply() {
  const std::span<std::uint8_t> space = ReceiveSpace();
  const long read = comm::Read(PortHandle, space.data(), space.size());
  ReceiveIdleTicks = 0;
  // A failed or empty read counts as no bytes, so nothing is added to the count.
  Form1->ShowBurstOutcome(DecodeBurst(read > 0 ? static_cast<std::size_t>(read) : 0));
}

void TForm1::Button1Click(TObject*) {
  if (PortOpen != 1) return;
  Label2->SetCaption("");
  Edit1->SetText("");
  ReceiveCount = 0;
  PendingReadSerialNumber = 1;
  SendTwice(ReadSerialNumberRequest());
  // The count is cleared again after sending, so the reply is gathered from the buffer's start.
  ReceiveCount = 0;
  Timer1->SetEnabled(true);
}

void TForm1::Button2Click(TObject*) {
  Label2->SetCaption("");
  ReceiveCount = 0;
  // The entry is checked before the port, so a short entry shows its message even when no port is
  // open.
  const std::optional<SerialNumberDigits> digits = DigitValues(Edit1->Text());
  if (!digits) {
    Label2->SetCaption(kShortEntryMessage);
    return;
  }
  if (PortOpen != 1) return;
  PendingWriteSerialNumber = 1;
  SendTwice(WriteSerialNumberRequest(*digits));
  ReceiveCount = 0;
  Timer1->SetEnabled(true);
}

void TForm1::ShowBurstOutcome(const BurstOutcome& outcome) {
  if (outcome.serialNumber) Edit1->SetText(*outcome.serialNumber);
  if (outcome.writeFinished) Label2->SetCaption("finish writing");
  // Timer1 stops as soon as either result is shown.
  if (outcome.serialNumber || outcome.writeFinished) Timer1->SetEnabled(false);
}
