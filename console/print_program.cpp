#include "console/print_program.h"

#include "console/about_box.h"
#include "console/main_window.h"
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
  return 0;
}
