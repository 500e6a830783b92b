/*
 * Implements the spreadsheet automation server in process. An application hands out workbooks,
 * their single worksheet, its cells and its columns, each a ServerObject whose callable members
 * come from a static table of its class. All objects of one application share an Instance, so Quit
 * disconnects every object obtained from it. All parts of one workbook share its WorkbookData,
 * whose single sheet the cell and column objects write into. The expected path is Application,
 * Workbooks.Add, Workbook.Worksheets.Item(1), then Cells or Columns, and finally SaveAs and Quit.
 */
#include "platform/automation/spreadsheet_server.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/automation/xls_workbook.h"

namespace {

// The state that every object of one application instance shares.
struct Instance {
  // Cleared by Quit; every object's Invoke checks it before any member runs.
  bool running = true;
};

struct WorkbookData {
  // Each new workbook starts with a sheet named "Sheet1" with no cells and no column widths.
  xls::Sheet sheet{"Sheet1", {}, {}};
};

template <class Self>
struct Member {
  const char* name;
  InvokeKind kind;
  std::vector<VariantKind> parameters;
  // The member function that runs once the kind and the arguments have been checked.
  Variant (Self::*call)(const std::vector<Variant>& args);
};

// An object whose members come from its class's table `kMembers`: the kind of
// call and the arguments are checked here, once for every member.
template <class Self>
class ServerObject : public OleObject {
 public:
  explicit ServerObject(std::shared_ptr<Instance> instance) : instance_(std::move(instance)) {}

  int MemberId(const AnsiString& name) const override {
    const auto& members = Self::kMembers;
    // The first entry with that name gives the id; Invoke searches the table again by name and
    // kind.
    const auto member = std::find_if(members.begin(), members.end(), [&](const auto& m) { return name == m.name; });
    return member == members.end() ? -1 : static_cast<int>(member - members.begin());
  }

  Variant Invoke(int memberId, InvokeKind kind, const std::vector<Variant>& args) override {
    const auto& members = Self::kMembers;
    if (memberId < 0 || memberId >= static_cast<int>(members.size())) throw EOleError("Member not found");
    const AnsiString name = members[static_cast<std::size_t>(memberId)].name;
    // After Quit, every object of that instance refuses every call.
    if (!instance_->running) throw EOleError("The object invoked has disconnected from its clients: " + name);
    for (const auto& member : members) {
      // A name found with another kind of call only ends in "Member not found".
      if (name != member.name || member.kind != kind) continue;
      // Count and kinds must match exactly: an Integer passed where a String is listed raises,
      // with no conversion.
      if (args.size() != member.parameters.size()) throw EOleError("Invalid number of parameters: " + name);
      for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].Kind() != member.parameters[i]) throw EOleError("Type mismatch: " + name);
      }
      // Self is the class whose kMembers was searched, so the cast reaches the member's own class.
      return (static_cast<Self*>(this)->*member.call)(args);
    }
    throw EOleError("Member not found: " + name);
  }

 protected:
  std::shared_ptr<Instance> instance_;
};

// An object of one workbook.
template <class Self>
class WorkbookPart : public ServerObject<Self> {
 public:
  WorkbookPart(std::shared_ptr<Instance> instance, std::shared_ptr<WorkbookData> book)
      : ServerObject<Self>(std::move(instance)), book_(std::move(book)) {}

 protected:
  xls::Sheet& Sheet() { return book_->sheet; }

  std::shared_ptr<WorkbookData> book_;
};

class Cell : public WorkbookPart<Cell> {
 public:
  Cell(std::shared_ptr<Instance> instance, std::shared_ptr<WorkbookData> book, xls::CellPlace place)
      : WorkbookPart(std::move(instance), std::move(book)), place_(place) {}
  static const std::vector<Member<Cell>> kMembers;

  // A text that is a number is held as the number; an empty text empties the cell.
  Variant PutValue(const std::vector<Variant>& args) {
    const AnsiString& text = args[0].AsString();
    if (text.size() > xls::kMaxCellText) throw EOleError("Value: a cell holds at most 32767 characters");
    if (text.empty()) {
      Sheet().cells.erase(place_);
    } else if (const std::optional<double> number = PlainDecimalNumber(text, DecimalSeparator())) {
      // Digits with at most one DecimalSeparator become a number: with ',' as separator "12,50" is
      // stored as 12.5, while "-5" or "1e3" stay text.
      Sheet().cells[place_] = *number;
    } else {
      Sheet().cells[place_] = text;
    }
    return {};
  }

