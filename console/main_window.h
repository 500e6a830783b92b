// The main window: message window, menus, COM choice, designer pages, logo
// pages, settings groups and the download gauge.
#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"

// A form whose published fields point at controls that BuildDesign creates by name and
// BindControls fills in; its handlers are attached in BindHandlers.
class TForm1 : public TForm {
 public:
  // Builds, binds and wires the whole window before it returns.
  explicit TForm1(QWidget* owner);

  // The frame: COM choice, message window, pages, settings groups, the
  // download group, timers and file dialogs.
  TLabel* Label48;
  // BuildDesign fills it with "COM 1" to "COM 9"; it is disabled once a port is chosen.
  TComboBox* ComboBox1;
  // The message window; the logo transfer appends its lines here.
  TMemo* Memo1;
  TPageControl* PageControl2;
  // Captioned Coin, Note and Payout; kPageNames places each designer line on one of these pages by
  // its ticket kind.
  TTabSheet *TabSheet4, *TabSheet5, *TabSheet6;
  TPageControl* PageControl1;
  // Captioned Logo1 to Logo3, each page holding one of Image1 to Image3.
  TTabSheet *TabSheet1, *TabSheet2, *TabSheet3;
  // Stretched at 340 × 300; FormCreate paints "Click here to open file." on each.
  TImage *Image1, *Image2, *Image3;
  TGroupBox* GroupBox1;
  TLabel *Label10, *Label11, *Label12, *Label13;
  // Edit11 to Edit13 hold the coin, note and payout multipliers, at most 4 characters each; Edit14
  // holds one decimal digit and is watched by Edit14Change.
  TEdit *Edit11, *Edit12, *Edit13, *Edit14;
  TButton* Button1;
  TGroupBox* GroupBox2;
  TLabel *Label6, *Label7;
  // The Record Search beginning and ending dates, both set to today at creation.
  TDateTimePicker *DateTimePicker1, *DateTimePicker2;
  TButton* Button4;
  TGroupBox* GroupBox3;
  // All four start checked by design.
  TCheckBox *CheckBox5, *CheckBox1, *CheckBox3, *CheckBox2;
  TButton* Button2;
  // The "Symbol" box: checked by design but disabled at creation.
  TCheckBox* CheckBox4;
  // Both have the same position and size, and each holds a symbol picker and its glyphs; both
  // start hidden.
  TGroupBox *GroupBox4, *GroupBox5;
  TGroupBox* GroupBox6;
  // The logo transfer sets it from 1 to 100 as bytes go out and back to 0 on cancel; with 341
  // rows, or 16368 bytes, the last byte gives 16367 × 100 / 16368 + 1 = 100.
  TCGauge* CGauge1;
  // The "Cancel" button.
  TBitBtn* BitBtn2;
  // Created in BuildDesign; the logo transfer disables it when it is cancelled.
  TTimer* Timer2;
  // Starts enabled in BuildDesign, but FormCreate turns it off.
  TTimer* Timer3;
  // The save and open dialogs handle .z40 ticket-format files; the picture dialog offers only .bmp
  // files.
  TSaveDialog* SaveDialog1;
  TOpenDialog* OpenDialog1;
  TOpenPictureDialog* OpenPictureDialog1;

  // The designer pages: per line a text edit, the caption label under it,
  // and the kind, size and height groups.
  TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10;
  TEdit *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit20, *Edit21, *Edit22, *Edit23, *Edit24;
  TEdit *Edit25, *Edit26, *Edit27, *Edit28, *Edit29, *Edit30, *Edit31, *Edit32, *Edit33, *Edit34;
  TLabel *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *Label20, *Label21, *Label22, *Label23;
  TLabel *Label27, *Label28, *Label29, *Label30, *Label31, *Label32, *Label33, *Label34, *Label35, *Label36;
  TLabel *Label37, *Label38, *Label39, *Label40, *Label41, *Label42, *Label43, *Label44, *Label45, *Label46;
  // Each line's kind, size and height groups get 7, 3 and 2 buttons without captions, each set in
  // a single row under the legend's "T 1 2 3 D N S", "Size" and "Height" labels.
  TRadioGroup *RadioGroup20, *RadioGroup22, *RadioGroup23, *RadioGroup24, *RadioGroup25, *RadioGroup26, *RadioGroup27, *RadioGroup28, *RadioGroup29, *RadioGroup30;
  TRadioGroup *RadioGroup1, *RadioGroup2, *RadioGroup3, *RadioGroup4, *RadioGroup5, *RadioGroup6, *RadioGroup7, *RadioGroup8, *RadioGroup9, *RadioGroup10;
  TRadioGroup *RadioGroup11, *RadioGroup12, *RadioGroup13, *RadioGroup14, *RadioGroup15, *RadioGroup16, *RadioGroup17, *RadioGroup18, *RadioGroup19, *RadioGroup21;
  TRadioGroup *RadioGroup51, *RadioGroup52, *RadioGroup53, *RadioGroup54, *RadioGroup55, *RadioGroup56, *RadioGroup57, *RadioGroup58, *RadioGroup59, *RadioGroup60;
  TRadioGroup *RadioGroup31, *RadioGroup32, *RadioGroup33, *RadioGroup34, *RadioGroup35, *RadioGroup36, *RadioGroup37, *RadioGroup38, *RadioGroup39, *RadioGroup40;
  TRadioGroup *RadioGroup41, *RadioGroup42, *RadioGroup43, *RadioGroup44, *RadioGroup45, *RadioGroup46, *RadioGroup47, *RadioGroup48, *RadioGroup49, *RadioGroup50;
  TRadioGroup *RadioGroup81, *RadioGroup82, *RadioGroup83, *RadioGroup84, *RadioGroup85, *RadioGroup86, *RadioGroup87, *RadioGroup88, *RadioGroup89, *RadioGroup90;
  TRadioGroup *RadioGroup61, *RadioGroup62, *RadioGroup63, *RadioGroup64, *RadioGroup65, *RadioGroup66, *RadioGroup67, *RadioGroup68, *RadioGroup69, *RadioGroup70;
  TRadioGroup *RadioGroup71, *RadioGroup72, *RadioGroup73, *RadioGroup74, *RadioGroup75, *RadioGroup76, *RadioGroup77, *RadioGroup78, *RadioGroup79, *RadioGroup80;
  // The legend above the pages.
  TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label8, *Label9, *Label24, *Label25, *Label26, *Label47;
  // The symbol pickers and their glyphs.
  TRadioGroup *RadioGroup91, *RadioGroup92;
  // The glyph images; Image34 and Image35 do not exist.
  TImage *Image4, *Image5, *Image6, *Image7, *Image8, *Image9, *Image10, *Image11, *Image12, *Image13, *Image14, *Image15, *Image16, *Image17, *Image18, *Image19, *Image20, *Image21, *Image22, *Image23;
  TImage *Image24, *Image25, *Image26, *Image27, *Image28, *Image29, *Image30, *Image31, *Image32, *Image33;
  TImage *Image36, *Image37, *Image38, *Image39, *Image40, *Image41, *Image42, *Image43;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void ComboBox1Select(TObject* Sender);
  void N2Click(TObject* Sender);
  // Starts the serial-number tool and then closes this window.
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
  // The four choices of the Date Format submenu.
  void YYMMDD1Click(TObject* Sender);
  void DDMMYY1Click(TObject* Sender);
  void MMDDYY1Click(TObject* Sender);
  void YYDDMM1Click(TObject* Sender);
  // Enable and Disable under the Print Serial Number menu.
  void Enable1Click(TObject* Sender);
  void Disable1Click(TObject* Sender);

