// The main window's form design.
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "console/main_window.h"
#include "console/symbol_glyphs.h"
#include "console/ticket_design.h"

namespace {

using K = ControlKind;

// In tab order; later rows lie over earlier ones where they overlap (the
// "Symbol" box and the symbol pickers over the print-status group).
constexpr std::array kControls = {
    ControlSpec{"Label48", K::Label, "", 16, 11, 0, 0, "COM Port : "},
    ControlSpec{"Label25", K::Label, "", 288, 0, 0, 0, "T:text ; D:data "},
    ControlSpec{"Label26", K::Label, "", 288, 16, 0, 0, "N:not used ; S:security"},
    ControlSpec{"Label3", K::Label, "", 457, 0, 0, 0, "Logo"},
    ControlSpec{"Label9", K::Label, "", 440, 16, 0, 0, "T  "},
    ControlSpec{"Label8", K::Label, "", 454, 16, 0, 0, "1  2  3"},
    ControlSpec{"Label24", K::Label, "", 494, 16, 0, 0, "D N"},
    ControlSpec{"Label47", K::Label, "", 518, 16, 0, 0, "S"},
    ControlSpec{"Label1", K::Label, "", 555, 0, 0, 0, "Size"},
    ControlSpec{"Label4", K::Label, "", 549, 16, 0, 0, "1   2   3"},
    ControlSpec{"Label2", K::Label, "", 599, 0, 0, 0, "Height"},
    ControlSpec{"Label5", K::Label, "", 606, 16, 0, 0, "1   2 "},
    ControlSpec{"Memo1", K::Memo, "", 3, 40, 274, 521, ""},
    ControlSpec{"GroupBox1", K::GroupBox, "", 680, 432, 321, 65, "Data Multiplier  &&  Decimal Setting"},
    ControlSpec{"Label10", K::Label, "GroupBox1", 16, 16, 0, 0, "Coin"},
    ControlSpec{"Label11", K::Label, "GroupBox1", 66, 16, 0, 0, "Note"},
    ControlSpec{"Label12", K::Label, "GroupBox1", 113, 16, 0, 0, "Payout"},
    ControlSpec{"Label13", K::Label, "GroupBox1", 169, 17, 0, 0, "Decimal"},
    ControlSpec{"Edit11", K::Edit, "GroupBox1", 16, 32, 35, 23, "1"},
    ControlSpec{"Edit12", K::Edit, "GroupBox1", 64, 32, 35, 23, "1"},
    ControlSpec{"Edit13", K::Edit, "GroupBox1", 112, 32, 35, 23, "1"},
    ControlSpec{"Edit14", K::Edit, "GroupBox1", 184, 32, 17, 23, "0"},
    ControlSpec{"Button1", K::Button, "GroupBox1", 240, 23, 65, 25, "Save"},
    ControlSpec{"GroupBox2", K::GroupBox, "", 680, 352, 321, 73, "Record Search"},
    ControlSpec{"Label6", K::Label, "GroupBox2", 9, 17, 0, 0, "Beginning Date"},
    ControlSpec{"Label7", K::Label, "GroupBox2", 113, 17, 0, 0, "Ending Date"},
    ControlSpec{"DateTimePicker1", K::DateTimePicker, "GroupBox2", 8, 38, 97, 23, ""},
    ControlSpec{"DateTimePicker2", K::DateTimePicker, "GroupBox2", 112, 38, 97, 23, ""},
    ControlSpec{"Button4", K::Button, "GroupBox2", 218, 26, 95, 24, "Search && Print"},
    ControlSpec{"GroupBox3", K::GroupBox, "", 280, 352, 393, 209, "Print Status Setting"},
    ControlSpec{"CheckBox5", K::CheckBox, "GroupBox3", 8, 32, 137, 17, "Print Record Search"},
    ControlSpec{"CheckBox1", K::CheckBox, "GroupBox3", 8, 56, 121, 17, "Coin Ticket"},
    ControlSpec{"CheckBox3", K::CheckBox, "GroupBox3", 8, 80, 105, 17, "Payout Ticket"},
    ControlSpec{"CheckBox2", K::CheckBox, "GroupBox3", 8, 104, 89, 17, "Note Ticket"},
    ControlSpec{"Button2", K::Button, "GroupBox3", 25, 146, 64, 31, "Save"},
    ControlSpec{"PageControl1", K::PageControl, "", 648, 14, 350, 330, ""},
    ControlSpec{"TabSheet1", K::TabSheet, "PageControl1", 0, 0, 0, 0, "Logo1"},
    ControlSpec{"Image1", K::Image, "TabSheet1", 0, 0, 340, 300, ""},
    ControlSpec{"TabSheet2", K::TabSheet, "PageControl1", 0, 0, 0, 0, "Logo2"},
    ControlSpec{"Image2", K::Image, "TabSheet2", 0, 0, 340, 300, ""},
    ControlSpec{"TabSheet3", K::TabSheet, "PageControl1", 0, 0, 0, 0, "Logo3"},
    ControlSpec{"Image3", K::Image, "TabSheet3", 0, 0, 340, 300, ""},
    ControlSpec{"PageControl2", K::PageControl, "", 277, 34, 364, 311, ""},
    ControlSpec{"TabSheet4", K::TabSheet, "PageControl2", 0, 0, 0, 0, "Coin"},
    ControlSpec{"TabSheet5", K::TabSheet, "PageControl2", 0, 0, 0, 0, "Note"},
    ControlSpec{"TabSheet6", K::TabSheet, "PageControl2", 0, 0, 0, 0, "Payout"},
    ControlSpec{"GroupBox4", K::GroupBox, "", 384, 424, 281, 129, ""},
    ControlSpec{"RadioGroup91", K::RadioGroup, "GroupBox4", 14, 40, 259, 49, ""},
    ControlSpec{"GroupBox5", K::GroupBox, "", 384, 424, 281, 129, ""},
    ControlSpec{"RadioGroup92", K::RadioGroup, "GroupBox5", 14, 40, 259, 49, ""},
    ControlSpec{"ComboBox1", K::ComboBox, "", 89, 8, 81, 23, ""},
    ControlSpec{"GroupBox6", K::GroupBox, "", 680, 504, 321, 57, "Download"},
    ControlSpec{"CGauge1", K::Gauge, "GroupBox6", 16, 25, 209, 17, ""},
    ControlSpec{"BitBtn2", K::BitBtn, "GroupBox6", 243, 18, 62, 25, "Cancel"},
    ControlSpec{"CheckBox4", K::CheckBox, "", 384, 408, 65, 17, "Symbol"},
};

// Each entry is a designer name, a caption and its parent's name, and an empty parent marks a
// top-level menu; each parent comes before its children. Each entry without children, except "-",
// gets a handler from kMenuHandlers.
constexpr std::array kMenu = {
    MenuSpec{"Print", "Test_Print", ""},
    MenuSpec{"PrintCoin", "Coin  Ticket", "Print"},
    MenuSpec{"PrintNote", "Note  Ticket", "Print"},
    MenuSpec{"PrintPayout", "Payout  Ticket", "Print"},
    MenuSpec{"PrintDaily", "Daily  Report", "Print"},
    MenuSpec{"Read", "Read", ""},
    MenuSpec{"ReadFirmwareVersion", "Firmware  Version", "Read"},
    MenuSpec{"ReadDateTime", "Date  &&  Time", "Read"},
    MenuSpec{"ReadTicketPoint", "Data Mutiplier && Floating-point", "Read"},
    MenuSpec{"ReadPrintTicket", "Print  status", "Read"},
    MenuSpec{"SummaryReport1", "Summary Report", "Read"},
    MenuSpec{"Transfer", "Download", ""},
    MenuSpec{"ProgameAll1", "All  Formats", "Transfer"},
    MenuSpec{"SetCoin", "Coin  Ticket  Format", "Transfer"},
    MenuSpec{"SetNote", "Note  Ticket  Format", "Transfer"},
    MenuSpec{"SetPayout", "Payout  Ticket  Format", "Transfer"},
    MenuSpec{"SetLogo1", "Logo  1", "Transfer"},
    MenuSpec{"SetLogo2", "Logo  2", "Transfer"},
    MenuSpec{"SetLogo3", "Logo  3", "Transfer"},
    MenuSpec{"SetDateTime", "Date  &&  Time", "Transfer"},
    MenuSpec{"SetDayFormat", "Date  Format", "Transfer"},
    MenuSpec{"YYMMDD1", "YY/MM/DD", "SetDayFormat"},
    MenuSpec{"DDMMYY1", "DD/MM/YY", "SetDayFormat"},
    MenuSpec{"MMDDYY1", "MM/DD/YY", "SetDayFormat"},
    MenuSpec{"YYDDMM1", "YY/DD/MM", "SetDayFormat"},
    MenuSpec{"PrinteSerialNumber1", "Print Serial  Number", "Transfer"},
    MenuSpec{"Enable1", "&Enable", "PrinteSerialNumber1"},
    MenuSpec{"Disable1", "&Disable", "PrinteSerialNumber1"},
    MenuSpec{"Clear1", "Clear", ""},
    MenuSpec{"MessageWindow1", "Message  Window", "Clear1"},
    MenuSpec{"Logo11", "Logo  1", "Clear1"},
    MenuSpec{"Logo21", "Logo  2", "Clear1"},
    MenuSpec{"Logo31", "Logo  3", "Clear1"},
    MenuSpec{"CoinTicketFormat1", "Coin  Ticket  Format", "Clear1"},
    MenuSpec{"NoteTicketFormat1", "Note  Ticket  Format", "Clear1"},
    MenuSpec{"PayoutTicketFormat1", "Payout  Ticket  Format", "Clear1"},
    MenuSpec{"All1", "All", "Clear1"},
    MenuSpec{"Preview1", "Preview", ""},
    MenuSpec{"CoinTicket1", "Coin  Ticket", "Preview1"},
    MenuSpec{"NoteTicket1", "Note  Ticket", "Preview1"},
    MenuSpec{"PayoutTicket1", "Payout  Ticket", "Preview1"},
    MenuSpec{"Others1", "Other_Functions", ""},
    MenuSpec{"CutterTest1", "Cutter  Test", "Others1"},
    MenuSpec{"FullCut2", "Full  Cut", "CutterTest1"},
    MenuSpec{"PartCut2", "Part  Cut", "CutterTest1"},
    MenuSpec{"EraseSummary", "Erase  Record ", "Others1"},
    MenuSpec{"SaveTicketFormat1", "Save  Ticket  Format  As..", "Others1"},
    MenuSpec{"LoadTicketFormat1", "Load  Ticket  Format", "Others1"},
    MenuSpec{"DailyHistoryReport1", "Print  History  Report", "Others1"},
    MenuSpec{"ReadWriteSerialnumber1", "Read/Write Serial number", "Others1"},
    MenuSpec{"N1", "-", "Others1"},
    MenuSpec{"N2", "About", "Others1"},
};

// Indexed by the int value of a line's TicketKind, so Coin, Note and Payout must be 0, 1 and 2 for
// each line to land on the page of the same caption.
const char* const kPageNames[] = {"TabSheet4", "TabSheet5", "TabSheet6"};

// Each page has ten rows 28 pixels apart: the text edit over its caption
// label, then the kind, size and height groups, which start 5 pixels above
// their row. A few widths and places differ by a pixel or two, as designed.
std::vector<ControlSpec> DesignerLineControls() {
  std::vector<ControlSpec> controls;
  for (const DesignerLineSpec& line : kDesignerLines) {
    const char* page = kPageNames[static_cast<int>(line.page)];
    // Row 1 starts at y 0, and row 10 at 28 × 9 = 252.
    const int top = 28 * (line.row - 1);
    // Coin captions sit 3 pixels below the row's top and Note and Payout captions 4, either way
    // inside the 23-pixel-high edit.
    const int captionDrop = line.page == TicketKind::Coin ? 3 : 4;
    // Rows 9 and 10 have 141-pixel edits; the other rows have 142.
    const int textWidth = line.row >= 9 ? 141 : 142;
    // Only Payout rows 9 and 10 put the size group at x 262; all other rows put it at 260.
    const int sizeLeft = line.page == TicketKind::Payout && line.row >= 9 ? 262 : 260;
    // Rows 5 to 9 get 40-pixel height groups; rows 1 to 4 and row 10 get 41.
    const int heightWidth = line.row >= 5 && line.row <= 9 ? 40 : 41;
    controls.push_back({line.captionName, K::Label, page, 5, top + captionDrop, 0, 0, ""});
    controls.push_back({line.textName, K::Edit, page, 5, top, textWidth, 23, ""});
    // The groups start 5 pixels above the row, so on row 1 their top is -5, and their 29-pixel
    // height ends 24 pixels below the row's top. For example, Payout row 10 gives an edit at 5,252
    // that is 141 wide, a caption at 5,256, and kind, size and height groups at 150, 262 and 315,
    // all at 247, with the height group 41 wide.
    controls.push_back({line.kindName, K::RadioGroup, page, 150, top - 5, 107, 29, ""});
    controls.push_back({line.sizeName, K::RadioGroup, page, sizeLeft, top - 5, 53, 29, ""});
    controls.push_back({line.heightName, K::RadioGroup, page, 315, top - 5, heightWidth, 29, ""});
  }
  return controls;
}

// Picker item i stands in column i / 2, in the upper row when i is even; its
// glyph stands above the picker for the upper row and below it for the lower.
template <std::size_t N>
void AddGlyphImages(std::vector<ControlSpec>& controls, const std::array<PickerItem, N>& items, const char* groupBox,
                    const std::array<int, N / 2>& columnLefts) {
  // With N items there are N / 2 columns, so N must be even: for an odd N the last item's column i
  // / 2 would lie past columnLefts. For example, item 3 goes to column 1 at top 96, in the lower
  // row.
  for (std::size_t i = 0; i < N; ++i) {
    // Percent and At glyphs are 12 pixels wide and all others 8; every glyph is 13 high.
    const bool wide = items[i].glyph == Symbol::Percent || items[i].glyph == Symbol::At;
    // The picker spans 40 to 89 in its group, so upper glyphs at 24 to 37 clear it above and lower
    // glyphs from 96 clear it below.
    const int top = i % 2 == 0 ? 24 : 96;
    controls.push_back({items[i].imageName, K::Image, groupBox, columnLefts[i / 2], top, wide ? 12 : 8, 13, ""});
  }
}

std::vector<ControlSpec> GlyphImageControls() {
  std::vector<ControlSpec> controls;
  // A braced list shorter than N / 2 is padded with zeros, so each list must name every column;
  // the extended columns are 24 pixels apart and the standard ones 26 to 28.
  AddGlyphImages(controls, kExtendedPickerItems, "GroupBox4", {24, 48, 72, 96, 120, 144, 168, 192, 216, 240});
  AddGlyphImages(controls, kStandardPickerItems, "GroupBox5", {24, 52, 78, 106, 132, 160, 187, 214, 241});
  return controls;
}

// A radio group whose items show only their buttons, the first selected.
void SetUncaptionedItems(TRadioGroup& group, int count, int columns) {
  // count empty strings give items without captions; item 0 starts selected, so each group has a
  // choice from the start.
  group.SetItems(std::vector<AnsiString>(static_cast<std::size_t>(count)));
  group.SetColumns(columns);
  group.SetItemIndex(0);
}

}  // namespace

