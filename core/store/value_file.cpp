// Value files: building the records of a store into one buffer written in a
// single piece, and reading a file whole, checking every record before any
// of it is handed over.

#include "core/store/value_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/base/coding.h"
#include "core/base/text.h"

namespace vadrel::store {
namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kNameField = 11;  // 10 characters and a 0 byte
constexpr size_t kNameLength = 10;
constexpr size_t kTypeAt = 11;
constexpr size_t kLowAt = 16;   // text length low byte, or number width
constexpr size_t kHighAt = 17;  // text length high byte, or number decimals
constexpr uint8_t kText = 'C' + 128;
constexpr uint8_t kNumber = 'N' + 128;
constexpr uint8_t kDate = 'D' + 128;
constexpr uint8_t kLogical = 'L' + 128;
constexpr uint8_t kDateTime = 'T' + 128;
constexpr char kEndByte = 0x1A;
constexpr size_t kMaxTextBytes = 32766;  // longer texts are not saved
// No saved calculation comes near this; a bigger file is not a value file.
constexpr uint64_t kMaxFileSize = 64u << 20;

bool VisibleAscii(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

std::string Le64(double d) {
  std::string b(8, '\0');
  PutLe(MutableBytes(b), 0, 8, std::bit_cast<uint64_t>(d));
  return b;
}

// The number's own display format: as many decimals as its NumberText has,
// and the width of that text, kept within one byte each.
void DisplayFormat(double n, uint8_t* width, uint8_t* decimals) {
  const std::string s = NumberText(n);
  const size_t point = s.find('.');
  const size_t int_width = point == std::string::npos ? s.size() : point;
  size_t dec = point == std::string::npos ? 0 : s.size() - point - 1;
  if (dec > 0 && int_width + dec + 1 > 255) dec = int_width + 2 > 255 ? 0 : 255 - int_width - 1;
  const size_t w = dec > 0 ? int_width + dec + 1 : std::min<size_t>(int_width, 255);
  *width = static_cast<uint8_t>(w);
  *decimals = static_cast<uint8_t>(dec);
}

// Header and data of one value; false for the kinds a value file skips.
bool EncodeRecord(const std::string& name, const Value& v, std::string* out) {
  std::string header(kHeaderSize, '\0');
  std::span<uint8_t> h = MutableBytes(header);
  std::string data;
  switch (v.kind()) {
    case Value::Kind::kText: {
      std::string bytes = Utf8ToCp1252(v.text());
      if (bytes.size() > kMaxTextBytes) return false;
      data = bytes + '\0';
      h[kTypeAt] = kText;
      PutLe16(h, kLowAt, static_cast<uint16_t>(data.size()));
      break;
    }
    case Value::Kind::kNumber:
      data = Le64(v.number());
      h[kTypeAt] = kNumber;
      DisplayFormat(v.number(), &h[kLowAt], &h[kHighAt]);
      break;
    case Value::Kind::kDate:
      data = Le64(static_cast<double>(v.date().Julian()));
      h[kTypeAt] = kDate;
      h[kLowAt] = 1;
      break;
    case Value::Kind::kLogical:
      data = std::string(1, v.logical() ? '\1' : '\0');
      h[kTypeAt] = kLogical;
      h[kLowAt] = 1;
      break;
    default: return false;
  }
  PutBytes(h, 0, std::string_view(name).substr(0, kNameLength));
  *out += header;
  *out += data;
  return true;
}

class RecordReader {
 public:
  RecordReader(const std::string& path, const std::string& bytes) : path_(path), bytes_(bytes) {}

  Status ReadAll(std::vector<ValueRecord>* records) {
    size_t pos = 0;
    for (int n = 1; pos < bytes_.size() && bytes_[pos] != kEndByte; ++n) {
      record_ = n;
      if (bytes_.size() - pos < kHeaderSize) {
        return Damaged(pos, std::to_string(bytes_.size() - pos) +
                                " bytes at the end are neither a record nor the end byte 0x1A");
      }
      ValueRecord r;
      VADREL_RETURN_IF_ERROR(Record(pos, &r, &pos));
      records->push_back(std::move(r));
    }
    return Status::Ok();
  }

 private:
  Status Damaged(size_t at, const std::string& what) const {
    std::string where = record_ > 0 ? "record " + std::to_string(record_) + " at offset " : "offset ";
    return Status::Corruption(path_ + ": damaged value file: " + where + std::to_string(at) + ": " + what);
  }

  std::span<const uint8_t> bytes() const { return Bytes(bytes_); }

  double DoubleAt(size_t at) const { return std::bit_cast<double>(GetLe(bytes(), at, 8)); }

  // Checks that the record's data of n bytes lies inside the file.
  Status Fits(size_t at, size_t n, const char* what) const {
    if (n <= bytes_.size() - at) return Status::Ok();
    return Damaged(at, std::string(what) + " of " + std::to_string(n) + " bytes runs past the end of the file");
  }

  Status Record(size_t at, ValueRecord* r, size_t* next) const {
    const std::string_view field = std::string_view(bytes_).substr(at, kNameField);
    const size_t end = field.find('\0');
    if (end == std::string_view::npos) return Damaged(at, "the name is not ended by a 0 byte");
    const std::string_view name = field.substr(0, end);
    if (!VisibleAscii(name)) {
      return Damaged(at, name.empty() ? std::string("the name is empty")
                                      : "the name holds bytes that are not visible ASCII");
    }
    r->first = std::string(name);
    const uint8_t code = bytes()[at + kTypeAt];
    const uint8_t low = bytes()[at + kLowAt];
    const uint8_t high = bytes()[at + kHighAt];
    const size_t data = at + kHeaderSize;
    switch (code) {
      case kText: {
        const size_t len = low + 256u * high;
        if (len == 0) return Damaged(at, "a text of length 0 (it counts its 0 byte)");
        VADREL_RETURN_IF_ERROR(Fits(data, len, "a text"));
        r->second = Value::Text(Cp1252ToUtf8(std::string_view(bytes_).substr(data, len - 1)));
        *next = data + len;
        return Status::Ok();
      }
      case kNumber:
        VADREL_RETURN_IF_ERROR(Fits(data, 8, "a number"));
        r->second = Value::Number(DoubleAt(data));
        *next = data + 8;
        return Status::Ok();
      case kDate: {
        VADREL_RETURN_IF_ERROR(Fits(data, 8, "a date"));
        const double d = DoubleAt(data);
        std::optional<Date> day;
        if (std::isfinite(d) && d >= 0 && d < static_cast<double>(Date::kMaxJulian + 1))
          day = Date::FromJulian(static_cast<long>(d));
        if (!day) return Damaged(data, "the day number " + NumberText(d) + " is not a date");
        r->second = Value::FromDate(*day);
        *next = data + 8;
        return Status::Ok();
      }
      case kDateTime: {
        VADREL_RETURN_IF_ERROR(Fits(data, 8, "a date with time"));
        const double d = DoubleAt(data);
        bool ok = std::isfinite(d) && d >= 0 && d < static_cast<double>(Date::kMaxJulian + 1);
        if (ok) ok = Date::FromJulian(static_cast<long>(d)).has_value();
        if (!ok) return Damaged(data, "the day number " + NumberText(d) + " is not a date");
        r->second = Value::DateTime(d);
        *next = data + 8;
        return Status::Ok();
      }
      case kLogical:
        VADREL_RETURN_IF_ERROR(Fits(data, 1, "a logical"));
        r->second = Value::Logical(bytes()[data] != 0);
        *next = data + 1;
        return Status::Ok();
      default: break;
    }
    static const char kHex[] = "0123456789ABCDEF";
    return Damaged(at + kTypeAt, std::string("unknown type code 0x") + kHex[code >> 4] + kHex[code & 15]);
  }

  const std::string& path_;
  const std::string& bytes_;
  int record_ = 0;
};

}  // namespace

Status WriteValueFile(FileSystem& fs, const std::string& path, const ValueStore& store,
                      std::string_view prefix) {
  std::string bytes;
  const std::vector<std::string> names = store.Names(prefix);
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!EncodeRecord(*it, *store.Find(*it), &bytes)) continue;
    if (!VisibleAscii(std::string_view(*it).substr(0, kNameLength))) {
      return Status::InvalidArgument(path + ": the value name \"" + *it +
                                     "\" cannot be saved: its first 10 characters must be visible ASCII");
    }
  }
  bytes.push_back(kEndByte);
  return ReplaceFile(fs, path, bytes);
}

