// COM ports on Linux termios: the calls a Windows serial program makes,
// reduced to what the two programs need. Every failure is a result
// (false, -1 or kInvalidHandle); nothing here throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace comm {

// A port handle is the open file descriptor. 0 means "no port" and -1 a
// failed open, as the programs keep them; an open port is always above 2.
using Handle = int;
inline constexpr Handle kNoHandle = 0;
inline constexpr Handle kInvalidHandle = -1;

// The device a name "COM1" to "COM9" (any case) stands for: the entry
// "comN" in $ZR40_COM_DIR when that variable is set, else the entry in
// $XDG_CONFIG_HOME/zr40/com (default ~/.config/zr40/com) when it exists,
// else /dev/ttyS(N-1). "" for any other name.
std::string ResolvePortPath(const std::string& portName);

// Opens the port exclusively in raw mode (no echo, no translation, no
// flow control, receiver on, modem lines ignored). kInvalidHandle when
// the name resolves to nothing, the device cannot be opened, is not a
// terminal, or another process holds it.
Handle Open(const std::string& portName);

// The pause that ends a read: Read returns once this many milliseconds
// pass without a further byte. Default 50.
bool SetReadInterval(Handle h, int milliseconds);

// Applies a mode string "rate,parity,data,stop" such as "38400,N,8,1":
// parity N, E, O, M or S; 5 to 8 data bits; stop bits 1, 1.5 or 2.
// A string that does not parse, or a rate the line cannot take, is
// refused and the port keeps its settings.
bool ApplyMode(Handle h, const std::string& mode);

// Blocks in the kernel until input waits on the port. Returns false when
// another thread closes the port meanwhile; on a line that has hung up it
// keeps waiting, in the kernel, until then. Returns false after a short
// back-off, so that callers looping on it do not spin, when the handle is
// not open.
bool WaitForInput(Handle h);

// The number of received bytes waiting in the driver; -1 when the handle
// is not open.
long WaitingInput(Handle h);

// Reads one burst: the bytes that arrive until the read interval passes
// without a further byte, or until `capacity` bytes have arrived. Returns
// the count read (0 when nothing came within the interval), -1 when the
// handle is not open.
long Read(Handle h, std::uint8_t* buffer, std::size_t capacity);

// Writes the bytes in one go, unframed and untranslated.
bool Write(Handle h, const std::uint8_t* bytes, std::size_t count);

// Releases the port (and its exclusive hold), waking a WaitForInput that
// is blocked on it. False when the handle is not open.
bool Close(Handle h);

}  // namespace comm
