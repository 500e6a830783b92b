/*
 * Builds the main window in three fixed steps, then sets its start-up state. The constructor first
 * creates the controls, menu items, timers and dialogs from the design tables. It then fills each
 * published field from the control of the same designer name, and then wires the events, so each
 * step relies on the pointers set by the one before. Menu items and repeated controls are bound
 * from tables rather than one by one. FormCreate then fixes the port defaults, hides the symbol
 * groups and paints a prompt on each logo image.
 */
#include "console/main_window.h"

#include <array>
#include <type_traits>

#include "console/about_box.h"
#include "console/logo.h"
#include "console/ticket_design.h"
#include "link/main_window_controls.h"
#include "link/protocol_state.h"
#include "link/serial_port.h"
#include "platform/shell/shell.h"
#include "platform/vcl/classes.h"

// The logo transfer reaches Memo1, Timer2 and CGauge1 through this pointer, so it must be set
// before any download starts.
TForm1* Form1 = nullptr;

namespace {

// A menu item's designer name and the member function that BindHandlers attaches to its OnClick.
struct MenuHandler {
  const char* item;
  void (TForm1::*handler)(TObject*);
};

// The 42 entries cover each item of kMenu that has no children, except the "-" item. Each name
// here must also appear in kMenu, because BindHandlers uses the looked-up item directly.
constexpr std::array kMenuHandlers = {
    MenuHandler{"PrintCoin", &TForm1::PrintCoinClick},
    MenuHandler{"PrintNote", &TForm1::PrintNoteClick},
    MenuHandler{"PrintPayout", &TForm1::PrintPayoutClick},
    MenuHandler{"PrintDaily", &TForm1::PrintDailyClick},
    MenuHandler{"ReadFirmwareVersion", &TForm1::ReadFirmwareVersionClick},
    MenuHandler{"ReadDateTime", &TForm1::ReadDateTimeClick},
    MenuHandler{"ReadTicketPoint", &TForm1::ReadTicketPointClick},
    MenuHandler{"ReadPrintTicket", &TForm1::ReadPrintTicketClick},
    MenuHandler{"SummaryReport1", &TForm1::SummaryReport1Click},
    MenuHandler{"SetDateTime", &TForm1::SetDateTimeClick},
    MenuHandler{"YYMMDD1", &TForm1::YYMMDD1Click},
    MenuHandler{"DDMMYY1", &TForm1::DDMMYY1Click},
    MenuHandler{"MMDDYY1", &TForm1::MMDDYY1Click},
    MenuHandler{"YYDDMM1", &TForm1::YYDDMM1Click},
    MenuHandler{"Enable1", &TForm1::Enable1Click},
    MenuHandler{"Disable1", &TForm1::Disable1Click},
    MenuHandler{"MessageWindow1", &TForm1::MessageWindow1Click},
    MenuHandler{"Logo11", &TForm1::Logo11Click},
    MenuHandler{"Logo21", &TForm1::Logo21Click},
    MenuHandler{"Logo31", &TForm1::Logo31Click},
    MenuHandler{"CoinTicketFormat1", &TForm1::CoinTicketFormat1Click},
    MenuHandler{"NoteTicketFormat1", &TForm1::NoteTicketFormat1Click},
    MenuHandler{"PayoutTicketFormat1", &TForm1::PayoutTicketFormat1Click},
    MenuHandler{"All1", &TForm1::All1Click},
    MenuHandler{"FullCut2", &TForm1::FullCut2Click},
    MenuHandler{"PartCut2", &TForm1::PartCut2Click},
    MenuHandler{"EraseSummary", &TForm1::EraseSummaryClick},
    MenuHandler{"SaveTicketFormat1", &TForm1::SaveTicketFormat1Click},
    MenuHandler{"LoadTicketFormat1", &TForm1::LoadTicketFormat1Click},
    MenuHandler{"DailyHistoryReport1", &TForm1::DailyHistoryReport1Click},
    MenuHandler{"ReadWriteSerialnumber1", &TForm1::ReadWriteSerialnumber1Click},
    MenuHandler{"N2", &TForm1::N2Click},
    MenuHandler{"SetCoin", &TForm1::SetCoinClick},
    MenuHandler{"SetNote", &TForm1::SetNoteClick},
    MenuHandler{"SetPayout", &TForm1::SetPayoutClick},
    MenuHandler{"SetLogo1", &TForm1::SetLogo1Click},
    MenuHandler{"SetLogo2", &TForm1::SetLogo2Click},
    MenuHandler{"SetLogo3", &TForm1::SetLogo3Click},
    MenuHandler{"ProgameAll1", &TForm1::ProgameAll1Click},
    MenuHandler{"CoinTicket1", &TForm1::CoinTicket1Click},
    MenuHandler{"NoteTicket1", &TForm1::NoteTicket1Click},
    MenuHandler{"PayoutTicket1", &TForm1::PayoutTicket1Click},
};

// A published field and the designer name of its control.
template <class Control>
struct Field {
  // A pointer to a TForm1 field, so that one loop can bind many fields of one control type.
  Control* TForm1::*member;
  const char* name;
};

// Takes the control type from the field's declared pointer type and the name from the field
// itself, so the two cannot drift apart; FIELD(Label1) becomes Field<TLabel>{&TForm1::Label1,
// "Label1"}.
#define FIELD(name) Field<std::remove_pointer_t<decltype(TForm1::name)>>{&TForm1::name, #name}

// Each control type needs its own array, since Field<TLabel> and Field<TImage> are different
// types.
constexpr std::array kLegendLabels = {
    FIELD(Label1), FIELD(Label2), FIELD(Label3),  FIELD(Label4),  FIELD(Label5),  FIELD(Label8),
    FIELD(Label9), FIELD(Label24), FIELD(Label25), FIELD(Label26), FIELD(Label47),
};

// The 38 glyph images are Image4 to Image33 and Image36 to Image43; the window has no Image34 or
// Image35 field.
constexpr std::array kGlyphImages = {
    FIELD(Image4), FIELD(Image5), FIELD(Image6), FIELD(Image7), FIELD(Image8), FIELD(Image9),
    FIELD(Image10), FIELD(Image11), FIELD(Image12), FIELD(Image13), FIELD(Image14), FIELD(Image15),
    FIELD(Image16), FIELD(Image17), FIELD(Image18), FIELD(Image19), FIELD(Image20), FIELD(Image21),
    FIELD(Image22), FIELD(Image23), FIELD(Image24), FIELD(Image25), FIELD(Image26), FIELD(Image27),
    FIELD(Image28), FIELD(Image29), FIELD(Image30), FIELD(Image31), FIELD(Image32), FIELD(Image33),
    FIELD(Image36), FIELD(Image37), FIELD(Image38), FIELD(Image39), FIELD(Image40), FIELD(Image41),
    FIELD(Image42), FIELD(Image43),
};

#undef FIELD

}  // namespace

