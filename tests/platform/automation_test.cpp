// Servers found by ProgID, create and attach, and members called by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/automation/automation.h"
#include "platform/automation/spreadsheet_server.h"
#include "tests/support/ole_recorder.h"
#include "tests/support/spreadsheet_state.h"

using ::testing::ElementsAre;

namespace {

// The spreadsheet server registered and no instance of it running.
class AutomationTest : public ::testing::Test {
 protected:
  // Every test starts from a reset spreadsheet server: registered, with no instance running.
  void SetUp() override { ResetSpreadsheetServer(); }

  // The first sheet of a new workbook, as a workbook export reaches it.
  static Variant FirstSheet(const Variant& application) {
    // Four chained calls, Workbooks get, Add call, Worksheets get and Item get with 1. The
    // recording test below lists them in this order.
    return application.OlePropertyGet("Workbooks").OleFunction("Add").OlePropertyGet("Worksheets").OlePropertyGet("Item", 1);
  }
};

TEST_F(AutomationTest, CreateStartsAnInstanceThatAttachFindsUntilItQuits) {
  const Variant first = CreateOleObject(kSpreadsheetProgId);
  ASSERT_EQ(first.Kind(), VariantKind::Object);
  // Attach returns the instance that the create started, compared as the same object.
  EXPECT_EQ(GetActiveOleObject(kSpreadsheetProgId), first);

  // A second create is a new instance, and the one found from then on.
  const Variant second = CreateOleObject(kSpreadsheetProgId);
  EXPECT_NE(second, first);
  EXPECT_EQ(GetActiveOleObject(kSpreadsheetProgId), second);

  // Quitting the older instance leaves the newer one's registration.
  first.OleFunction("Quit");
  // Quitting the older instance does not remove the newer one's registration, so attach still
  // finds the second.
  EXPECT_EQ(GetActiveOleObject(kSpreadsheetProgId), second);
  GetActiveOleObject(kSpreadsheetProgId).OleFunction("Quit");
  // Once the last instance has quit, attach throws instead of returning an empty value.
  EXPECT_THROW(GetActiveOleObject(kSpreadsheetProgId), EOleError);

  // After a quit, create starts an instance again.
  const Variant third = CreateOleObject(kSpreadsheetProgId);
  EXPECT_EQ(GetActiveOleObject(kSpreadsheetProgId), third);
}

// Every failure is an automation error, of the class library's error family,
// whose message says what went wrong.
TEST_F(AutomationTest, FailuresAreAutomationErrorsWithAMessage) {
  const struct {
    const char* what;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"unknown ProgID", [] { CreateOleObject("Excel.Aplication"); }, "Invalid class string: Excel.Aplication"},
      {"attach with none running", [] { GetActiveOleObject(kSpreadsheetProgId); },
       "Operation unavailable: no running Excel.Application"},
      {"attach after Quit",
       [] {
         CreateOleObject(kSpreadsheetProgId).OleFunction("Quit");
         GetActiveOleObject(kSpreadsheetProgId);
       },
       "Operation unavailable: no running Excel.Application"},
      {"unknown member", [] { CreateOleObject(kSpreadsheetProgId).OlePropertySet("Visibel", false); },
       "Unknown name: Visibel"},
      {"member names are exact", [] { CreateOleObject(kSpreadsheetProgId).OlePropertyGet("workbooks"); },
       "Unknown name: workbooks"},
      {"a put-only property read", [] { CreateOleObject(kSpreadsheetProgId).OlePropertyGet("Visible"); },
       "Member not found: Visible"},
      {"a property called as a method", [] { CreateOleObject(kSpreadsheetProgId).OleFunction("Workbooks"); },
       "Member not found: Workbooks"},
      {"wrong argument kind", [] { FirstSheet(CreateOleObject(kSpreadsheetProgId)).OlePropertyGet("Cells", 1, "A"); },
       "Type mismatch: Cells"},
      {"boolean for a text", [] { FirstSheet(CreateOleObject(kSpreadsheetProgId)).OlePropertySet("Name", true); },
       "Type mismatch: Name"},
      {"too few arguments", [] { FirstSheet(CreateOleObject(kSpreadsheetProgId)).OlePropertyGet("Cells", 1); },
       "Invalid number of parameters: Cells"},
      {"too many arguments",
       [] { CreateOleObject(kSpreadsheetProgId).OlePropertyGet("Workbooks").OleFunction("Add", 1); },
       "Invalid number of parameters: Add"},
      {"a value that holds no object", [] { Variant(30).OlePropertyGet("Workbooks"); },
       "Variant does not hold an automation object: Workbooks"},
      {"an object of an instance that quit",
       [] {
         const Variant application = CreateOleObject(kSpreadsheetProgId);
         const Variant sheet = FirstSheet(application);
         application.OleFunction("Quit");
         sheet.OlePropertySet("Name", "PERIOD REPORT");
       },
       "The object invoked has disconnected from its clients: Name"},
      {"a failing call", [] { FirstSheet(CreateOleObject(kSpreadsheetProgId)).OlePropertySet("Name", "a/b"); },
       "Name: 'a/b' is no valid sheet name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case runs on a freshly reset server, so an instance created by one case cannot satisfy
    // the attach in another.
    ResetSpreadsheetServer();
    try {
      c.call();
      // Reached only when the call returned without throwing.
      ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
      // The catch takes the base Exception, so this check, that the object is really an EOleError,
      // can fail.
      EXPECT_NE(dynamic_cast<const EOleError*>(&error), nullptr);
      // Every message names the member or ProgID after a colon. The failing-call case is the
      // exception: it carries the server's own text.
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

TEST_F(AutomationTest, ValuesReadAsTheirOwnKindOnly) {
  const Variant values[] = {Variant(), Variant(true), Variant(7), Variant(2.5), Variant("7"),
                            CreateOleObject(kSpreadsheetProgId)};
  // The values are listed in VariantKind order from 0, and the reads start at Boolean. Read r
  // therefore fits kind r+1, and the empty value, kind 0, fits none of the reads.
  for (std::size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(values[i].Kind(), static_cast<VariantKind>(i));
    const Variant& value = values[i];
    const std::function<void()> reads[] = {[&] { value.AsBoolean(); }, [&] { value.AsInteger(); },
                                           [&] { value.AsDouble(); },  [&] { value.AsString(); },
                                           [&] { value.AsObject(); }};
    for (std::size_t read = 0; read < std::size(reads); ++read) {
      if (read + 1 == i) {
        EXPECT_NO_THROW(reads[read]());
      } else {
        // A read of another kind throws rather than converting, so even the text "7" does not read
        // as an integer.
        EXPECT_THROW(reads[read](), EOleError) << "read " << read;
      }
    }
  }
  EXPECT_EQ(Variant(7).AsInteger(), 7);
  EXPECT_EQ(Variant("PERIOD REPORT").AsString(), "PERIOD REPORT");
}

// A test's own server under a ProgID, in place of the one before: it records
// every call with its arguments and fails the call chosen.
TEST_F(AutomationTest, ATestServerRecordsEveryCallAndFailsTheChosenOne) {
  // The recording server stands under the spreadsheet ProgID, so create and attach reach it rather
  // than the default server.
  RecordingServer server(kSpreadsheetProgId);
  const Variant application = CreateOleObject(kSpreadsheetProgId);
  EXPECT_EQ(GetActiveOleObject(kSpreadsheetProgId), application);
  application.OlePropertySet("Visible", false);
  const Variant sheet = FirstSheet(application);
  sheet.OlePropertySet("Name", "PERIOD REPORT");
  sheet.OlePropertyGet("Cells", 2, 1).OlePropertySet("Value", "12.5");
  // FailAtCall counts calls from 1. Eight calls are logged at this point, so 8 + 3 picks the 11th
  // call, which is SaveAs, the third call of the next line.
  server.FailAtCall(static_cast<int>(server.Calls().size()) + 3);
  try {
    application.OlePropertyGet("Workbooks").OleFunction("Add").OleFunction("SaveAs", "x.xls", -4143);
    ADD_FAILURE() << "the chosen call did not fail";
  } catch (const EOleError& error) {
    EXPECT_EQ(error.Message(), "Call failed: Add.SaveAs call \"x.xls\", -4143");
  }
  // The failed SaveAs is still logged. Each object is named after the member that produced it,
  // such as Add or Item, and the application after its ProgID.
  EXPECT_THAT(server.Calls(),
              ElementsAre("Excel.Application.Visible put false", "Excel.Application.Workbooks get", "Workbooks.Add call",
                          "Add.Worksheets get", "Worksheets.Item get 1", "Item.Name put \"PERIOD REPORT\"",
                          "Item.Cells get 2, 1", "Cells.Value put \"12.5\"", "Excel.Application.Workbooks get",
                          "Workbooks.Add call", "Add.SaveAs call \"x.xls\", -4143"));
  // With 0, no call is chosen to fail, so Quit goes through and attach throws afterwards.
  server.FailAtCall(0);
  application.OleFunction("Quit");
  EXPECT_THROW(GetActiveOleObject(kSpreadsheetProgId), EOleError);
}

}  // namespace
