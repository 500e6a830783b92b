// The logo pages: a click on a page's picture chooses that slot's logo file,
// which is checked before the slot takes it.
#include "console/logo.h"
#include "console/main_window.h"
#include "platform/vcl/dialogs.h"

void BlankPicture(TImage& picture) {
  TCanvas& canvas = picture.Canvas();
  canvas.BrushColor = Qt::white;
  canvas.FillRect(canvas.ClipRect());
}

namespace {

// Slot 1 asks to try again where slots 2 and 3 do not.
const char* RefusalMessage(LogoTest test, int slot) {
  switch (test) {
    case LogoTest::Open: return slot == 1 ? "Open file error ! Please try again!" : "Open file error !";
    case LogoTest::Signature: return "File not BMP format ! Please try again!";
    case LogoTest::Width: return "BMP width not 384 pixel ! Please try again!";
    case LogoTest::Colours: return "BMP not mono color ! Please try again!";
    case LogoTest::Compression: return "BMP have compression ! Please try again!";
    case LogoTest::Size: return slot == 1 ? "Sizes too large over 16K ! Please try again!" : "Sizes too large over 16K .";
  }
  return "";
}

// The slot takes the chosen path before the check; a refused file empties it
// again and blanks its picture. A file that passes but that the picture
// cannot load raises the loader's error, and the slot keeps it.
void ChooseLogo(int slot, TImage& picture) {
  if (!Form1->OpenPictureDialog1->Execute()) return;
  const LogoSlot logo = LogoSlotOf(slot);
  logo.path = Form1->OpenPictureDialog1->FileName;
  const std::optional<LogoTest> refused = CheckLogoFile(logo.path, slot);
  if (!refused) {
    picture.Picture().LoadFromFile(logo.path);
    return;
  }
  logo.path = "";
  BlankPicture(picture);
  ShowMessage(RefusalMessage(*refused, slot));
}

}  // namespace

void TForm1::Image1Click(TObject*) { ChooseLogo(1, *Image1); }
void TForm1::Image2Click(TObject*) { ChooseLogo(2, *Image2); }
void TForm1::Image3Click(TObject*) { ChooseLogo(3, *Image3); }
