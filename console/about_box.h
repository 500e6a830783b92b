// The About box: modeless, created once, hidden by "OK".
#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"

class TAboutBox : public TForm {
 public:
  explicit TAboutBox(QWidget* owner);

  TPanel* Panel1;
  TImage* ProgramIcon;
  TLabel* ProductName;
  TLabel* Version;
  TLabel* Copyright;
  TLabel* Comments;
  TButton* OKButton;

  void OKButtonClick(TObject* Sender);

 private:
  void DrawProgramIcon();
};

extern TAboutBox* AboutBox;
