// Download > Logo 1/2/3: a logo slot's file sent to the printer as a header
// and then its rows, each acknowledged by the printer.
#pragma once

#include <cstdint>

// "Cancel" was pressed: the logo transfer stops at its next row wait. Only a
// transfer that stops on it, and the start of the download-all sequence,
// clear it.
extern std::int32_t LogoTransferCancelled;
