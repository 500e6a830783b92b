/*
 * Builds the About dialog from the kControls table, then fetches each control by name to set what
 * the table does not carry: the sunken panel frame, the drawn icon, the wrapped comment text and
 * the default OK button. The client area is set to 298 by 213, the window is frozen at that size
 * and centred before the lookups run. OK only closes the dialog.
 */
#include "console/about_box.h"

#include <array>

TAboutBox* AboutBox = nullptr;

namespace {

using K = ControlKind;

// Every name here must match a Find call in the constructor. Panel1 is listed ahead of the five
// controls that name it as their parent.
constexpr std::array kControls = {
    ControlSpec{"Panel1", K::Panel, "", 8, 8, 281, 161, ""},
    ControlSpec{"ProgramIcon", K::Image, "Panel1", 8, 8, 65, 57, ""},
    ControlSpec{"ProductName", K::Label, "Panel1", 88, 16, 0, 0, "ZR40 Printer Series"},
    ControlSpec{"Version", K::Label, "Panel1", 88, 40, 0, 0, "Version : 2.0.4"},
    ControlSpec{"Copyright", K::Label, "Panel1", 8, 80, 0, 0, "Test and set-up tool for ZR40 ticket printers."},
    ControlSpec{"Comments", K::Label, "Panel1", 8, 104, 265, 48, ""},
    ControlSpec{"OKButton", K::Button, "", 111, 180, 75, 25, "OK"},
};

// Colours of the program's icon: a ticket leaving a printer.
const QColor kPrinterBody(96, 96, 96);
const QColor kPrinterSlot(32, 32, 32);
const QColor kTicket(255, 255, 255);
const QColor kPrint(0, 0, 0);

}  // namespace

TAboutBox::TAboutBox(QWidget* owner) : TForm(owner) {
  setObjectName("AboutBox");
  setWindowFlag(Qt::Dialog);
  SetCaption("About");
  setFont(DesignFont("MS Sans Serif", 11, false));
  BuildControls(*this, kControls);
  SetClientSize(298, 213);
  // Freezes the window at the frame size that SetClientSize produced, so it cannot be resized.
  setFixedSize(size());
  CentreOnScreen();

  // The lookups must follow BuildControls, because they fetch by name the controls it created.
  Find(Panel1, "Panel1");
  Find(ProgramIcon, "ProgramIcon");
  Find(ProductName, "ProductName");
  Find(Version, "Version");
  Find(Copyright, "Copyright");
  Find(Comments, "Comments");
  Find(OKButton, "OKButton");

  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ProgramIcon->SetStretch(true);
  DrawProgramIcon();
  // A wrapped label keeps its designed width and grows in height.
  Comments->setWordWrap(true);
  Comments->setText(
      "Choose the COM port of the printer, then test, read out and set up the printer from the menus.");
  // Reapplies the kControls geometry for Comments after its text is set.
  Comments->setGeometry(8, 104, 265, 48);
  OKButton->setDefault(true);
  OKButton->OnClick = Bind(this, &TAboutBox::OKButtonClick);
}

void TAboutBox::OKButtonClick(TObject*) { close(); }

// Fills rectangles in the 65 by 57 picture: the whole clip rect in the panel's window colour, the
// ticket, its four print lines, then the printer body and slot. Later fills cover earlier ones, so
// the body hides the ticket's rows 30 and 31.
void TAboutBox::DrawProgramIcon() {
  TCanvas& canvas = ProgramIcon->Canvas();
  canvas.BrushColor = Panel1->palette().color(QPalette::Window);
  canvas.FillRect(canvas.ClipRect());
  canvas.BrushColor = kTicket;
  canvas.FillRect(QRect(18, 2, 29, 30));
  canvas.BrushColor = kPrint;
  // Rows land at y 7, 13, 19 and 25 and alternate 21 and 14 wide, all inside the ticket's x 18 to
  // 46 and y 2 to 31.
  for (int row = 0; row < 4; ++row) canvas.FillRect(QRect(22, 7 + 6 * row, row % 2 == 0 ? 21 : 14, 2));
  canvas.BrushColor = kPrinterBody;
  canvas.FillRect(QRect(4, 30, 57, 25));
  canvas.BrushColor = kPrinterSlot;
  canvas.FillRect(QRect(14, 30, 37, 4));
}
