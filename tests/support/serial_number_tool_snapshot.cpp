// Renders the serial-number tool's window offscreen to a PNG file, to look at
// it as a user would see it: serial_number_tool_snapshot <folder>.
#include <QApplication>
#include <QDir>

#include "platform/vcl/application.h"
#include "serial_number_tool/serial_number_tool.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  TApplication application;
  const QString folder = argc > 1 ? argv[1] : ".";
  QDir().mkpath(folder);
  Form1 = Application->CreateForm<TForm1>();
  // The window once a number has been written to the printer on COM 2.
  Form1->ComboBox1->setCurrentIndex(1);
  Form1->ComboBox1->setEnabled(false);
  Form1->Edit1->SetText("201305070042");
  Form1->Label2->SetCaption("finish writing");
  Form1->Show();
  QApplication::processEvents();
  return Form1->grab().save(folder + "/serial-number-tool.png") ? 0 : 1;
}
