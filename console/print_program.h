// The main program's start: its forms and its message loop.
#pragma once

// Creates the main window, the preview window and the About box, in that
// order.
void CreatePrintForms();

// Creates the forms and runs the message loop; an error that escapes either
// is shown by the application object. Returns 0.
int WinMain();
