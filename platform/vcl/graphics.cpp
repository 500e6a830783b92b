/*
 * Implements fonts, pictures, the canvas and the image control. A TImage's canvas refers to its
 * picture's bitmap, so a loaded picture and canvas drawing change the same QImage that paintEvent
 * draws. Each change calls update on the control. Canvas() first makes sure that bitmap is a
 * 32-bit surface that can be painted on.
 */
#include "platform/vcl/graphics.h"

#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Points at 96 pixels per inch, rounded as the class library does.
int PointsToPixels(int points) { return (points * 96 + 36) / 72; }

}  // namespace

QFont TFont::ToQFont() const { return DesignFont(Name.c_str(), PointsToPixels(Size), Bold); }

QFont DesignFont(const char* face, int pixelHeight, bool bold) {
  QFont font(face);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

void TPicture::LoadFromFile(const AnsiString& path) {
  // The reader takes only what the bitmap needs.
  const FileForReading source(path);
  QFile file;
  // QFile is told not to close the descriptor when it is destroyed.
  if (!source.IsOpen() || !file.open(source.Fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
    throw EFOpenError("Cannot open file ", path);
  }
  // The format is fixed to BMP rather than guessed from the content.
  QImageReader reader(&file, "BMP");
  QImage bitmap = reader.read();
  // A read error is checked before the null image, so it is reported as EFOpenError rather than
  // EInvalidGraphic. On any throw, the old bitmap stays.
  if (file.error() != QFileDevice::NoError) throw EFOpenError("Cannot open file ", path);
  if (bitmap.isNull()) throw EInvalidGraphic("Bitmap image is not valid");
  // The bitmap is assigned into the existing object, so the canvas's reference to it stays valid.
  bitmap_ = std::move(bitmap);
  view_.update();
}

void TCanvas::FillRect(const QRect& rect) {
  QPainter painter(&surface_);
  painter.fillRect(rect, BrushColor);
  view_.update();
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
  QPainter painter(&surface_);
  painter.setFont(Font.ToQFont());
  painter.setPen(Font.Color);
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(BrushColor);
  // drawText takes the baseline, so the ascent is added to place the text's top at y. Opaque mode
  // fills behind the text with the brush.
  painter.drawText(x, y + QFontMetrics(painter.font()).ascent(), ToQString(text));
  view_.update();
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

TCanvas& TImage::Canvas() {
  QImage& bitmap = picture_.Bitmap();
  if (bitmap.isNull()) {
    bitmap = QImage(size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
  } else if (bitmap.format() != QImage::Format_RGB32) {
    // Loaded pictures may be 1 bit per pixel, which cannot be painted on.
    bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
  }
  return canvas_;
}

void TImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  const QImage& bitmap = picture_.Bitmap();
  if (bitmap.isNull()) return;
  QPainter painter(this);
  if (stretch_) {
    // With Stretch the bitmap is scaled to the control. Without it, the bitmap is drawn at its own
    // size from the top-left and clipped.
    painter.drawImage(rect(), bitmap);
  } else {
    painter.drawImage(0, 0, bitmap);
  }
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left-button release inside the control counts, so dragging off before releasing gives
  // no click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) DispatchEvent(OnClick, this);
}
