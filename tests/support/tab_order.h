// A window's tab order as a keyboard user walks it, and the order that its
// design gives: the controls that take input, in the order of the design's
// rows, less those hidden, disabled or on a page not shown.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"

struct DesignRow {
  std::string name;
  ControlKind kind;
};

// Labels, group boxes, panels, images, tab sheets and gauges take no input.
inline bool TakesInput(ControlKind kind) {
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::ComboBox:
    case ControlKind::CheckBox:
    case ControlKind::Button:
    case ControlKind::BitBtn:
    case ControlKind::RadioGroup:
    case ControlKind::PageControl:
    case ControlKind::DateTimePicker: return true;
    default: return false;
  }
}

// The rows of the design tables written in a source file (`ControlSpec{"Name",
// K::Kind, ...}`), in the order they stand there.
inline std::vector<DesignRow> DesignRowsIn(const std::string& path) {
  using K = ControlKind;
  static const std::pair<const char*, ControlKind> kKinds[] = {
      {"Label", K::Label},         {"Edit", K::Edit},         {"Memo", K::Memo},
      {"ComboBox", K::ComboBox},   {"CheckBox", K::CheckBox}, {"Button", K::Button},
      {"BitBtn", K::BitBtn},       {"GroupBox", K::GroupBox}, {"Panel", K::Panel},
      {"RadioGroup", K::RadioGroup}, {"Image", K::Image},     {"PageControl", K::PageControl},
      {"TabSheet", K::TabSheet},   {"DateTimePicker", K::DateTimePicker}, {"Gauge", K::Gauge},
  };
  std::ifstream file(path);
  const std::string source{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::regex designRow(R"re(ControlSpec\{"(\w+)",\s*K::(\w+),)re");
  std::vector<DesignRow> rows;
  for (auto row = std::sregex_iterator(source.begin(), source.end(), designRow); row != std::sregex_iterator(); ++row) {
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [&](const auto& known) { return (*row)[2] == known.first; });
    if (kind == std::end(kKinds)) {
      ADD_FAILURE() << "unknown kind of control " << (*row)[2] << " in " << path;
      continue;
    }
    rows.push_back({(*row)[1], kind->second});
  }
  if (rows.empty()) ADD_FAILURE() << "no design rows in " << path;
  return rows;
}

// The input controls of the rows that a person meets in the window, in the
// order of the rows.
inline std::vector<std::string> MetControls(const QWidget& window, const std::vector<DesignRow>& rows) {
  std::vector<std::string> met;
  for (const DesignRow& row : rows) {
    if (!TakesInput(row.kind)) continue;
    const auto* control = window.findChild<QWidget*>(QString::fromStdString(row.name));
    if (control == nullptr) {
      ADD_FAILURE() << "no control " << row.name;
      continue;
    }
    if (control->isVisibleTo(&window) && control->isEnabled()) met.push_back(row.name);
  }
  return met;
}

// The design name of the control that has the focus (a part of a control,
// such as a page control's tab bar, stands for the control). A radio group
// counts only at its selected button (the first when none is); any other of
// its buttons is named with its place.
inline std::string FocusedControl(const std::vector<DesignRow>& rows) {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) return "no focus";
  if (auto* button = qobject_cast<QRadioButton*>(focus)) {
    if (auto* group = dynamic_cast<TRadioGroup*>(button->parentWidget())) {
      const auto place = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).indexOf(button);
      const std::string name = group->objectName().toStdString();
      return place == std::max(group->ItemIndex(), 0) ? name : name + " at button " + std::to_string(place);
    }
  }
  for (const QWidget* part = focus; part != nullptr; part = part->parentWidget()) {
    const std::string name = part->objectName().toStdString();
    if (std::any_of(rows.begin(), rows.end(), [&](const DesignRow& row) { return row.name == name; })) return name;
  }
  return std::string(focus->metaObject()->className()) + " " + focus->objectName().toStdString();
}

// Presses Tab (Key_Tab) or Shift+Tab (Key_Backtab) in the focused control
// until the focus is back in the control it started in, or the presses run
// out. Gives the control that each press moved the focus to: a press that
// keeps the focus where it was shows as that control twice.
inline std::vector<std::string> TabRound(Qt::Key key, const std::vector<DesignRow>& rows, int presses = 300) {
  const Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
  const std::string start = FocusedControl(rows);
  std::vector<std::string> met;
  for (int i = 0; i < presses && QApplication::focusWidget() != nullptr; ++i) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    met.push_back(FocusedControl(rows));
    if (met.back() == start) break;
  }
  return met;
}

// The round that TabRound should meet from `start`: the controls after it in
// turn (before it, for Shift+Tab), and it again.
inline std::vector<std::string> ExpectedRound(std::vector<std::string> met, const std::string& start, Qt::Key key) {
  if (key == Qt::Key_Backtab) std::reverse(met.begin(), met.end());
  const auto at = std::find(met.begin(), met.end(), start);
  if (at == met.end()) {
    ADD_FAILURE() << start << " is not among the controls met";
    return met;
  }
  std::rotate(met.begin(), at + 1, met.end());
  return met;
}

inline const char* KeyName(Qt::Key key) { return key == Qt::Key_Backtab ? "Shift+Tab" : "Tab"; }
