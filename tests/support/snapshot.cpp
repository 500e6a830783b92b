// Renders the main program's windows offscreen to PNG files, to look at them
// as a user would see them: snapshot <folder>.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "console/about_box.h"
#include "console/logo.h"
#include "console/main_window.h"
#include "console/print_program.h"
#include "console/ticket_design.h"
#include "link/protocol_state.h"
#include "platform/vcl/application.h"
#include "preview/preview_window.h"

namespace {

// A logo as a user would make one: a word in a frame, 1 bit per pixel.
void PutLogo(int slot, const QString& word, const QString& folder) {
  QImage picture(384, 96, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::black, 6));
  painter.drawRect(picture.rect().adjusted(3, 3, -3, -3));
  QFont font("Liberation Sans");
  font.setPixelSize(56);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(picture.rect(), Qt::AlignCenter, word);
  painter.end();
  const QString path = folder + "/logo" + QString::number(slot) + ".bmp";
  picture.convertToFormat(QImage::Format_Mono).save(path, "BMP");
  LogoSlotOf(slot).path = FromQString(QDir(path).absolutePath());
  LogoSlotOf(slot).height = picture.height();
}

}  // namespace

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
  bool saved = Form1->grab().save(folder + "/main-window.png") && AboutBox->grab().save(folder + "/about-box.png");

  // Its preview, with the three logos chosen.
  for (int slot = 1; slot <= 3; ++slot) PutLogo(slot, "LOGO " + QString::number(slot), QDir::tempPath());
  Form1->CoinTicket1Click(nullptr);
  QApplication::processEvents();
  saved = saved && Form3->grab().save(folder + "/preview.png");
  return saved ? 0 : 1;
}
