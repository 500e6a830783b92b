// The ticket-format designer: its line table, the kind effects of the thirty
// kind handlers, the symbol pickers, the "Symbol" box and the decimals check.
#include "console/ticket_design.h"

#include "console/main_window.h"
#include "link/protocol_state.h"
#include "platform/vcl/dialogs.h"

// Stringizes each control name for the name fields and takes member pointers for the controls. It
// pastes Click onto the kind group's name to get its handler, for example RadioGroup20 becomes
// &TForm1::RadioGroup20Click, so renaming a kind group also means renaming its handler.
#define DESIGNER_LINE(page, row, edit, kind, size, height, caption)                                         \
  DesignerLineSpec {                                                                                        \
    TicketKind::page, row, #edit, #kind, #size, #height, #caption, &TForm1::edit, &TForm1::kind,             \
        &TForm1::size, &TForm1::height, &TForm1::caption, &TForm1::kind##Click                              \
  }

// The order is coin rows 1 to 10, then note, then payout. FormatFileLines walks this table in
// order to lay out the saved file, so reordering entries shifts the positions of saved values. The
// control numbers do not follow the rows: coin row 1 uses kind RadioGroup20, and RadioGroup21 is
// coin row 10's height.
const std::array<DesignerLineSpec, 30> kDesignerLines = {
    DESIGNER_LINE(Coin, 1, Edit1, RadioGroup20, RadioGroup1, RadioGroup11, Label14),
    DESIGNER_LINE(Coin, 2, Edit2, RadioGroup22, RadioGroup2, RadioGroup12, Label15),
    DESIGNER_LINE(Coin, 3, Edit3, RadioGroup23, RadioGroup3, RadioGroup13, Label16),
    DESIGNER_LINE(Coin, 4, Edit4, RadioGroup24, RadioGroup4, RadioGroup14, Label17),
    DESIGNER_LINE(Coin, 5, Edit5, RadioGroup25, RadioGroup5, RadioGroup15, Label18),
    DESIGNER_LINE(Coin, 6, Edit6, RadioGroup26, RadioGroup6, RadioGroup16, Label19),
    DESIGNER_LINE(Coin, 7, Edit7, RadioGroup27, RadioGroup7, RadioGroup17, Label20),
    DESIGNER_LINE(Coin, 8, Edit8, RadioGroup28, RadioGroup8, RadioGroup18, Label21),
    DESIGNER_LINE(Coin, 9, Edit9, RadioGroup29, RadioGroup9, RadioGroup19, Label22),
    DESIGNER_LINE(Coin, 10, Edit10, RadioGroup30, RadioGroup10, RadioGroup21, Label23),
    DESIGNER_LINE(Note, 1, Edit15, RadioGroup51, RadioGroup31, RadioGroup41, Label27),
    DESIGNER_LINE(Note, 2, Edit16, RadioGroup52, RadioGroup32, RadioGroup42, Label28),
    DESIGNER_LINE(Note, 3, Edit17, RadioGroup53, RadioGroup33, RadioGroup43, Label29),
    DESIGNER_LINE(Note, 4, Edit18, RadioGroup54, RadioGroup34, RadioGroup44, Label30),
    DESIGNER_LINE(Note, 5, Edit19, RadioGroup55, RadioGroup35, RadioGroup45, Label31),
    DESIGNER_LINE(Note, 6, Edit20, RadioGroup56, RadioGroup36, RadioGroup46, Label32),
    DESIGNER_LINE(Note, 7, Edit21, RadioGroup57, RadioGroup37, RadioGroup47, Label33),
    DESIGNER_LINE(Note, 8, Edit22, RadioGroup58, RadioGroup38, RadioGroup48, Label34),
    DESIGNER_LINE(Note, 9, Edit23, RadioGroup59, RadioGroup39, RadioGroup49, Label35),
    DESIGNER_LINE(Note, 10, Edit24, RadioGroup60, RadioGroup40, RadioGroup50, Label36),
    DESIGNER_LINE(Payout, 1, Edit25, RadioGroup81, RadioGroup61, RadioGroup71, Label37),
    DESIGNER_LINE(Payout, 2, Edit26, RadioGroup82, RadioGroup62, RadioGroup72, Label38),
    DESIGNER_LINE(Payout, 3, Edit27, RadioGroup83, RadioGroup63, RadioGroup73, Label39),
    DESIGNER_LINE(Payout, 4, Edit28, RadioGroup84, RadioGroup64, RadioGroup74, Label40),
    DESIGNER_LINE(Payout, 5, Edit29, RadioGroup85, RadioGroup65, RadioGroup75, Label41),
    DESIGNER_LINE(Payout, 6, Edit30, RadioGroup86, RadioGroup66, RadioGroup76, Label42),
    DESIGNER_LINE(Payout, 7, Edit31, RadioGroup87, RadioGroup67, RadioGroup77, Label43),
    DESIGNER_LINE(Payout, 8, Edit32, RadioGroup88, RadioGroup68, RadioGroup78, Label44),
    DESIGNER_LINE(Payout, 9, Edit33, RadioGroup89, RadioGroup69, RadioGroup79, Label45),
    DESIGNER_LINE(Payout, 10, Edit34, RadioGroup90, RadioGroup70, RadioGroup80, Label46),
};

