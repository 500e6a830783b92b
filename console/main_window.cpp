#include "console/main_window.h"

#include <array>

#include "console/about_box.h"
#include "console/logo.h"
#include "link/main_window_controls.h"
#include "link/protocol_state.h"
#include "link/serial_port.h"
#include "platform/shell/shell.h"
#include "platform/vcl/classes.h"

TForm1* Form1 = nullptr;

namespace {

struct MenuHandler {
  const char* item;
  void (TForm1::*handler)(TObject*);
};

constexpr std::array kMenuHandlers = {
    MenuHandler{"ReadWriteSerialnumber1", &TForm1::ReadWriteSerialnumber1Click},
    MenuHandler{"N2", &TForm1::N2Click},
};

}  // namespace

TForm1::TForm1(QWidget* owner) : TForm(owner) {
  BuildDesign();
  BindControls();
  BindHandlers();
  Window = {Memo1, Timer2, Timer3, GroupBox4, GroupBox5, CheckBox4, CGauge1};
}

void TForm1::BindControls() {
  Find(Label48, "Label48");
  Find(PageControl2, "PageControl2");
  Find(TabSheet4, "TabSheet4");
  Find(TabSheet5, "TabSheet5");
  Find(TabSheet6, "TabSheet6");
  Find(PageControl1, "PageControl1");
  Find(TabSheet1, "TabSheet1");
  Find(TabSheet2, "TabSheet2");
  Find(TabSheet3, "TabSheet3");
  Find(Image1, "Image1");
  Find(Image2, "Image2");
  Find(Image3, "Image3");
  Find(GroupBox1, "GroupBox1");
  Find(GroupBox2, "GroupBox2");
  Find(GroupBox3, "GroupBox3");
  Find(CheckBox4, "CheckBox4");
  Find(GroupBox4, "GroupBox4");
  Find(GroupBox5, "GroupBox5");
  Find(GroupBox6, "GroupBox6");
  Find(CGauge1, "CGauge1");
  Find(BitBtn2, "BitBtn2");
}

void TForm1::BindHandlers() {
  OnCreate = Bind(this, &TForm1::FormCreate);
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  ComboBox1->OnSelect = Bind(this, &TForm1::ComboBox1Select);
  Timer2->OnTimer = Timer2Timer;
  Timer3->OnTimer = Timer3Timer;
  for (const MenuHandler& entry : kMenuHandlers) {
    TMenuItem* item = nullptr;
    Find(item, entry.item);
    item->OnClick = Bind(this, entry.handler);
  }
}

void TForm1::FormCreate(TObject*) {
  // The file is read and its content left unused; a missing one is reported
  // and start-up goes on.
  try {
    TStringList settings;
    settings.LoadFromFile("comm.ini");
  } catch (const Exception& error) {
    Application->ShowException(error);
  }
  PortName = "COM1";
  PortSettings = "38400,N,8,1";

  GroupBox4->hide();
  GroupBox5->hide();
  CheckBox4->setEnabled(false);
  ResetProtocolState();
  Timer3->SetEnabled(false);

  LogoPath1 = "";
  LogoPath2 = "";
  LogoPath3 = "";
  for (TImage* image : {Image1, Image2, Image3}) {
    TCanvas& canvas = image->Canvas();
    canvas.FillRect(QRect(0, 0, 340, 300));
    canvas.TextOut(110, 140, "Click here to open file.");
  }
}

void TForm1::FormClose(TObject*, TCloseAction& Action) {
  comm::Close(PortHandle);
  Action = caFree;
  ExitProcess(0);
}

void TForm1::ComboBox1Select(TObject*) {
  ComboBox1->setEnabled(false);
  SetPortNameFromItem(ComboBox1->ItemIndex());
  OpenPort();
}

void TForm1::N2Click(TObject*) { AboutBox->Show(); }

// The serial-number tool takes over the printer: start it, then close.
void TForm1::ReadWriteSerialnumber1Click(TObject*) {
  shell::StartProgram(GetCurrentDir() + "/Quillo");
  close();
}
