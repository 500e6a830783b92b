// The controls of the main window that the printer link writes to. The
// window hands them over once, when it is created, so that the link never
// depends on the window's own code.
#pragma once

class TMemo;
class TTimer;
class TGroupBox;
class TCheckBox;
class TCGauge;

struct MainWindowControls {
  TMemo* Memo1 = nullptr;
  TTimer* Timer2 = nullptr;
  TTimer* Timer3 = nullptr;
  TGroupBox* GroupBox4 = nullptr;
  TGroupBox* GroupBox5 = nullptr;
  TCheckBox* CheckBox4 = nullptr;
  TCGauge* CGauge1 = nullptr;
};

extern MainWindowControls Window;
