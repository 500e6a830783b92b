// Download > All Formats: ten printer commands one after the other, each
// awaited, and the "Cancel" button that stops the sequence after its step.
#pragma once

#include <cstdint>

// "Cancel" was pressed: the sequence stops after the step under way. The
// start of the sequence clears it.
extern std::int32_t DownloadAllCancelled;
