// The one way the command handlers send to the printer: paced bytes, then
// either a reply wait or an immediate report.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/protocol_state.h"

// How a command ends: by the reply whose pending flag it sets (the decoder
// ends the request), or at once with a report in Memo1.
struct Completion {
  std::int32_t* pending = nullptr;
  const char* report = nullptr;
};

constexpr Completion Awaits(std::int32_t& pending) { return {&pending, nullptr}; }
constexpr Completion Reports(const char* report) { return {nullptr, report}; }

// Sends a command whose guards have passed. An awaiting command starts its
// reply wait, then writes its bytes; an immediate one holds PrinterBusy while
// its bytes go out, then adds its report and an empty line.
void SendCommand(std::span<const std::uint8_t> bytes, Completion completion);

// A command whose bytes never change, with its guards.
struct FixedCommand {
  Guards guards;
  std::array<std::uint8_t, 3> bytes;
  std::size_t length;
  Completion completion;
};

constexpr FixedCommand Command(Guards guards, std::uint8_t prefix, std::uint8_t code, Completion completion) {
  return {guards, {prefix, code}, 2, completion};
}
constexpr FixedCommand Command(Guards guards, std::uint8_t prefix, std::uint8_t code, std::uint8_t parameter,
                               Completion completion) {
  return {guards, {prefix, code, parameter}, 3, completion};
}

// Applies the command's guards, then sends it.
void SendGuarded(const FixedCommand& command);
