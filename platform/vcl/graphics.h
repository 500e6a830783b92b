// Fonts, pictures and the canvas a program draws on, and the image control
// that shows a picture.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include "platform/vcl/application.h"
#include "platform/vcl/sysutils.h"

// A font given as the class library gives it: a face name and a size in
// points at 96 pixels per inch.
struct TFont {
  AnsiString Name = "MS Sans Serif";
  int Size = 8;
  bool Bold = false;
  QColor Color = Qt::black;

  QFont ToQFont() const;
};

// A font of the form designer: face, height in pixels, bold.
QFont DesignFont(const char* face, int pixelHeight, bool bold);

// The picture an image control shows; the control repaints when it changes.
class TPicture {
 public:
  explicit TPicture(QWidget& view) : view_(view) {}
  // The file is opened as FileForReading opens it. Raises EFOpenError
  // "Cannot open file <path>" when the file cannot be opened or read,
  // EInvalidGraphic when it holds no bitmap.
  void LoadFromFile(const AnsiString& path);
  bool Empty() const { return bitmap_.isNull(); }
  int Width() const { return bitmap_.width(); }
  int Height() const { return bitmap_.height(); }
  QImage& Bitmap() { return bitmap_; }
  const QImage& Bitmap() const { return bitmap_; }

 private:
  QWidget& view_;
  QImage bitmap_;
};

// Draws on a picture's bitmap with a solid brush (white unless set) and a font.
class TCanvas {
 public:
  TCanvas(QImage& surface, QWidget& view) : surface_(surface), view_(view) {}
  QColor BrushColor = Qt::white;
  TFont Font;

  // The whole drawing surface.
  QRect ClipRect() const { return surface_.rect(); }
  void FillRect(const QRect& rect);
  // Text whose top-left corner is at (x, y), on a background of the brush.
  void TextOut(int x, int y, const AnsiString& text);

 private:
  QImage& surface_;
  QWidget& view_;
};

class TImage : public QWidget {
 public:
  explicit TImage(QWidget* parent);
  TPicture& Picture() { return picture_; }
  const TPicture& Picture() const { return picture_; }
  // The canvas of the picture's bitmap; an empty picture first gets a white
  // bitmap of the image's size.
  TCanvas& Canvas();
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);
  TNotifyEvent OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TPicture picture_{*this};
  TCanvas canvas_{picture_.Bitmap(), *this};
  bool stretch_ = false;
};
