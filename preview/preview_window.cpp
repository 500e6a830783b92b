#include "preview/preview_window.h"

#include <array>

TForm3* Form3 = nullptr;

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

}  // namespace

TForm3::TForm3(QWidget* owner) : TForm(owner) {
  setObjectName("Form3");
  SetCaption("Preview window");
  setFont(DesignFont("MS Sans Serif", 11, false));
  BuildControls(*this, kControls);
  SetDesignBounds(504, 92, 264, 467);
  SetWindowState(wsMaximized);

  Find(Panel1, "Panel1");
  Panel1->SetColor(Qt::white);
  TImage** rows[] = {&Image1, &Image2, &Image3, &Image4, &Image5, &Image6, &Image7, &Image8, &Image9, &Image10};
  for (int i = 0; i < 10; ++i) {
    Find(*rows[i], ("Image" + std::to_string(i + 1)).c_str());
    (*rows[i])->hide();
  }
}
