/*
 * Builds the preview form from a table of one panel and ten image rows, all hidden until a
 * preview. PreviewTicket draws each designer line into its row, fits the panel, minimises the main
 * window and shows the form. FormClose later restores the main window from SavedWindowState. Form3
 * must be created before any preview, as PreviewTicket reaches its rows through it.
 */
#include "preview/preview_window.h"

#include <array>

#include "link/protocol_state.h"

TForm3* Form3 = nullptr;
int SavedWindowState = 0;

namespace {

using K = ControlKind;

constexpr std::array kControls = {
    ControlSpec{"Panel1", K::Panel, "", 8, 8, 240, 417, ""},
    ControlSpec{"Image1", K::Image, "Panel1", 8, 8, 220, 41, ""},
    ControlSpec{"Image2", K::Image, "Panel1", 8, 48, 220, 41, ""},
    ControlSpec{"Image3", K::Image, "Panel1", 8, 88, 220, 41, ""},
    ControlSpec{"Image4", K::Image, "Panel1", 8, 128, 220, 41, ""},
    ControlSpec{"Image5", K::Image, "Panel1", 8, 168, 220, 41, ""},
    ControlSpec{"Image6", K::Image, "Panel1", 8, 208, 220, 41, ""},
    ControlSpec{"Image7", K::Image, "Panel1", 8, 248, 220, 41, ""},
    ControlSpec{"Image8", K::Image, "Panel1", 8, 288, 220, 41, ""},
    ControlSpec{"Image9", K::Image, "Panel1", 8, 328, 220, 41, ""},
    ControlSpec{"Image10", K::Image, "Panel1", 8, 368, 220, 41, ""},
};

// SavedWindowState's values in their order.
constexpr TWindowState kSavedStates[] = {wsMaximized, wsMinimized, wsNormal};

// Finds the state's index in kSavedStates; a state not listed there gives 0, so it is restored as
// maximised.
int SavedValueOf(TWindowState state) {
  for (int value = 0; value < static_cast<int>(std::size(kSavedStates)); ++value) {
    if (kSavedStates[value] == state) return value;
  }
  return 0;
}

}  // namespace

TForm3::TForm3(QWidget* owner) : TForm(owner) {
  setObjectName("Form3");
  SetCaption("Preview window");
  setFont(DesignFont("MS Sans Serif", 11, false));
  BuildControls(*this, kControls);
  SetDesignBounds(504, 92, 264, 467);
  EnableAutoScroll();
  SetWindowState(wsMaximized);
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };

  Find(Panel1, "Panel1");
  Panel1->SetColor(Qt::white);
  TImage** rows[] = {&Image1, &Image2, &Image3, &Image4, &Image5, &Image6, &Image7, &Image8, &Image9, &Image10};
  for (int i = 0; i < 10; ++i) {
    Find(*rows[i], ("Image" + std::to_string(i + 1)).c_str());
    (*rows[i])->hide();
  }
}

void TForm3::FormClose(TObject*, TCloseAction&) {
  // A value outside 0 to 2 leaves the main window as it is.
  if (SavedWindowState < 0 || SavedWindowState >= static_cast<int>(std::size(kSavedStates))) return;
  Application->MainForm()->SetWindowState(kSavedStates[SavedWindowState]);
}

void PreviewTicket(const std::array<PreviewLineControls, 10>& lines, const PreviewSources& sources) {
  if (!PassGuards(Guards::Ready)) return;
  TForm& main = *Application->MainForm();
  // The state is recorded first; if a line then raises, the main window has not yet changed.
  SavedWindowState = SavedValueOf(main.WindowState());
  PreviewDrawing drawing;
  TImage* rows[] = {Form3->Image1, Form3->Image2, Form3->Image3, Form3->Image4, Form3->Image5,
                    Form3->Image6, Form3->Image7, Form3->Image8, Form3->Image9, Form3->Image10};
  // Every row is shown before drawing, since a line hides its own row when it has nothing to draw.
  for (TImage* row : rows) row->show();
  for (std::size_t i = 0; i < lines.size(); ++i) RenderPreviewLine(lines[i], *rows[i], drawing, sources);
  // The panel of 240 pixels is centred on the window's width as it is now.
  Form3->Panel1->move(Form3->Width() / 2 - 120, Form3->Panel1->y());
  // The panel's height is the running top plus a margin of 20. With ten text rows, the top is 10 +
  // 10 × 25 = 260, so the height is 280.
  Form3->Panel1->resize(Form3->Panel1->width(), drawing.top + 20);
  // Minimising comes after all lines are drawn, so an error while drawing leaves both windows as
  // they were.
  main.SetWindowState(wsMinimized);
  Form3->Show();
}