#undef DESIGNER_LINE

// Item n of the picker sends items[n].code. For example, item 4 is Percent and sends 0x25. Only
// this picker offers Pound (0x83) and Euro (0xE0).
const std::array<PickerItem, 20> kExtendedPickerItems = {{
    {Symbol::Asterisk, 0x2A, "Image4"},    {Symbol::Slash, 0x2F, "Image23"},
    {Symbol::Dollar, 0x24, "Image5"},      {Symbol::Equals, 0x3D, "Image22"},
    {Symbol::Percent, 0x25, "Image6"},     {Symbol::DoubleQuote, 0x22, "Image21"},
    {Symbol::Number, 0x23, "Image7"},      {Symbol::Semicolon, 0x3B, "Image20"},
    {Symbol::At, 0x40, "Image8"},          {Symbol::Question, 0x3F, "Image19"},
    {Symbol::Exclamation, 0x21, "Image9"}, {Symbol::GreaterThan, 0x3E, "Image18"},
    {Symbol::Tilde, 0x7E, "Image10"},      {Symbol::LessThan, 0x3C, "Image17"},
    {Symbol::Circumflex, 0x5E, "Image11"}, {Symbol::Colon, 0x3A, "Image16"},
    {Symbol::Minus, 0x2D, "Image12"},      {Symbol::Pound, 0x83, "Image15"},
    {Symbol::Plus, 0x2B, "Image13"},       {Symbol::Euro, 0xE0, "Image14"},
}};

// Same first seventeen items as the extended picker, without Pound and Euro. Because of that, item
// 17 is Plus (0x2B) here but Pound (0x83) in the extended picker, so the picker flag must match
// the live picker.
const std::array<PickerItem, 18> kStandardPickerItems = {{
    {Symbol::Asterisk, 0x2A, "Image24"},    {Symbol::Slash, 0x2F, "Image43"},
    {Symbol::Dollar, 0x24, "Image25"},      {Symbol::Equals, 0x3D, "Image42"},
    {Symbol::Percent, 0x25, "Image26"},     {Symbol::DoubleQuote, 0x22, "Image41"},
    {Symbol::Number, 0x23, "Image27"},      {Symbol::Semicolon, 0x3B, "Image40"},
    {Symbol::At, 0x40, "Image28"},          {Symbol::Question, 0x3F, "Image39"},
    {Symbol::Exclamation, 0x21, "Image29"}, {Symbol::GreaterThan, 0x3E, "Image38"},
    {Symbol::Tilde, 0x7E, "Image30"},       {Symbol::LessThan, 0x3C, "Image37"},
    {Symbol::Circumflex, 0x5E, "Image31"},  {Symbol::Colon, 0x3A, "Image36"},
    {Symbol::Minus, 0x2D, "Image32"},       {Symbol::Plus, 0x2B, "Image33"},
}};

