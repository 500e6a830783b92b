/*
 * Keeps string lists in memory with CR LF file load and save, and runs TThread::Execute on a
 * detached std::thread that hands work to the main thread through a blocking queued call.
 */
#include "platform/vcl/classes.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <thread>

#include "platform/vcl/application.h"

const AnsiString& TStringList::operator[](int index) const {
  if (index < 0 || index >= Count()) throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
  return lines_[static_cast<std::size_t>(index)];
}

void TStringList::LoadFromFile(const AnsiString& fileName) {
  const std::optional<std::string> contents = ReadFileContents(fileName);
  if (!contents) throw EFOpenError("Cannot open file ", fileName);
  const std::string& text = *contents;
  lines_.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines_.push_back(text.substr(start));
      break;
    }
    lines_.push_back(text.substr(start, end - start));
    // CR LF is one break: "a\r\nb" gives a, b, while "a\n\rb" gives a, an empty line, b. A final
    // break adds no empty line.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

void TStringList::SaveToFile(const AnsiString& fileName) const {
  std::string text;
  for (const AnsiString& line : lines_) text += line + "\r\n";
  if (!ReplaceFileContents(fileName, text)) throw EFCreateError("Cannot create file ", fileName);
}

void TThread::Start() {
  std::thread([this] {
    Execute();
    DoTerminate();
    // The object is deleted only after OnTerminate has run on the main thread.
    if (FreeOnTerminate) delete this;
  }).detach();
}

void TThread::DoTerminate() {
  if (OnTerminate) Synchronize(OnTerminate);
}

void TThread::Synchronize(const std::function<void()>& method) {
  QCoreApplication* application = QCoreApplication::instance();
  // Without a Qt application the method is skipped.
  if (application == nullptr) return;
  // The blocking connection holds this thread until the main thread has run the method, which
  // keeps the reference to method valid.
  QMetaObject::invokeMethod(application, [&method] { Dispatch(method); }, Qt::BlockingQueuedConnection);
}
