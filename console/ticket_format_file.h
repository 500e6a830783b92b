// The ticket-format file: the whole design that the main window's controls
// hold, one value a line, in a fixed order that the save and the load both
// take from one table. The file has no header, version or count.
#pragma once

#include <array>
#include <variant>

#include "platform/vcl/classes.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/graphics.h"

class TForm1;

// A logo line: the slot's path, and the logo page picture that shows it.
struct LogoLine {
  int slot;
  TImage* TForm1::*picture;
};

// What one line of the file holds: a group's item, an edit's text, a check
// box's state or a logo slot's path.
using FormatFileLine = std::variant<TRadioGroup* TForm1::*, TEdit* TForm1::*, TCheckBox* TForm1::*, LogoLine>;

inline constexpr std::size_t kFormatFileLineCount = 132;

// The lines in the order of the file, line 0 first.
const std::array<FormatFileLine, kFormatFileLineCount>& FormatFileLines();

// The file's lines for the design that the controls hold now.
TStringList TicketFormatLines(const TForm1& form);

// Restores the lines into the controls in file order, each as if the user
// made the change, so that a control whose value really changes runs its
// handler before the next line. A missing line, a group line that is not a
// whole number or an error of a handler stops at that line, with the lines
// before it restored; lines after the last are ignored.
void RestoreTicketFormat(TForm1& form, const TStringList& lines);
