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

// Starts the program and hands the printer link a set of offscreen controls
// to write to, made once; their state is left as the last input left it. No
// port is open, and the clock stands still, so that every export gets one
// report name and the runs do not fill the folder.
void StartOffscreenLink();

// A file of the fuzz input's bytes, in the temporary folder, named after the
// target; returns its path.
std::string WriteInputFile(const char* target, const unsigned char* data, std::size_t size);
