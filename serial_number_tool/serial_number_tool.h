// The serial-number tool: one window that reads and writes the printer's
// 12-digit serial number over a port of its own, and the port it opens.
#pragma once

#include <cstdint>

#include "link/port_handle.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"

class RS232;
struct BurstOutcome;

// "COM1" to "COM9" once a port is chosen; null before.
extern const char* PortName;
// The line settings as a mode string, "2400,N,8,1", set when the window is
// created.
extern const char* PortSettings;
// 1 once the port is open: Read and Write act only then.
extern int PortOpen;
// Timer1's ticks since the last burst; only a decode zeroes it.
extern std::uint32_t ReceiveIdleTicks;
// The receive thread that the open started; it runs until the process ends.
extern RS232* ReceiveThread;

// Opens PortName with PortSettings and starts the receive thread, at most once
// per run; the outcome goes to the hidden log.
void OpenPort();

// Timer1 drops a partial reply after this many ticks without a burst.
inline constexpr std::uint32_t kReceiveIdleLimit = 30;

class TForm1 : public TForm {
 public:
  explicit TForm1(QWidget* owner);

  TLabel* Label1;
  TComboBox* ComboBox1;
  TGroupBox* GroupBox1;
  TButton* Button1;
  TButton* Button2;
  TEdit* Edit1;
  TLabel* Label2;
  TGroupBox* GroupBox2;
  TLabel* Label3;
  TLabel* Label4;
  // Receives the port's log lines; never shown.
  TMemo* Memo1;
  TTimer* Timer1;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void ComboBox1Select(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  // Read and Write.
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  // Shows what a decoded burst completed.
  void ShowBurstOutcome(const BurstOutcome& outcome);

 private:
  void BuildDesign();
};

extern TForm1* Form1;

// Creates the window and runs the message loop; an error that escapes either
// is shown by the application object. When the loop ends the process ends
// with exit code 0, the port released.
[[noreturn]] int WinMain();