Status ReadValueFile(FileSystem& fs, const std::string& path, std::vector<ValueRecord>* records) {
  std::string real;
  VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs, path, &real));
  if (real.empty()) return Status::NotFound(path + ": no such file");
  std::unique_ptr<File> file;
  VADREL_RETURN_IF_ERROR(fs.Open(real, OpenMode::kReadOnly, &file));
  uint64_t size = 0;
  VADREL_RETURN_IF_ERROR(file->Size(&size));
  if (size > kMaxFileSize) return Status::Corruption(real + ": too large to be a value file");
  std::string bytes(static_cast<size_t>(size), '\0');
  VADREL_RETURN_IF_ERROR(file->ReadExact(0, bytes.size(), bytes.data()));
  std::vector<ValueRecord> read;
  VADREL_RETURN_IF_ERROR(RecordReader(real, bytes).ReadAll(&read));
  *records = std::move(read);
  return Status::Ok();
}

void ApplyValues(ValueStore& store, const std::vector<ValueRecord>& records) {
  for (const auto& [name, value] : records) store.Set(name, value);
}

Status RestoreValueFile(FileSystem& fs, const std::string& path, ValueStore& store) {
  std::vector<ValueRecord> records;
  VADREL_RETURN_IF_ERROR(ReadValueFile(fs, path, &records));
  ApplyValues(store, records);
  return Status::Ok();
}

}  // namespace vadrel::store