  // The settings and record-search groups.
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button4Click(TObject* Sender);

  // The Clear menu.
  void MessageWindow1Click(TObject* Sender);
  // Logo11Click to Logo31Click are Logo 1 to Logo 3 of the Clear menu, not the downloads.
  void Logo11Click(TObject* Sender);
  void Logo21Click(TObject* Sender);
  void Logo31Click(TObject* Sender);
  void CoinTicketFormat1Click(TObject* Sender);
  void NoteTicketFormat1Click(TObject* Sender);
  void PayoutTicketFormat1Click(TObject* Sender);
  void All1Click(TObject* Sender);

  // The designer: one kind handler per line, the decimals check and the
  // "Symbol" box.
  void RadioGroup20Click(TObject* Sender);
  void RadioGroup22Click(TObject* Sender);
  void RadioGroup23Click(TObject* Sender);
  void RadioGroup24Click(TObject* Sender);
  void RadioGroup25Click(TObject* Sender);
  void RadioGroup26Click(TObject* Sender);
  void RadioGroup27Click(TObject* Sender);
  void RadioGroup28Click(TObject* Sender);
  void RadioGroup29Click(TObject* Sender);
  void RadioGroup30Click(TObject* Sender);
  void RadioGroup51Click(TObject* Sender);
  void RadioGroup52Click(TObject* Sender);
  void RadioGroup53Click(TObject* Sender);
  void RadioGroup54Click(TObject* Sender);
  void RadioGroup55Click(TObject* Sender);
  void RadioGroup56Click(TObject* Sender);
  void RadioGroup57Click(TObject* Sender);
  void RadioGroup58Click(TObject* Sender);
  void RadioGroup59Click(TObject* Sender);
  void RadioGroup60Click(TObject* Sender);
  void RadioGroup81Click(TObject* Sender);
  void RadioGroup82Click(TObject* Sender);
  void RadioGroup83Click(TObject* Sender);
  void RadioGroup84Click(TObject* Sender);
  void RadioGroup85Click(TObject* Sender);
  void RadioGroup86Click(TObject* Sender);
  void RadioGroup87Click(TObject* Sender);
  void RadioGroup88Click(TObject* Sender);
  void RadioGroup89Click(TObject* Sender);
  void RadioGroup90Click(TObject* Sender);
  void Edit14Change(TObject* Sender);
  void CheckBox4Click(TObject* Sender);

  // The logo pages' pickers.
  void Image1Click(TObject* Sender);
  void Image2Click(TObject* Sender);
  void Image3Click(TObject* Sender);

  // The ticket-format file.
  void SaveTicketFormat1Click(TObject* Sender);
  void LoadTicketFormat1Click(TObject* Sender);

  // The format and logo downloads, the download-all sequence and "Cancel".
  void SetCoinClick(TObject* Sender);
  void SetNoteClick(TObject* Sender);
  void SetPayoutClick(TObject* Sender);
  // Each sends its slot through DownloadLogo with command byte 0xF4, 0xF8 or 0xFA.
  void SetLogo1Click(TObject* Sender);
  void SetLogo2Click(TObject* Sender);
  void SetLogo3Click(TObject* Sender);
  void ProgameAll1Click(TObject* Sender);
  // Bound to BitBtn2, the "Cancel" button.
  void BitBtn2Click(TObject* Sender);

  // The preview of a designer page.
  void CoinTicket1Click(TObject* Sender);
  void NoteTicket1Click(TObject* Sender);
  void PayoutTicket1Click(TObject* Sender);

 private:
  // Creates the controls, menus, timers and dialogs; it must run before BindControls.
  void BuildDesign();
  // Fills the published fields by designer name.
  void BindControls();
  // Attaches the event handlers; it needs the fields set by the two steps before it.
  void BindHandlers();
};

// The logo transfer and other code reach the window through this pointer.
extern TForm1* Form1;
