// The automation state a test starts from: the spreadsheet server registered
// for "Excel.Application" and none of its instances running, as at the start
// of a run.
#pragma once

#include "platform/automation/automation.h"
#include "platform/automation/spreadsheet_server.h"

inline void ResetSpreadsheetServer() {
  RegisterOleServer(kSpreadsheetProgId, CreateSpreadsheetApplication);
  try {
    GetActiveOleObject(kSpreadsheetProgId).OleFunction("Quit");
  } catch (const EOleError&) {
  }
}
