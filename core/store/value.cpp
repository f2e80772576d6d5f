// Value: construction, kind-checked access, equality, and the text forms of
// numbers and of dates with time shared by the saved files and the driver.

#include "core/store/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace vadrel::store {

Value Value::Text(std::string utf8) {
  Value v;
  v.kind_ = Kind::kText;
  v.text_ = std::move(utf8);
  return v;
}

Value Value::Number(double n) {
  Value v;
  v.kind_ = Kind::kNumber;
  v.number_ = n;
  return v;
}

Value Value::FromDate(Date d) {
  Value v;
  v.kind_ = Kind::kDate;
  v.date_ = d;
  return v;
}

Value Value::DateTime(double julian_with_fraction) {
  Value v;
  v.kind_ = Kind::kDateTime;
  v.number_ = julian_with_fraction;
  return v;
}

Value Value::Logical(bool b) {
  Value v;
  v.kind_ = Kind::kLogical;
  v.logical_ = b;
  return v;
}

Value Value::List(std::vector<Value> items) {
  Value v;
  v.kind_ = Kind::kList;
  v.list_ = std::move(items);
  return v;
}

const std::string& Value::text() const {
  static const std::string kEmpty;
  return kind_ == Kind::kText ? text_ : kEmpty;
}

double Value::number() const { return kind_ == Kind::kNumber ? number_ : 0.0; }
Date Value::date() const { return kind_ == Kind::kDate ? date_ : Date(); }
double Value::date_time() const { return kind_ == Kind::kDateTime ? number_ : 0.0; }
bool Value::logical() const { return kind_ == Kind::kLogical && logical_; }

const std::vector<Value>& Value::list() const {
  static const std::vector<Value> kEmpty;
  return kind_ == Kind::kList ? list_ : kEmpty;
}

std::vector<Value>* Value::mutable_list() { return kind_ == Kind::kList ? &list_ : nullptr; }

char Value::TypeLetter() const {
  switch (kind_) {
    case Kind::kText: return 'C';
    case Kind::kNumber: return 'N';
    case Kind::kDate: return 'D';
    case Kind::kDateTime: return 'T';
    case Kind::kLogical: return 'L';
    case Kind::kList: return 'A';
    case Kind::kNil: break;
  }
  return 'U';
}

bool operator==(const Value& a, const Value& b) {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Value::Kind::kNil: return true;
    case Value::Kind::kText: return a.text_ == b.text_;
    case Value::Kind::kNumber:
    case Value::Kind::kDateTime: return a.number_ == b.number_;
    case Value::Kind::kDate: return a.date_ == b.date_;
    case Value::Kind::kLogical: return a.logical_ == b.logical_;
    case Value::Kind::kList: return a.list_ == b.list_;
  }
  return false;
}

std::string NumberText(double n) {
  // The longest fixed form of a double is the smallest subnormal: "0." and
  // 324 more digits, plus a sign.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed);
  if (ec != std::errc()) return "nan";  // cannot happen with this buffer
  return std::string(buf, end);
}

std::string DateTimeText(double julian_with_fraction) {
  const double x = julian_with_fraction;
  if (!std::isfinite(x) || x <= 0 || x >= static_cast<double>(Date::kMaxJulian + 1)) return "";
  long day = static_cast<long>(std::floor(x));
  long long ms = std::llround((x - static_cast<double>(day)) * 86400000.0);
  if (ms >= 86400000) {
    ++day;
    ms -= 86400000;
  }
  std::optional<Date> d = Date::FromJulian(day);
  if (!d || d->IsEmpty()) return "";
  const int secs = static_cast<int>(ms / 1000);  // 0 .. 86399
  char time[32];
  std::snprintf(time, sizeof time, " %02d:%02d:%02d", secs / 3600, secs / 60 % 60, secs % 60);
  return d->ToDmy() + time;
}

}  // namespace vadrel::store