 private:
  xls::CellPlace place_;
};
const std::vector<Member<Cell>> Cell::kMembers{
    {"Value", InvokeKind::PropertyPut, {VariantKind::String}, &Cell::PutValue},
};

class Column : public WorkbookPart<Column> {
 public:
  Column(std::shared_ptr<Instance> instance, std::shared_ptr<WorkbookData> book, int column)
      : WorkbookPart(std::move(instance), std::move(book)), column_(column) {}
  static const std::vector<Member<Column>> kMembers;

  Variant PutColumnWidth(const std::vector<Variant>& args) {
    const std::int32_t width = args[0].AsInteger();
    // Widths 0 to 255 inclusive, stored under the zero-based column.
    if (width < 0 || width > 255) throw EOleError("ColumnWidth: " + IntToStr(width) + " is not 0 to 255");
    Sheet().columnWidths[column_] = width;
    return {};
  }

 private:
  int column_;
};
const std::vector<Member<Column>> Column::kMembers{
    {"ColumnWidth", InvokeKind::PropertyPut, {VariantKind::Integer}, &Column::PutColumnWidth},
};

class Worksheet : public WorkbookPart<Worksheet> {
 public:
  using WorkbookPart::WorkbookPart;
  static const std::vector<Member<Worksheet>> kMembers;

  Variant PutName(const std::vector<Variant>& args) {
    const AnsiString& name = args[0].AsString();
    if (name.empty() || name.size() > xls::kMaxSheetName || name.find_first_of(":\\/?*[]") != AnsiString::npos) {
      throw EOleError("Name: '" + name + "' is no valid sheet name");
    }
    Sheet().name = name;
    return {};
  }

  Variant GetColumns(const std::vector<Variant>& args) {
    const std::int32_t column = args[0].AsInteger();
    if (column < 1 || column > xls::kMaxColumns) throw EOleError("Columns: no column " + IntToStr(column));
    // One-based for the caller, zero-based in the sheet: Columns(1) sets column 0.
    return std::make_shared<Column>(instance_, book_, column - 1);
  }

  Variant GetCells(const std::vector<Variant>& args) {
    const std::int32_t row = args[0].AsInteger(), column = args[1].AsInteger();
    if (row < 1 || row > xls::kMaxRows || column < 1 || column > xls::kMaxColumns) {
      throw EOleError("Cells: no cell " + IntToStr(row) + ", " + IntToStr(column));
    }
    // Cells(2, 3) writes place {1, 2}. The cell shares the book, so its writes land in this
    // workbook's sheet.
    return std::make_shared<Cell>(instance_, book_, xls::CellPlace{row - 1, column - 1});
  }
};
const std::vector<Member<Worksheet>> Worksheet::kMembers{
    {"Name", InvokeKind::PropertyPut, {VariantKind::String}, &Worksheet::PutName},
    {"Columns", InvokeKind::PropertyGet, {VariantKind::Integer}, &Worksheet::GetColumns},
    {"Cells", InvokeKind::PropertyGet, {VariantKind::Integer, VariantKind::Integer}, &Worksheet::GetCells},
};

class Worksheets : public WorkbookPart<Worksheets> {
 public:
  using WorkbookPart::WorkbookPart;
  static const std::vector<Member<Worksheets>> kMembers;

  // A new workbook has one sheet.
  Variant GetItem(const std::vector<Variant>& args) {
    const std::int32_t index = args[0].AsInteger();
    // Only index 1 exists.
    if (index != 1) throw EOleError("Item: no sheet " + IntToStr(index));
    return std::make_shared<Worksheet>(instance_, book_);
  }
};
const std::vector<Member<Worksheets>> Worksheets::kMembers{
    {"Item", InvokeKind::PropertyGet, {VariantKind::Integer}, &Worksheets::GetItem},
};

class Workbook : public WorkbookPart<Workbook> {
 public:
  using WorkbookPart::WorkbookPart;
  static const std::vector<Member<Workbook>> kMembers;

