#include "serial_number_tool/serial_number_tool.h"

#include <array>

#include "link/com_port_name.h"
#include "link/rs232_thread.h"
#include "platform/shell/shell.h"
#include "serial_number_tool/serial_number_exchange.h"

TForm1* Form1 = nullptr;
comm::Handle PortHandle = comm::kNoHandle;
const char* PortName = nullptr;
const char* PortSettings = nullptr;
int PortOpen = 0;
std::uint32_t ReceiveIdleTicks = 0;
RS232* ReceiveThread = nullptr;

namespace {

using K = ControlKind;

// A read returns once this long passes without a further byte: one burst.
constexpr int kReadIntervalMs = 50;

constexpr std::array kControls = {
    ControlSpec{"Label1", K::Label, "", 8, 10, 0, 0, "COM:"},
    ControlSpec{"ComboBox1", K::ComboBox, "", 48, 8, 81, 21, ""},
    ControlSpec{"GroupBox1", K::GroupBox, "", 8, 40, 449, 73, "Read/Write Serial Number"},
    ControlSpec{"Button1", K::Button, "GroupBox1", 16, 24, 81, 33, "Read"},
    ControlSpec{"Button2", K::Button, "GroupBox1", 112, 24, 81, 33, "Write"},
    ControlSpec{"Edit1", K::Edit, "GroupBox1", 208, 24, 145, 27, ""},
    ControlSpec{"Label2", K::Label, "GroupBox1", 360, 31, 0, 0, ""},
    ControlSpec{"GroupBox2", K::GroupBox, "", 8, 120, 449, 65, "<Note>"},
    ControlSpec{"Label3", K::Label, "GroupBox2", 40, 16, 0, 0, "1.Turn Dip switch to Gildra Mode"},
    ControlSpec{"Label4", K::Label, "GroupBox2", 40, 40, 0, 0, "2.Then Reset"},
    ControlSpec{"Memo1", K::Memo, "GroupBox2", 320, 8, 57, 49, ""},
};

void SetTextColor(QWidget& control, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = control.palette();
  palette.setColor(role, color);
  control.setPalette(palette);
}

}  // namespace

TForm1::TForm1(QWidget* owner) : TForm(owner) {
  BuildDesign();
  OnCreate = Bind(this, &TForm1::FormCreate);
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  ComboBox1->OnSelect = Bind(this, &TForm1::ComboBox1Select);
  Button1->OnClick = Bind(this, &TForm1::Button1Click);
  Button2->OnClick = Bind(this, &TForm1::Button2Click);
  Timer1->OnTimer = Bind(this, &TForm1::Timer1Timer);
}

void TForm1::BuildDesign() {
  setObjectName("Form1");
  SetCaption("Printer Serial Number Tool  V2.0");
  const QFont windowFont = DesignFont("MS Sans Serif", 11, false);
  setFont(windowFont);
  BuildControls(*this, kControls);
  SetDesignBounds(354, 128, 473, 226);

  Find(Label1, "Label1");
  Find(ComboBox1, "ComboBox1");
  Find(GroupBox1, "GroupBox1");
  Find(Button1, "Button1");
  Find(Button2, "Button2");
  Find(Edit1, "Edit1");
  Find(Label2, "Label2");
  Find(GroupBox2, "GroupBox2");
  Find(Label3, "Label3");
  Find(Label4, "Label4");
  Find(Memo1, "Memo1");

  // The labels, the groups and the entry are set in bold Times; the buttons
  // and the port box keep the window's font. The labels fit their captions
  // again in the new font.
  const QFont captionFont = DesignFont("Times New Roman", 13, true);
  for (QWidget* control : std::initializer_list<QWidget*>{Label1, GroupBox1, GroupBox2}) control->setFont(captionFont);
  for (TButton* button : {Button1, Button2}) button->setFont(windowFont);
  for (TLabel* label : {Label1, Label2, Label3, Label4}) label->adjustSize();
  GroupBox2->SetCaptionColor(Qt::black);
  Edit1->setFont(DesignFont("Times New Roman", 16, true));
  Edit1->SetMaxLength(12);
  SetTextColor(*Edit1, QPalette::Text, Qt::blue);
  SetTextColor(*Label2, QPalette::WindowText, Qt::red);

  for (int port = 1; port <= 9; ++port) ComboBox1->addItem(QString("COM %1").arg(port));
  ComboBox1->SetText("Select");

  Memo1->hide();
  Memo1->Lines.Add("");

  Timer1 = new TTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->SetInterval(100);
}

void TForm1::FormCreate(TObject*) {
  PortSettings = "2400,N,8,1";
  PortOpen = 0;
}

// Only a choice of COM 1 to COM 9 takes the port box out of use and opens
// the port.
void TForm1::ComboBox1Select(TObject*) {
  const char* name = ComPortName(ComboBox1->ItemIndex());
  if (name == nullptr) return;
  ComboBox1->setEnabled(false);
  PortName = name;
  OpenPort();
}

void TForm1::Timer1Timer(TObject*) {
  ++ReceiveIdleTicks;
  if (ReceiveIdleTicks < kReceiveIdleLimit) return;
  ReceiveCount = 0;
  Timer1->SetEnabled(false);
}

// Hands the printer back to the main program, whether or not it starts.
void TForm1::FormClose(TObject*, TCloseAction& Action) {
  shell::StartProgram(GetCurrentDir() + "/Print");
  comm::Close(PortHandle);
  Action = caFree;
  ExitProcess(0);
}

void OpenPort() {
  if (PortHandle != comm::kNoHandle && PortHandle != comm::kInvalidHandle) return;
  PortHandle = comm::Open(PortName);
  TMemoLines& log = Form1->Memo1->Lines;
  if (PortHandle == comm::kInvalidHandle) {
    log.Add("");
    return;
  }
  comm::SetReadInterval(PortHandle, kReadIntervalMs);
  comm::ApplyMode(PortHandle, PortSettings);
  ReceiveThread = new RS232(false);
  log.Add(AnsiString(PortName) + "  open now");
  log.Add("");
  PortOpen = 1;
}

int WinMain() {
  try {
    Application->Initialize();
    Form1 = Application->CreateForm<TForm1>();
    Application->Run();
  } catch (const Exception& error) {
    Application->ShowException(error);
  } catch (...) {
    Application->ShowException(Exception(""));
  }
  // Nothing stops the receive thread, which may still hand a burst to the
  // application object: end the process here rather than destroy that
  // object under it.
  comm::Close(PortHandle);
  ExitProcess(0);
}
