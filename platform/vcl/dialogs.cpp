/*
 * Implements the dialog service and the calls built on it. A Qt-backed QtDialogs is made on first
 * use inside Service(), and every call goes through Dialogs(), so a service installed by
 * SetDialogService answers all later calls. Message boxes take Application->Title as their
 * caption. TOpenDialog::Execute hands its kind, Filter and FileName to ChooseFile, adds DefaultExt
 * to a name without a suffix, and stores the result in FileName only when a file was chosen.
 */
#include "platform/vcl/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "platform/vcl/application.h"

namespace {

// "Bitmaps(*.bmp)|*.bmp" becomes Qt's "Bitmaps(*.bmp) (*.bmp)": the name,
// then the pattern that Qt filters by.
QString ToQtFilter(const AnsiString& filter) {
  const QStringList parts = ToQString(filter).split('|');
  QStringList filters;
  // Parts are taken in pairs, so a final description with no pattern is dropped: "A|*.a|B" gives
  // only "A (*.a)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // Qt separates the patterns of one filter with spaces, so "*.bmp;*.dib" becomes "*.bmp *.dib".
    filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  }
  // Qt separates filters with ";;".
  return filters.join(";;");
}

class QtDialogs : public DialogService {
 public:
  void Message(const QString& text, const QString& caption, MessageKind kind) override {
    const QMessageBox::Icon icon = kind == MessageKind::Error         ? QMessageBox::Critical
                                   : kind == MessageKind::Information ? QMessageBox::Information
                                                                      : QMessageBox::NoIcon;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  }

  bool ChooseFile(const FileDialogRequest& request, AnsiString& chosen) override {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setNameFilter(ToQtFilter(request.filter));
    // The list shows each filter's own name; Qt still filters by its pattern.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Neither dialog insists that the file exists; the reader reports it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(request.kind == FileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!request.fileName.empty()) dialog.selectFile(FileNameToQString(request.fileName));
    // On cancel or an empty selection, `chosen` is left as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    chosen = FileNameFromQString(dialog.selectedFiles().first());
    return true;
  }
};

std::unique_ptr<DialogService>& Service() {
  static std::unique_ptr<DialogService> service = std::make_unique<QtDialogs>();
  return service;
}

}  // namespace

DialogService& Dialogs() { return *Service(); }

std::unique_ptr<DialogService> SetDialogService(std::unique_ptr<DialogService> service) {
  // The caller gets ownership of the replaced service.
  Service().swap(service);
  return service;
}

void ShowMessage(const AnsiString& text) { MessageBox(text, MessageKind::Plain); }

void MessageBox(const AnsiString& text, MessageKind kind) {
  Dialogs().Message(ToQString(text), ToQString(Application->Title), kind);
}

bool TOpenDialog::Execute() {
  AnsiString chosen;
  if (!Dialogs().ChooseFile({kind_, Filter, FileName}, chosen)) return false;
  // The extension is added only when there is no suffix: "report" with DefaultExt "txt" gives
  // "report.txt", and "a.csv" stays as it is.
  if (!DefaultExt.empty() && QFileInfo(FileNameToQString(chosen)).suffix().isEmpty()) chosen += "." + DefaultExt;
  FileName = chosen;
  return true;
}