  Variant GetWorksheets(const std::vector<Variant>&) { return std::make_shared<Worksheets>(instance_, book_); }

  // A file of the same name is replaced only once the whole workbook is written.
  Variant SaveAs(const std::vector<Variant>& args) {
    const AnsiString& fileName = args[0].AsString();
    const std::int32_t format = args[1].AsInteger();
    // Only kWorkbookNormalFormat is written; any other format raises before anything is built.
    if (format != kWorkbookNormalFormat) throw EOleError("SaveAs: file format " + IntToStr(format) + " is not supported");
    const std::optional<std::string> file = xls::WorkbookFile(Sheet());
    if (!file || !ReplaceFileContents(fileName, *file)) throw EOleError("SaveAs: cannot create file ", fileName);
    return {};
  }
};
const std::vector<Member<Workbook>> Workbook::kMembers{
    {"Worksheets", InvokeKind::PropertyGet, {}, &Workbook::GetWorksheets},
    {"SaveAs", InvokeKind::Method, {VariantKind::String, VariantKind::Integer}, &Workbook::SaveAs},
};

class Workbooks : public ServerObject<Workbooks> {
 public:
  using ServerObject::ServerObject;
  static const std::vector<Member<Workbooks>> kMembers;

  Variant Add(const std::vector<Variant>&) {
    // Each Add gets its own WorkbookData, so workbooks share no cells.
    return std::make_shared<Workbook>(instance_, std::make_shared<WorkbookData>());
  }
};
const std::vector<Member<Workbooks>> Workbooks::kMembers{
    {"Add", InvokeKind::Method, {}, &Workbooks::Add},
};

class Application : public ServerObject<Application> {
 public:
  using ServerObject::ServerObject;
  static const std::vector<Member<Application>> kMembers;

  // The application has no window to show or hide.
  Variant PutVisible(const std::vector<Variant>&) { return {}; }

  Variant GetWorkbooks(const std::vector<Variant>&) { return std::make_shared<Workbooks>(instance_); }

  Variant Quit(const std::vector<Variant>&) {
    // Marked stopped before the registration is revoked: objects callers still hold refuse calls,
    // and GetActiveOleObject no longer finds this instance.
    instance_->running = false;
    RevokeActiveObject(kSpreadsheetProgId, this);
    return {};
  }
};
const std::vector<Member<Application>> Application::kMembers{
    {"Visible", InvokeKind::PropertyPut, {VariantKind::Boolean}, &Application::PutVisible},
    {"Workbooks", InvokeKind::PropertyGet, {}, &Application::GetWorkbooks},
    {"Quit", InvokeKind::Method, {}, &Application::Quit},
};

bool AllDigits(std::string_view text) {
  // Empty text is not all digits, so "", ".5" and "5." give no number.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::shared_ptr<OleObject> CreateSpreadsheetApplication() {
  auto application = std::make_shared<Application>(std::make_shared<Instance>());
  // Each new application replaces the one registered before it.
  RegisterActiveObject(kSpreadsheetProgId, application);
  return application;
}

std::optional<double> PlainDecimalNumber(std::string_view text, char separator) {
  constexpr std::size_t kMaxSignificantDigits = 15;
  // The first separator splits the text; a second one lands in the fraction and fails AllDigits.
  const std::size_t at = text.find(separator);
  const std::string_view whole = text.substr(0, at);
  const std::string_view fraction = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
  if (!AllDigits(whole) || (at != std::string_view::npos && !AllDigits(fraction))) return std::nullopt;
  const std::string digits = std::string(whole) + std::string(fraction);
  // Significant digits run from the first to the last nonzero digit of whole and fraction
  // together: "0012.3400" gives digits "00123400", positions 2 to 5, so 4 digits. All zeros pass.
  const std::size_t first = digits.find_first_not_of('0');
  if (first != std::string::npos && digits.find_last_not_of('0') - first + 1 > kMaxSignificantDigits) {
    return std::nullopt;
  }
  // from_chars reads only '.', so the separator is swapped: "12,5" becomes "12.5". fraction is
  // empty only when there is no separator.
  const std::string plain = fraction.empty() ? std::string(whole) : std::string(whole) + "." + std::string(fraction);
  double number = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), number);
  // Fails when parsing fails or leaves characters unread.
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return number;
}
