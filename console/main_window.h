// The main window: message window, menus, COM choice, designer pages, logo
// pages, settings groups and the download gauge.
#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(QWidget* owner);

  TLabel* Label48;
  TComboBox* ComboBox1;
  TMemo* Memo1;
  TPageControl* PageControl2;
  TTabSheet* TabSheet4;
  TTabSheet* TabSheet5;
  TTabSheet* TabSheet6;
  TPageControl* PageControl1;
  TTabSheet* TabSheet1;
  TTabSheet* TabSheet2;
  TTabSheet* TabSheet3;
  TImage* Image1;
  TImage* Image2;
  TImage* Image3;
  TGroupBox* GroupBox1;
  TGroupBox* GroupBox2;
  TGroupBox* GroupBox3;
  TCheckBox* CheckBox4;
  TGroupBox* GroupBox4;
  TGroupBox* GroupBox5;
  TGroupBox* GroupBox6;
  TCGauge* CGauge1;
  TBitBtn* BitBtn2;
  TTimer* Timer2;
  TTimer* Timer3;
  TSaveDialog* SaveDialog1;
  TOpenDialog* OpenDialog1;
  TOpenPictureDialog* OpenPictureDialog1;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void ComboBox1Select(TObject* Sender);
  void N2Click(TObject* Sender);
  void ReadWriteSerialnumber1Click(TObject* Sender);

 private:
  void BuildDesign();
  void BindControls();
  void BindHandlers();
};

extern TForm1* Form1;
