/*
 * Builds the two requests and checks reply bytes by the header's layouts, working on fixed arrays
 * and plain byte spans so that a gathered buffer can be checked as it stands.
 */
#include "serial_number_tool/serial_number_frames.h"

#include <algorithm>
#include <numeric>

std::array<std::uint8_t, 4> ReadSerialNumberRequest() {
  return {kRequestPreamble[0], kRequestPreamble[1], kRequestPreamble[2], kCmdReadSerialNumber};
}

std::array<std::uint8_t, 17> WriteSerialNumberRequest(const SerialNumberDigits& digits) {
  std::array<std::uint8_t, 17> request{};
  auto at = std::copy(kRequestPreamble.begin(), kRequestPreamble.end(), request.begin());
  *at++ = kCmdWriteSerialNumber;
  // The 12 digits fill bytes 4 to 15, which leaves byte 16, the last of 3 + 1 + 12 + 1, for the
  // terminator.
  at = std::copy(digits.begin(), digits.end(), at);
  *at = kRequestTerminator;
  return request;
}

std::optional<SerialNumberDigits> DigitValues(const AnsiString& entry) {
  if (entry.size() < kSerialNumberDigits) return std::nullopt;
  SerialNumberDigits digits{};
  // No character is checked: '7' gives 7, while 'A' gives 17 and goes into the request as it is.
  for (std::size_t i = 0; i < kSerialNumberDigits; ++i) digits[i] = static_cast<std::uint8_t>(entry[i] - '0');
  return digits;
}

bool HasReplyHeader(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kReplyHeader.size() && std::equal(kReplyHeader.begin(), kReplyHeader.end(), bytes.begin());
}

std::uint8_t ByteSum(std::span<const std::uint8_t> bytes) {
  // Summed as unsigned int, then cut to 8 bits: 0xFF + 0x02 gives 0x01.
  return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

AnsiString SerialNumberText(std::span<const std::uint8_t, kSerialNumberDigits> digits) {
  AnsiString text;
  for (const std::uint8_t digit : digits) text += static_cast<char>('0' + digit);
  return text;
}
