// The serial-number tool as a person uses it, against the printer emulator on
// COM3: every step goes through the window's own controls, found by what the
// person reads on them, with the mouse and the keyboard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/serial_number_tool/tool_fixture.h"

using namespace std::chrono_literals;

namespace {

// Under load the 2400-baud answers can take a while; nothing here waits for
// the deadline unless a step fails.
constexpr auto kDeadline = 20s;

// The one control within that matches; the test ends when there is none or
// more than one.
template <typename Control>
Control& FindOnly(QWidget& within, const std::string& what, const std::function<bool(const Control&)>& matches) {
  Control* found = nullptr;
  for (Control* control : within.findChildren<Control*>()) {
    if (!matches(*control)) continue;
    if (found != nullptr) throw std::runtime_error("two controls: " + what);
    found = control;
  }
  if (found == nullptr) throw std::runtime_error("no control: " + what);
  return *found;
}

QAbstractButton& Button(QWidget& window, const char* caption) {
  return FindOnly<QAbstractButton>(window, caption,
                                   [caption](const QAbstractButton& b) { return b.text() == caption; });
}

QGroupBox& Group(QWidget& window, const char* caption) {
  return FindOnly<QGroupBox>(window, caption, [caption](const QGroupBox& g) { return g.title() == caption; });
}

// The entry box of a group: the one line edit in it.
QLineEdit& EntryIn(QGroupBox& group) {
  return FindOnly<QLineEdit>(group, "entry", [](const QLineEdit&) { return true; });
}

// The box whose list offers the item.
QComboBox& BoxOffering(QWidget& window, const char* item) {
  return FindOnly<QComboBox>(window, item, [item](const QComboBox& c) { return c.findText(item) >= 0; });
}

void Click(QWidget& control) { QTest::mouseClick(&control, Qt::LeftButton, {}, control.rect().center()); }

// Opens the box's list with a click on its arrow and clicks the item in it.
void PickFromList(QComboBox& box, const char* item) {
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 4, box.height() / 2));
  QAbstractItemView& list = *box.view();
  ASSERT_TRUE(RunUntil([&list] { return list.isVisible(); })) << "the list did not open";
  const QModelIndex wanted = box.model()->index(box.findText(item), 0);
  const QRect place = list.visualRect(wanted);
  // Onto the item by way of its corner, so that the pointer moves wherever it
  // was before: the list marks the item under it.
  QTest::mouseMove(list.viewport(), place.topLeft() + QPoint(1, 1));
  QTest::mouseMove(list.viewport(), place.center());
  ASSERT_TRUE(RunUntil([&list, wanted] { return list.currentIndex() == wanted; })) << "the item is not marked";
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place.center());
}

// Clicks into the entry, selects what it holds and types over it.
void TypeInto(QLineEdit& entry, const char* text) {
  Click(entry);
  QTest::keyClick(&entry, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&entry, text);
}

class ToolInUseTest : public ToolTest {
 protected:
  ToolInUseTest() : ToolTest(3) {}
};

TEST_F(ToolInUseTest, ReadsWritesAndReadsBackTheSerialNumber) {
  printer.ActAsSerialNumberPrinter();
  printer.WithModel([](PrinterEmulator::Model& m) { m.serialNumber = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8}; });
  TForm1& window = *Form1;
  QGroupBox& serialNumber = Group(window, "Read/Write Serial Number");
  QLineEdit& entry = EntryIn(serialNumber);
  QAbstractButton& read = Button(serialNumber, "Read");
  QAbstractButton& write = Button(serialNumber, "Write");
  QComboBox& port = BoxOffering(window, "COM 3");

  ASSERT_EQ(port.currentText().toStdString(), "Select");
  PickFromList(port, "COM 3");
  ASSERT_TRUE(RunUntil([&port] { return !port.isEnabled(); })) << "the port choice was not taken";
  EXPECT_EQ(port.currentText().toStdString(), "COM 3");

  Click(read);
  ASSERT_TRUE(RunUntil([&entry] { return entry.text() == "314159265358"; }, kDeadline))
      << "shown: " << entry.text().toStdString();
  const std::string screenshot = ZR40_SCREENSHOT_DIR "/serial-number-tool.png";
  ASSERT_TRUE(window.grab().save(QString::fromStdString(screenshot))) << screenshot;
  EXPECT_EQ(QImage(QString::fromStdString(screenshot)).size(), window.size());

  TypeInto(entry, "201604300017");
  ASSERT_EQ(entry.text().toStdString(), "201604300017");
  Click(write);
  ASSERT_TRUE(RunUntil([this] { return Status() == "finish writing"; }, kDeadline));
  EXPECT_EQ(printer.ModelSnapshot().serialNumber, (Bytes{2, 0, 1, 6, 0, 4, 3, 0, 0, 0, 1, 7}));

  // Read clears the entry and the status before it asks; what then shows is
  // the printer's answer.
  Click(read);
  EXPECT_EQ(entry.text().toStdString(), "");
  EXPECT_EQ(Status(), "");
  ASSERT_TRUE(RunUntil([&entry] { return entry.text() == "201604300017"; }, kDeadline))
      << "shown: " << entry.text().toStdString();
}

}  // namespace
