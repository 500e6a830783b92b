#include "console/print_program.h"

#include "console/about_box.h"
#include "console/main_window.h"
#include "link/serial_port.h"
#include "preview/preview_window.h"

void CreatePrintForms() {
  Form1 = Application->CreateForm<TForm1>();
  Form3 = Application->CreateForm<TForm3>();
  AboutBox = Application->CreateForm<TAboutBox>();
}

int WinMain() {
  try {
    Application->Initialize();
    CreatePrintForms();
    Application->Run();
  } catch (const Exception& error) {
    Application->ShowException(error);
  }
  // Nothing stops the receive thread, which may still hand a burst to the
  // application object: end the process here, as closing the main window
  // does, rather than destroy that object under it.
  ClosePort();
  ExitProcess(0);
}
