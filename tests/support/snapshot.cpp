// Renders the main program's windows offscreen to PNG files, to look at them
// as a user would see them: snapshot <folder>.
#include <QApplication>
#include <QDir>
#include <QWidget>

#include "console/about_box.h"
#include "console/main_window.h"
#include "console/print_program.h"
#include "platform/vcl/application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  TApplication application;
  const QString folder = argc > 1 ? argv[1] : ".";
  QDir().mkpath(folder);
  CreatePrintForms();
  Form1->Show();
  AboutBox->Show();
  QApplication::processEvents();
  const bool saved = Form1->grab().save(folder + "/main-window.png") && AboutBox->grab().save(folder + "/about-box.png");
  return saved ? 0 : 1;
}
