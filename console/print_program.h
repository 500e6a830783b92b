// The main program's start: its forms and its message loop.
#pragma once

// Creates the main window, the preview window and the About box, in that
// order.
void CreatePrintForms();

// Creates the forms and runs the message loop; an error that escapes either
// is shown by the application object. When the loop ends the process ends
// with exit code 0, the port released.
[[noreturn]] int WinMain();
