// The preview window: ten picture rows on a white panel, created once and
// hidden until a preview shows it.
#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"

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
};

extern TForm3* Form3;