// The order matters: BindControls needs the controls that BuildDesign created, BindHandlers needs
// the fields both of them set, and Window takes the pointers last.
TForm1::TForm1(QWidget* owner) : TForm(owner) {
  BuildDesign();
  BindControls();
  BindHandlers();
  Window = {Memo1, Timer2, Timer3, GroupBox4, GroupBox5, CheckBox4, CGauge1};
}

// ComboBox1 and Memo1 are absent here because BuildDesign already found them, and the timers and
// dialogs are absent because BuildDesign created them.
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
  Find(Label10, "Label10");
  Find(Label11, "Label11");
  Find(Label12, "Label12");
  Find(Label13, "Label13");
  Find(Edit11, "Edit11");
  Find(Edit12, "Edit12");
  Find(Edit13, "Edit13");
  Find(Edit14, "Edit14");
  Find(Button1, "Button1");
  Find(GroupBox2, "GroupBox2");
  Find(Label6, "Label6");
  Find(Label7, "Label7");
  Find(DateTimePicker1, "DateTimePicker1");
  Find(DateTimePicker2, "DateTimePicker2");
  Find(Button4, "Button4");
  Find(GroupBox3, "GroupBox3");
  Find(CheckBox5, "CheckBox5");
  Find(CheckBox1, "CheckBox1");
  Find(CheckBox3, "CheckBox3");
  Find(CheckBox2, "CheckBox2");
  Find(Button2, "Button2");
  Find(CheckBox4, "CheckBox4");
  Find(GroupBox4, "GroupBox4");
  Find(GroupBox5, "GroupBox5");
  Find(GroupBox6, "GroupBox6");
  Find(CGauge1, "CGauge1");
  Find(BitBtn2, "BitBtn2");
  // Each designer line binds five controls: its text edit, its kind, size and height groups, and
  // its caption label.
  for (const DesignerLineSpec& line : kDesignerLines) {
    Find(this->*line.text, line.textName);
    Find(this->*line.kind, line.kindName);
    Find(this->*line.size, line.sizeName);
    Find(this->*line.height, line.heightName);
    Find(this->*line.caption, line.captionName);
  }
  for (const auto& label : kLegendLabels) Find(this->*label.member, label.name);
  Find(RadioGroup91, "RadioGroup91");
  Find(RadioGroup92, "RadioGroup92");
  for (const auto& image : kGlyphImages) Find(this->*image.member, image.name);
}

