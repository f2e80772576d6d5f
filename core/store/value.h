// Value: one entry of the named value store. A value is a text (UTF-8), a
// number, a date, a date with time of day, a logical, a list of values, or
// nil (no value at all), and is copied like any other value type.
#pragma once

#include <string>
#include <vector>

#include "core/base/date.h"

namespace vadrel::store {

class Value {
 public:
  enum class Kind { kNil, kText, kNumber, kDate, kDateTime, kLogical, kList };

  // Nil.
  Value() = default;

  static Value Text(std::string utf8);
  static Value Number(double n);
  static Value FromDate(Date d);
  // A day and time of day: the Julian day number plus the fraction of the
  // day elapsed since midnight (0.5 is noon). 0 is the empty date with time.
  static Value DateTime(double julian_with_fraction);
  static Value Logical(bool b);
  static Value List(std::vector<Value> items);

  Kind kind() const { return kind_; }
  bool is_nil() const { return kind_ == Kind::kNil; }
  bool is_text() const { return kind_ == Kind::kText; }
  bool is_number() const { return kind_ == Kind::kNumber; }
  bool is_date() const { return kind_ == Kind::kDate; }
  bool is_date_time() const { return kind_ == Kind::kDateTime; }
  bool is_logical() const { return kind_ == Kind::kLogical; }
  bool is_list() const { return kind_ == Kind::kList; }

  // The contents. Asking a value of another kind gives the default of the
  // kind asked for: "", 0, the empty date, 0, false, the empty list.
  const std::string& text() const;
  double number() const;
  Date date() const;
  double date_time() const;
  bool logical() const;
  const std::vector<Value>& list() const;
  // The elements of a list, to change in place; nullptr when not a list.
  std::vector<Value>* mutable_list();

  // One letter for the kind: C N D T L A, and U for nil.
  char TypeLetter() const;

  // Same kind and same contents; numbers compare as doubles (so 0 == -0 and
  // NaN never equals itself), lists element by element.
  friend bool operator==(const Value& a, const Value& b);

 private:
  Kind kind_ = Kind::kNil;
  std::string text_;
  double number_ = 0;  // number, or Julian day with fraction
  Date date_;
  bool logical_ = false;
  std::vector<Value> list_;
};

// The shortest decimal text without exponent that reads back as the same
// double: 2012 -> "2012", 56.7 -> "56.7", 0.1234567 -> "0.1234567",
// -0.5 -> "-0.5", 1e20 -> "100000000000000000000". Infinities and NaN give
// "inf", "-inf" and "nan".
std::string NumberText(double n);

// A date with time as "dd/mm/yyyy hh:mm:ss" (the fraction of the day rounded
// to the millisecond, then cut to the second); "" for 0, and for a value
// whose day is not a date (negative, beyond 31/12/9999, not finite).
std::string DateTimeText(double julian_with_fraction);

}  // namespace vadrel::store