// The generic lambda serves both array sizes. An index outside the chosen picker, such as -1 for
// no selection or 18 on the 18-item picker, gives 0x00.
std::uint8_t SymbolCodeOf(bool extendedPicker, int item) {
  const auto code = [item](const auto& items) -> std::uint8_t {
    return item >= 0 && item < static_cast<int>(items.size()) ? items[item].code : 0x00;
  };
  return extendedPicker ? code(kExtendedPickerItems) : code(kStandardPickerItems);
}

// Reads through the global Form1, so it is only usable once the main window exists. Each page has
// rows 1 to 10 in the table, so every slot of the result is filled.
std::array<DesignerLine, 10> DesignerPage(TicketKind kind) {
  std::array<DesignerLine, 10> page{};
  for (const DesignerLineSpec& line : kDesignerLines) {
    if (line.page != kind) continue;
    // row - 1 maps the 1-based row onto the array index; a row outside 1 to 10 would index out of
    // bounds.
    page[line.row - 1] = {Form1->*line.text, Form1->*line.kind, Form1->*line.size, Form1->*line.height,
                          Form1->*line.caption};
  }
  return page;
}

namespace {

// What a line's kind does to its controls. A caption of nullptr leaves the
// label as it is: on a text line the edit covers it.
struct KindEffect {
  // Whether the line's text edit is visible.
  bool textShown;
  // Whether the size group accepts input.
  bool sizeEnabled;
  // Whether the height group accepts input.
  bool heightEnabled;
  const char* caption;
};

// Indexed by the kind group's ItemIndex. Item 0 keeps the edit and both groups, items 1 to 3 are
// the logo slots, 4 prints data, 5 disables everything, and 6 is security. For example, item 2
// hides the edit, disables size, keeps height, and sets the caption to "Print Logo2".
constexpr std::array<KindEffect, 7> kKindEffects = {{
    {true, true, true, nullptr},
    {false, false, true, "Print Logo1"},
    {false, false, true, "Print Logo2"},
    {false, false, true, "Print Logo3"},
    {false, true, true, "Print Data"},
    {false, false, false, "Not used"},
    {false, true, true, "Security"},
}};

// Sets the line's controls for the kind its group holds; with no kind
// selected nothing changes.
void ApplyKindEffects(TicketKind page, int row) {
  // Builds all ten lines of the page and keeps only the clicked one; row is 1 to 10 as passed by
  // the handlers below.
  const DesignerLine line = DesignerPage(page)[row - 1];
  const int item = line.kind->ItemIndex();
  // ItemIndex -1 means nothing is selected. Indexes past the seven effects are ignored in the same
  // way.
  if (item < 0 || item >= static_cast<int>(kKindEffects.size())) return;
  const KindEffect& effect = kKindEffects[item];
  line.text->setVisible(effect.textShown);
  line.size->setEnabled(effect.sizeEnabled);
  line.height->setEnabled(effect.heightEnabled);
  // Switching back to item 0 leaves the previous caption, such as "Print Data", on the label
  // hidden under the edit.
  if (effect.caption != nullptr) line.caption->SetCaption(effect.caption);
}

}  // namespace

