// An automation server for tests: it answers every member name, records each
// call as a line and fails the call chosen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/automation/automation.h"

class RecordingServer {
 public:
  // Registers the server for `progId`, in place of any server before. Like an
  // application, each instance registers itself as the running one when it is
  // created and revokes that on "Quit".
  explicit RecordingServer(const AnsiString& progId);

  // One line per call, in order: the object, the member, the kind and the
  // arguments, such as `Worksheets.Item get 1`, `Item.Name put "PERIOD REPORT"`
  // or `Add.SaveAs call "a.xls", -4143`. An object is named after the member
  // that returned it, the instance after its ProgID.
  const std::vector<std::string>& Calls() const;
  // The call, counted from 1 over all objects, that raises EOleError
  // "Call failed: <its line>" instead of returning; 0 for none.
  void FailAtCall(int call);

  struct State;

 private:
  std::shared_ptr<State> state_;
};
