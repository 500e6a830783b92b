#include "platform/shell/shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>

namespace shell {

bool StartProgram(const AnsiString& path) {
  // The file at `path`, taken from the current directory when relative;
  // a bare name is never looked up on PATH.
  const QString program = QFileInfo(FileNameToQString(path)).absoluteFilePath();
  return QProcess::startDetached(program, {});
}

}  // namespace shell
