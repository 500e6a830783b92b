// What a fuzz target needs of a running program, without a display: the Qt
// application offscreen, the application object, and dialogs that nobody
// sees. Message boxes are dropped; a file dialog answers with the name given
// to AnswerFileDialogsWith.
#pragma once

#include <string>

#include "link/main_window_controls.h"

// Sets it all up once, on the first call.
void StartOffscreenProgram();

void AnswerFileDialogsWith(const std::string& fileName);

// A set of the controls the printer link writes to, made once and handed to
// the link; their state is left as the last input left it.
MainWindowControls& OffscreenLinkControls();

// A file of the fuzz input's bytes, in the temporary folder, named after the
// target; returns its path.
std::string WriteInputFile(const char* target, const unsigned char* data, std::size_t size);
