#include "platform/automation/xls_workbook.h"

#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/automation/compound_file.h"

namespace xls {

namespace {

// Record ids.
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kExtSst = 0x00FF;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kWsBool = 0x0081;
constexpr std::uint16_t kColInfo = 0x007D;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kWindow2 = 0x023E;

constexpr std::size_t kMaxRecordBody = 8224;
constexpr std::size_t kRecordHeader = 4;
constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kWorksheetSubstream = 0x0010;
constexpr std::uint16_t kUtf16CodePage = 1200;
// Fifteen style XFs come first; every cell uses the cell XF behind them.
constexpr int kStyleXfs = 15;
constexpr std::uint16_t kCellXf = kStyleXfs;
// EXTSST indexes the string table in at most this many buckets.
constexpr std::size_t kMaxExtSstBuckets = 128;
constexpr std::size_t kMinStringsPerBucket = 8;

// Little-endian bytes appended to a record body.
class Bytes {
 public:
  explicit Bytes(std::string& out) : out_(out) {}
  Bytes& U8(std::uint8_t value) {
    out_.push_back(static_cast<char>(value));
    return *this;
  }
  Bytes& U16(std::uint16_t value) { return U8(value & 0xFF).U8(value >> 8); }
  Bytes& U32(std::uint32_t value) { return U16(value & 0xFFFF).U16(value >> 16); }
  Bytes& F64(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return U32(bits & 0xFFFFFFFF).U32(bits >> 32);
  }
  Bytes& Raw(std::string_view bytes) {
    out_.append(bytes);
    return *this;
  }
  // A short text: 8-bit count, flags (0: one byte per character), characters.
  Bytes& ShortText(std::string_view text) { return U8(static_cast<std::uint8_t>(text.size())).U8(0).Raw(text); }

 private:
  std::string& out_;
};

// Writes records into the stream; a record's length is filled in when it ends.
class RecordWriter {
 public:
  std::size_t Position() const { return stream_.size(); }
  std::string Take() { return std::move(stream_); }

  Bytes Begin(std::uint16_t id) {
    start_ = stream_.size();
    Bytes(stream_).U16(id).U16(0);
    return Bytes(stream_);
  }
  void End() {
    const std::size_t length = stream_.size() - start_ - kRecordHeader;
    stream_[start_ + 2] = static_cast<char>(length & 0xFF);
    stream_[start_ + 3] = static_cast<char>(length >> 8);
  }
  // Room left in the body of the record begun last.
  std::size_t Room() const { return kMaxRecordBody - (stream_.size() - start_ - kRecordHeader); }
  std::size_t OffsetInRecord() const { return stream_.size() - start_; }

  void Record(std::uint16_t id, const std::string& body) {
    Begin(id).Raw(body);
    End();
  }
  void Patch32(std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) stream_[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
  }

