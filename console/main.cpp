/*
 * Sets up both application objects, then runs WinMain and returns its exit code.
 */
#include <QApplication>

#include "console/print_program.h"
#include "platform/vcl/application.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  TApplication application;
  return WinMain();
}