// The menu and the three control lists are built before any Find below, because Find needs the
// named control to exist.
void TForm1::BuildDesign() {
  setObjectName("Form1");
  SetCaption("Orvik Printer Tool (V2.0.7)");
  setFont(DesignFont("Times New Roman", 13, true));
  BuildMainMenu(*this, kMenu);
  BuildControls(*this, kControls);
  BuildControls(*this, DesignerLineControls());
  BuildControls(*this, GlyphImageControls());
  SetDesignBounds(316, 103, 1068, 626);

  Find(ComboBox1, "ComboBox1");
  // Item index i reads "COM i+1", so index 0 is "COM 1"; "Select" shows until a port is chosen.
  for (int port = 1; port <= 9; ++port) ComboBox1->addItem(QString("COM %1").arg(port));
  ComboBox1->SetText("Select");

  Find(Memo1, "Memo1");
  Memo1->setFont(DesignFont("Arial", 12, true));

  // CheckBox4 is checked here as well, although FormCreate later disables it.
  for (const char* name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"}) {
    TCheckBox* box = nullptr;
    Find(box, name);
    box->setChecked(true);
  }
  // The three multipliers take at most 4 characters each and the decimals box takes 1.
  for (const char* name : {"Edit11", "Edit12", "Edit13"}) {
    TEdit* edit = nullptr;
    Find(edit, name);
    edit->SetMaxLength(4);
  }
  TEdit* decimals = nullptr;
  Find(decimals, "Edit14");
  decimals->SetMaxLength(1);

  for (const char* name : {"Image1", "Image2", "Image3"}) {
    TImage* image = nullptr;
    Find(image, name);
    // Stretching scales a loaded bitmap to fill the 340 × 300 image.
    image->SetStretch(true);
  }

  for (const DesignerLineSpec& line : kDesignerLines) {
    TEdit* text = nullptr;
    Find(text, line.textName);
    // Each line's text is capped at kLineTextLength characters.
    text->SetMaxLength(kLineTextLength);
    // The 7 kind buttons line up under the legend's T, 1 2 3, D N and S, that is text, logo 1 to
    // 3, data, not used and security as Label25 and Label26 spell out. The 3 size and 2 height
    // buttons sit under their "1 2 3" and "1 2" labels. Each group gets as many columns as items,
    // so its buttons form one row.
    for (const auto& [name, items] : {std::pair{line.kindName, 7}, {line.sizeName, 3}, {line.heightName, 2}}) {
      TRadioGroup* group = nullptr;
      Find(group, name);
      SetUncaptionedItems(*group, items, items);
    }
  }
  // The "Logo" heading and its "1  2  3" labels are drawn in white.
  for (const char* name : {"Label3", "Label8"}) {
    TLabel* label = nullptr;
    Find(label, name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
  }
  TRadioGroup* extendedPicker = nullptr;
  Find(extendedPicker, "RadioGroup91");
  // The extended picker uses 10 columns and the standard picker 9, the same counts as the column
  // lists that AddGlyphImages uses to place their glyphs.
  SetUncaptionedItems(*extendedPicker, static_cast<int>(kExtendedPickerItems.size()), 10);
  TRadioGroup* standardPicker = nullptr;
  Find(standardPicker, "RadioGroup92");
  SetUncaptionedItems(*standardPicker, static_cast<int>(kStandardPickerItems.size()), 9);
  for (const auto& items : {std::span<const PickerItem>(kExtendedPickerItems), std::span<const PickerItem>(kStandardPickerItems)}) {
    for (const PickerItem& item : items) {
      TImage* image = nullptr;
      Find(image, item.imageName);
      // Each picker item's image shows its symbol's bitmap.
      image->Picture().Bitmap() = SymbolGlyph(item.glyph);
    }
  }

  Timer2 = new TTimer(this);
  Timer2->setObjectName("Timer2");
  Timer3 = new TTimer(this);
  Timer3->setObjectName("Timer3");
  // Timer3 starts enabled here, though FormCreate later turns it off.
  Timer3->SetEnabled(true);

  SaveDialog1 = new TSaveDialog(this);
  // The save dialog adds .z40 when no extension is typed.
  SaveDialog1->DefaultExt = "z40";
  SaveDialog1->Filter = "Zr-40KT Files(*.z40)|*.z40";
  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->Filter = "ZR-40KT Files(*.z40)|*.z40";
  OpenPictureDialog1 = new TOpenPictureDialog(this);
  // The picture dialog offers only .bmp files, the bitmap format that the logo download reads.
  OpenPictureDialog1->Filter = "Bitmaps(*.bmp)|*.bmp";
}