 private:
  std::string stream_;
  std::size_t start_ = 0;
};

std::string Body(const auto& fill) {
  std::string body;
  Bytes bytes(body);
  fill(bytes);
  return body;
}

void WriteBof(RecordWriter& writer, std::uint16_t substream) {
  // Version, substream, build and year of the writer, file history, lowest version.
  writer.Record(kBof, Body([&](Bytes& b) { b.U16(kBiff8).U16(substream).U16(0x0DBB).U16(0x07CC).U32(0).U32(6); }));
}

void WriteFormatting(RecordWriter& writer) {
  // Window place and size in twips; tabs and scroll bars shown; first sheet active.
  writer.Record(kWindow1, Body([](Bytes& b) {
    b.U16(0x01E0).U16(0x005A).U16(0x3FCF).U16(0x2A4E).U16(0x0038).U16(0).U16(0).U16(1).U16(0x0258);
  }));
  // Font index 4 is never used, so five fonts give the indexes 0 to 3 and 5.
  const std::string font = Body([](Bytes& b) {
    // 10 point, no attributes, automatic colour, normal weight, no escapement,
    // no underline, family, character set, reserved, name.
    b.U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(0).U8(0).U8(0).ShortText("Arial");
  });
  for (int i = 0; i < 5; ++i) writer.Record(kFont, font);
  // Font 0, general format; locked; bottom-aligned; automatic pattern colours.
  const auto xf = [](std::uint16_t type) {
    return Body([&](Bytes& b) { b.U16(0).U16(0).U16(type).U8(0x20).U8(0).U16(0).U32(0).U32(0).U16(0x20C0); });
  };
  const std::string styleXf = xf(0xFFF5);  // a style with no parent
  for (int i = 0; i < kStyleXfs; ++i) writer.Record(kXf, styleXf);
  writer.Record(kXf, xf(0x0001));  // a cell of the Normal style
  // The built-in Normal style on XF 0.
  writer.Record(kStyle, Body([](Bytes& b) { b.U16(0x8000).U8(0).U8(0xFF); }));
}

// The strings of the text cells, each once, in the order of their cells.
struct StringTable {
  std::vector<const std::string*> unique;
  std::unordered_map<std::string_view, std::uint32_t> index;
  std::uint32_t references = 0;
};

StringTable CollectStrings(const Sheet& sheet) {
  StringTable table;
  for (const auto& [place, value] : sheet.cells) {
    const auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) continue;
    ++table.references;
    if (table.index.emplace(*text, static_cast<std::uint32_t>(table.unique.size())).second) {
      table.unique.push_back(text);
    }
  }
  return table;
}

struct Bucket {
  std::uint32_t streamPosition;
  std::uint16_t offsetInRecord;
};

// SST, continued in CONTINUE records where it outgrows a record. A string's
// count, flags and first character stay in one record; characters carried
// into a CONTINUE record get a fresh flags byte there.
void WriteStringTable(RecordWriter& writer, const StringTable& table) {
  const std::size_t perBucket =
      std::max(kMinStringsPerBucket, (table.unique.size() + kMaxExtSstBuckets - 1) / kMaxExtSstBuckets);
  std::vector<Bucket> buckets;
  Bytes body = writer.Begin(kSst);
  body.U32(table.references).U32(static_cast<std::uint32_t>(table.unique.size()));
  // The body's bytes go on into the new record.
  const auto carryOn = [&] {
    writer.End();
    writer.Begin(kContinue);
  };
  for (std::size_t i = 0; i < table.unique.size(); ++i) {
    std::string_view text = *table.unique[i];
    if (writer.Room() < 4) carryOn();
    if (i % perBucket == 0) {
      buckets.push_back({static_cast<std::uint32_t>(writer.Position()), static_cast<std::uint16_t>(writer.OffsetInRecord())});
    }
    body.U16(static_cast<std::uint16_t>(text.size())).U8(0);
    while (true) {
      const std::size_t part = std::min(text.size(), writer.Room());
      body.Raw(text.substr(0, part));
      text.remove_prefix(part);
      if (text.empty()) break;
      carryOn();
      body.U8(0);
    }
  }
  writer.End();
  writer.Record(kExtSst, Body([&](Bytes& b) {
    b.U16(static_cast<std::uint16_t>(perBucket));
    for (const Bucket& bucket : buckets) b.U32(bucket.streamPosition).U16(bucket.offsetInRecord).U16(0);
  }));
}

void WriteSheet(RecordWriter& writer, const Sheet& sheet, const StringTable& strings) {
  WriteBof(writer, kWorksheetSubstream);
  // Automatic page breaks shown, outline symbols and their summaries below and right.
  writer.Record(kWsBool, Body([](Bytes& b) { b.U16(0x04C1); }));
  for (const std::pair<const int, int>& columnWidth : sheet.columnWidths) {
    const auto column = static_cast<std::uint16_t>(columnWidth.first);
    const auto width = static_cast<std::uint16_t>(columnWidth.second * 256);
    writer.Record(kColInfo, Body([&](Bytes& b) {
      b.U16(column).U16(column);
      b.U16(width).U16(kCellXf).U16(0).U16(0);
    }));
  }
  std::uint32_t firstRow = 0, lastRow = 0;
  std::uint16_t firstColumn = 0, lastColumn = 0;
  if (!sheet.cells.empty()) {
    firstRow = static_cast<std::uint32_t>(sheet.cells.begin()->first.row);
    lastRow = static_cast<std::uint32_t>(sheet.cells.rbegin()->first.row) + 1;
    firstColumn = kMaxColumns - 1;
    for (const auto& [place, value] : sheet.cells) {
      firstColumn = std::min(firstColumn, static_cast<std::uint16_t>(place.column));
      lastColumn = std::max(lastColumn, static_cast<std::uint16_t>(place.column + 1));
    }
  }
  writer.Record(kDimensions, Body([&](Bytes& b) { b.U32(firstRow).U32(lastRow).U16(firstColumn).U16(lastColumn).U16(0); }));
  for (const auto& [place, value] : sheet.cells) {
    const bool isText = std::holds_alternative<std::string>(value);
    Bytes cell = writer.Begin(isText ? kLabelSst : kNumber);
    cell.U16(static_cast<std::uint16_t>(place.row)).U16(static_cast<std::uint16_t>(place.column)).U16(kCellXf);
    if (isText) {
      cell.U32(strings.index.at(std::get<std::string>(value)));
    } else {
      cell.F64(std::get<double>(value));
    }
    writer.End();
  }
  // Grid, headers, zeros, outline symbols shown; the sheet selected and shown.
  writer.Record(kWindow2, Body([](Bytes& b) { b.U16(0x06B6).U16(0).U16(0).U16(0x40).U16(0).U16(0).U16(0).U32(0); }));
  writer.Record(kEof, {});
}

}  // namespace

std::string WorkbookStream(const Sheet& sheet) {
  const StringTable strings = CollectStrings(sheet);
  RecordWriter writer;
  WriteBof(writer, kGlobalsSubstream);
  writer.Record(kCodePage, Body([](Bytes& b) { b.U16(kUtf16CodePage); }));
  WriteFormatting(writer);
  // The sheet's place in the stream is known once the globals are written.
  const std::size_t sheetOffsetAt = writer.Position() + kRecordHeader;
  writer.Record(kBoundSheet, Body([&](Bytes& b) { b.U32(0).U8(0).U8(0).ShortText(sheet.name); }));
  WriteStringTable(writer, strings);
  writer.Record(kEof, {});
  writer.Patch32(sheetOffsetAt, static_cast<std::uint32_t>(writer.Position()));
  WriteSheet(writer, sheet, strings);
  return writer.Take();
}

// The spreadsheet application keeps the stream out of the container's mini
// stream, where some readers do not look for it: zeros after the last EOF
// make it at least the mini stream's limit long.
std::optional<std::string> WorkbookFile(const Sheet& sheet) {
  constexpr std::size_t kMiniStreamLimit = 4096;
  std::string stream = WorkbookStream(sheet);
  if (stream.size() < kMiniStreamLimit) stream.resize(kMiniStreamLimit, '\0');
  return CompoundFileWithStream("Workbook", stream);
}

}  // namespace xls
