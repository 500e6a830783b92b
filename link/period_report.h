// The period report: the day records of a record-search reply saved as a
// spreadsheet workbook beside the program, through the spreadsheet
// application's automation.
#pragma once

#include <cstddef>

#include "platform/automation/automation.h"

// The spreadsheet application of this run; empty until the first export.
extern Variant ReportApplication;

// Writes the days of the reply in ReceiveBuffer, `received` bytes long, into
// a new workbook and saves it, showing the progress in the line
// ProgressLineIndex. Only days and a serial number that arrived whole are
// written. An automation error, or a first day that is no date, ends it with
// "Can't output EXCEL file." and no file.
void ExportPeriodReport(std::size_t received);