void TForm1::BindHandlers() {
  OnCreate = Bind(this, &TForm1::FormCreate);
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  ComboBox1->OnSelect = Bind(this, &TForm1::ComboBox1Select);
  Button1->OnClick = Bind(this, &TForm1::Button1Click);
  Button2->OnClick = Bind(this, &TForm1::Button2Click);
  Button4->OnClick = Bind(this, &TForm1::Button4Click);
  BitBtn2->OnClick = Bind(this, &TForm1::BitBtn2Click);
  // The timer callbacks are plain functions rather than TForm1 members, so they are assigned
  // without Bind.
  Timer2->OnTimer = Timer2Timer;
  Timer3->OnTimer = Timer3Timer;
  // Each line's kind group gets the handler that its line spec names.
  for (const DesignerLineSpec& line : kDesignerLines) (this->*line.kind)->OnClick = Bind(this, line.kindClick);
  // Both symbol pickers share the one handler RadioGroup20Click.
  RadioGroup91->OnClick = Bind(this, &TForm1::RadioGroup20Click);
  RadioGroup92->OnClick = Bind(this, &TForm1::RadioGroup20Click);
  Edit14->OnChange = Bind(this, &TForm1::Edit14Change);
  CheckBox4->OnClick = Bind(this, &TForm1::CheckBox4Click);
  Image1->OnClick = Bind(this, &TForm1::Image1Click);
  Image2->OnClick = Bind(this, &TForm1::Image2Click);
  Image3->OnClick = Bind(this, &TForm1::Image3Click);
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
  // The port and line settings are fixed here, whatever the settings file holds: COM1 at 38400
  // baud, no parity, 8 data bits and 1 stop bit.
  PortName = "COM1";
  PortSettings = "38400,N,8,1";

  // The symbol groups start hidden and the "Symbol" box disabled, although the design leaves that
  // box checked.
  GroupBox4->hide();
  GroupBox5->hide();
  CheckBox4->setEnabled(false);
  ResetProtocolState();
  // Timer3 was enabled when BuildDesign created it; start-up switches it off here.
  Timer3->SetEnabled(false);

  LogoPath1 = "";
  LogoPath2 = "";
  LogoPath3 = "";
  // Each logo image is cleared over its full 340 × 300 design size, and the prompt is drawn on it.
  for (TImage* image : {Image1, Image2, Image3}) {
    TCanvas& canvas = image->Canvas();
    canvas.FillRect(QRect(0, 0, 340, 300));
    canvas.TextOut(110, 140, "Click here to open file.");
  }
  DateTimePicker1->SetDate(Now());
  DateTimePicker2->SetDate(Now());
}

// The port is closed before the process ends with exit code 0.
void TForm1::FormClose(TObject*, TCloseAction& Action) {
  ClosePort();
  Action = caFree;
  ExitProcess(0);
}

// The box is disabled after the first choice, so the port is picked once per run; item index 0 is
// "COM 1".
void TForm1::ComboBox1Select(TObject*) {
  ComboBox1->setEnabled(false);
  SetPortNameFromItem(ComboBox1->ItemIndex());
  OpenPort();
}

void TForm1::N2Click(TObject*) { AboutBox->Show(); }

// The serial-number tool takes over the printer: start it, then close.
void TForm1::ReadWriteSerialnumber1Click(TObject*) {
  // The path is relative to the current directory, which need not be this program's own directory.
  shell::StartProgram(GetCurrentDir() + "/Quillo");
  close();
}
