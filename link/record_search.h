// The answer to the record search over a date range.
#pragma once

// Reports the record-search reply that lies in ReceiveBuffer: no paper, no
// record, or the period the printer selected.
void ReportRecordSearch();
