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
  TLabel* Label10;
  TLabel* Label11;
  TLabel* Label12;
  TLabel* Label13;
  TEdit* Edit11;
  TEdit* Edit12;
  TEdit* Edit13;
  TEdit* Edit14;
  TButton* Button1;
  TGroupBox* GroupBox2;
  TLabel* Label6;
  TLabel* Label7;
  TDateTimePicker* DateTimePicker1;
  TDateTimePicker* DateTimePicker2;
  TButton* Button4;
  TGroupBox* GroupBox3;
  TCheckBox* CheckBox5;
  TCheckBox* CheckBox1;
  TCheckBox* CheckBox3;
  TCheckBox* CheckBox2;
  TButton* Button2;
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

  // Printer commands from the menus.
  void PrintCoinClick(TObject* Sender);
  void PrintNoteClick(TObject* Sender);
  void PrintPayoutClick(TObject* Sender);
  void PrintDailyClick(TObject* Sender);
  void ReadFirmwareVersionClick(TObject* Sender);
  void ReadDateTimeClick(TObject* Sender);
  void ReadTicketPointClick(TObject* Sender);
  void ReadPrintTicketClick(TObject* Sender);
  void SummaryReport1Click(TObject* Sender);
  void EraseSummaryClick(TObject* Sender);
  void DailyHistoryReport1Click(TObject* Sender);
  void FullCut2Click(TObject* Sender);
  void PartCut2Click(TObject* Sender);
  void SetDateTimeClick(TObject* Sender);
  void YYMMDD1Click(TObject* Sender);
  void DDMMYY1Click(TObject* Sender);
  void MMDDYY1Click(TObject* Sender);
  void YYDDMM1Click(TObject* Sender);
  void Enable1Click(TObject* Sender);
  void Disable1Click(TObject* Sender);

  // The settings and record-search groups.
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button4Click(TObject* Sender);

 private:
  void BuildDesign();
  void BindControls();
  void BindHandlers();
};

extern TForm1* Form1;
