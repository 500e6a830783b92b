// The preview window: ten picture rows on a white panel, created once and
// hidden until a preview shows it.
#pragma once

#include <array>

#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"
#include "preview/preview_line.h"

class TForm3 : public TForm {
 public:
  explicit TForm3(QWidget* owner);

  TPanel* Panel1;
  TImage* Image1;
  TImage* Image2;
  TImage* Image3;
  TImage* Image4;
  TImage* Image5;
  TImage* Image6;
  TImage* Image7;
  TImage* Image8;
  TImage* Image9;
  TImage* Image10;

  // Gives the main window back the state it had when the preview was chosen.
  void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm3* Form3;

// The main window's state as the last preview recorded it: 0 maximised,
// 1 minimised, 2 normal.
extern int SavedWindowState;

// A preview command: draws the page's ten lines into the preview window's
// rows, fits the panel to them, minimises the main window and shows the
// preview. Does nothing before the printer is ready. An error while a line
// is drawn ends it there, with the panel and both windows as they were.
void PreviewTicket(const std::array<PreviewLineControls, 10>& lines, const PreviewSources& sources);