// The page and row in each handler must match the row that kDesignerLines gives the same kind
// group. Loading a format sets each kind group last, after the line's other groups are restored.
void TForm1::RadioGroup20Click(TObject*) { ApplyKindEffects(TicketKind::Coin, 1); }
void TForm1::RadioGroup22Click(TObject*) { ApplyKindEffects(TicketKind::Coin, 2); }
void TForm1::RadioGroup23Click(TObject*) { ApplyKindEffects(TicketKind::Coin, 3); }
void TForm1::RadioGroup24Click(TObject*) { ApplyKindEffects(TicketKind::Coin, 4); }
void TForm1::RadioGroup25Click(TObject*) { ApplyKindEffects(TicketKind::Coin, 5); }
void TForm1::RadioGroup26Click(TObject*) { ApplyKindEffects(TicketKind::Coin, 6); }
void TForm1::RadioGroup27Click(TObject*) { ApplyKindEffects(TicketKind::Coin, 7); }
void TForm1::RadioGroup28Click(TObject*) { ApplyKindEffects(TicketKind::Coin, 8); }
void TForm1::RadioGroup29Click(TObject*) { ApplyKindEffects(TicketKind::Coin, 9); }
void TForm1::RadioGroup30Click(TObject*) { ApplyKindEffects(TicketKind::Coin, 10); }
void TForm1::RadioGroup51Click(TObject*) { ApplyKindEffects(TicketKind::Note, 1); }
void TForm1::RadioGroup52Click(TObject*) { ApplyKindEffects(TicketKind::Note, 2); }
void TForm1::RadioGroup53Click(TObject*) { ApplyKindEffects(TicketKind::Note, 3); }
void TForm1::RadioGroup54Click(TObject*) { ApplyKindEffects(TicketKind::Note, 4); }
void TForm1::RadioGroup55Click(TObject*) { ApplyKindEffects(TicketKind::Note, 5); }
void TForm1::RadioGroup56Click(TObject*) { ApplyKindEffects(TicketKind::Note, 6); }
void TForm1::RadioGroup57Click(TObject*) { ApplyKindEffects(TicketKind::Note, 7); }
void TForm1::RadioGroup58Click(TObject*) { ApplyKindEffects(TicketKind::Note, 8); }
void TForm1::RadioGroup59Click(TObject*) { ApplyKindEffects(TicketKind::Note, 9); }
void TForm1::RadioGroup60Click(TObject*) { ApplyKindEffects(TicketKind::Note, 10); }
void TForm1::RadioGroup81Click(TObject*) { ApplyKindEffects(TicketKind::Payout, 1); }
void TForm1::RadioGroup82Click(TObject*) { ApplyKindEffects(TicketKind::Payout, 2); }
void TForm1::RadioGroup83Click(TObject*) { ApplyKindEffects(TicketKind::Payout, 3); }
void TForm1::RadioGroup84Click(TObject*) { ApplyKindEffects(TicketKind::Payout, 4); }
void TForm1::RadioGroup85Click(TObject*) { ApplyKindEffects(TicketKind::Payout, 5); }
void TForm1::RadioGroup86Click(TObject*) { ApplyKindEffects(TicketKind::Payout, 6); }
void TForm1::RadioGroup87Click(TObject*) { ApplyKindEffects(TicketKind::Payout, 7); }
void TForm1::RadioGroup88Click(TObject*) { ApplyKindEffects(TicketKind::Payout, 8); }
void TForm1::RadioGroup89Click(TObject*) { ApplyKindEffects(TicketKind::Payout, 9); }
void TForm1::RadioGroup90Click(TObject*) { ApplyKindEffects(TicketKind::Payout, 10); }

// The decimal places: a whole number 0 to 3. The text is never corrected; a
// text that is no number raises the conversion error.
void TForm1::Edit14Change(TObject*) {
  // An empty text returns early, so clearing the field before typing a new value raises no
  // conversion error.
  const AnsiString text = Edit14->Text();
  if (text.empty()) return;
  const int decimals = StrToInt(text);
  // Only warns. A value such as 5 stays in the edit, and Button1Click would still send it.
  if (decimals > 3 || decimals < 0) ShowMessage("The floating-point too large (0~3).");
}

// Once the 20-symbol picker was shown in this run, "Symbol" acts on it.
void TForm1::CheckBox4Click(TObject*) {
  // Only the chosen picker is enabled or disabled; the other keeps whatever state it had.
  TRadioGroup* picker = ExtendedPickerShown == 1 ? RadioGroup91 : RadioGroup92;
  picker->setEnabled(CheckBox4->Checked());
}
