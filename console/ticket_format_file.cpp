// Other_Functions > "Save  Ticket  Format  As.." and "Load  Ticket  Format".
#include "console/ticket_format_file.h"

#include <cstdint>
#include <optional>
#include <tuple>

#include "console/logo.h"
#include "console/main_window.h"
#include "console/ticket_design.h"
#include "platform/vcl/dialogs.h"

namespace {

template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

// What the loader says when a file's logo no longer passes the check; the
// pickers word it their own way.
AnsiString LoadRefusalMessage(LogoTest test, int slot) {
  const AnsiString logo = "Logo" + IntToStr(slot);
  switch (test) {
    case LogoTest::Open: return "Can't find logo" + IntToStr(slot) + " .";
    case LogoTest::Signature: return logo + " not BMP format .";
    case LogoTest::Width: return logo + " width not 384 pixel .";
    case LogoTest::Colours: return logo + " not mono color .";
    case LogoTest::Compression: return logo + " have compression .";
    case LogoTest::Size: return logo + " sizes too large over 16K .";
  }
  return "";
}

// An empty line leaves the slot as it is. A refused file leaves the slot's
// path, height and picture as they were, so that the slot's readers see one
// logo; a file that passes but that the picture cannot load raises the
// loader's error, with the slot already holding it.
void RestoreLogo(TForm1& form, const LogoLine& logo, const AnsiString& path) {
  if (path.empty()) return;
  const LogoSlot slot = LogoSlotOf(logo.slot);
  const std::int32_t formerHeight = slot.height;
  if (const std::optional<LogoTest> refused = CheckLogoFile(path, logo.slot)) {
    slot.height = formerHeight;
    ShowMessage(LoadRefusalMessage(*refused, logo.slot));
    return;
  }
  slot.path = path;
  (form.*logo.picture)->Picture().LoadFromFile(path);
}

}  // namespace

// The settings and logos, then the thirty line texts, then each line's size,
// height and kind groups, so that a line's kind handler runs after the
// line's other groups are restored.
const std::array<FormatFileLine, kFormatFileLineCount>& FormatFileLines() {
  static_assert(12 + 4 * std::tuple_size_v<decltype(kDesignerLines)> == kFormatFileLineCount);
  static const std::array<FormatFileLine, kFormatFileLineCount> lines = [] {
    std::array<FormatFileLine, kFormatFileLineCount> table{};
    std::size_t next = 0;
    const auto add = [&](FormatFileLine line) { table[next++] = line; };
    add(&TForm1::RadioGroup91);
    for (TEdit* TForm1::*edit : {&TForm1::Edit11, &TForm1::Edit12, &TForm1::Edit13, &TForm1::Edit14}) add(edit);
    for (TCheckBox* TForm1::*box : {&TForm1::CheckBox1, &TForm1::CheckBox2, &TForm1::CheckBox3, &TForm1::CheckBox4}) {
      add(box);
    }
    add(LogoLine{1, &TForm1::Image1});
    add(LogoLine{2, &TForm1::Image2});
    add(LogoLine{3, &TForm1::Image3});
    for (const DesignerLineSpec& line : kDesignerLines) add(line.text);
    for (const DesignerLineSpec& line : kDesignerLines) {
      add(line.size);
      add(line.height);
      add(line.kind);
    }
    return table;
  }();
  return lines;
}

TStringList TicketFormatLines(const TForm1& form) {
  const auto valueOf = Overloaded{
      [&](TRadioGroup* TForm1::*group) { return IntToStr((form.*group)->ItemIndex()); },
      [&](TEdit* TForm1::*edit) { return (form.*edit)->Text(); },
      [&](TCheckBox* TForm1::*box) { return AnsiString((form.*box)->Checked() ? "1" : "0"); },
      [&](const LogoLine& logo) { return LogoSlotOf(logo.slot).path; },
  };
  TStringList lines;
  for (const FormatFileLine& line : FormatFileLines()) lines.Add(std::visit(valueOf, line));
  return lines;
}

void RestoreTicketFormat(TForm1& form, const TStringList& lines) {
  for (std::size_t n = 0; n < kFormatFileLineCount; ++n) {
    const AnsiString& value = lines[static_cast<int>(n)];
    std::visit(Overloaded{
                   [&](TRadioGroup* TForm1::*group) { (form.*group)->SetItemIndex(StrToInt(value)); },
                   [&](TEdit* TForm1::*edit) { (form.*edit)->SetText(value); },
                   [&](TCheckBox* TForm1::*box) { (form.*box)->SetChecked(value == "1"); },
                   [&](const LogoLine& logo) { RestoreLogo(form, logo, value); },
               },
               FormatFileLines()[n]);
  }
}

// The errors of the file itself are the class library's, shown by the
// application object; neither "finished" box follows them.
void TForm1::SaveTicketFormat1Click(TObject*) {
  if (!SaveDialog1->Execute()) return;
  const TStringList lines = TicketFormatLines(*this);
  // Each value is one line: one that holds a line break would shift the rest.
  for (int n = 0; n < lines.Count(); ++n) {
    if (lines[n].find_first_of("\r\n") != AnsiString::npos) throw EFCreateError("Cannot create file ", SaveDialog1->FileName);
  }
  lines.SaveToFile(SaveDialog1->FileName);
  ShowMessage("Save finished.");
}

void TForm1::LoadTicketFormat1Click(TObject*) {
  if (!OpenDialog1->Execute()) return;
  TStringList lines;
  lines.LoadFromFile(OpenDialog1->FileName);
  RestoreTicketFormat(*this, lines);
  ShowMessage("Load finished.");
}
