/*
 * Creates the Qt and class-library applications, then returns what WinMain returns.
 */
#include <QApplication>

#include "platform/vcl/application.h"
#include "serial_number_tool/serial_number_tool.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  TApplication application;
  return WinMain();
}
