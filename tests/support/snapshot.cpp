// Renders the main program's windows offscreen to PNG files, to look at them
// as a user would see them: snapshot <folder>.
#include <QApplication>
#include <QDir>
#include <QWidget>

#include "console/about_box.h"
#include "console/main_window.h"
#include "console/print_program.h"
#include "console/ticket_design.h"
#include "link/protocol_state.h"
#include "platform/vcl/application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  TApplication application;
  const QString folder = argc > 1 ? argv[1] : ".";
  QDir().mkpath(folder);
  CreatePrintForms();
  // The window as a user sees it once the printer is found and a coin ticket
  // is designed: a line of every kind.
  SymbolSetKnown(true);
  Form1->Edit1->SetText("WELCOME");
  for (int kind = 1; kind <= 6; ++kind) DesignerPage(TicketKind::Coin)[kind].kind->SetItemIndex(kind);
  Form1->Edit8->SetText("Thank you !");
  Form1->RadioGroup3->SetItemIndex(2);
  Form1->Show();
  AboutBox->Show();
  QApplication::processEvents();
  const bool saved = Form1->grab().save(folder + "/main-window.png") && AboutBox->grab().save(folder + "/about-box.png");
  return saved ? 0 : 1;
}
