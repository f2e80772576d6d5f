// ValueStore: the program-wide named values through which the calculation
// windows, their calculations and their sheets share data. ScopedValues
// declares a window's values when it opens and discards them when it closes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/date.h"
#include "core/store/value.h"

namespace vadrel::store {

// Names are kept in upper case: every name given to the store is
// upper-cased (ASCII letters only) first, so "wm_dfventa" and "WM_DFVENTA"
// are the same value. Nothing else about a name is checked here; the saved
// files take only names that are visible ASCII (see value_file.h).
class ValueStore {
 public:
  // Creates the value, or replaces the value of that name whatever its kind.
  void Set(std::string_view name, Value value);
  void SetText(std::string_view name, std::string utf8) { Set(name, Value::Text(std::move(utf8))); }
  void SetNumber(std::string_view name, double n) { Set(name, Value::Number(n)); }
  void SetDate(std::string_view name, Date d) { Set(name, Value::FromDate(d)); }
  void SetLogical(std::string_view name, bool b) { Set(name, Value::Logical(b)); }

  // The value of that name; nullptr when there is none. The pointer stays
  // valid until that name is released (setting it again keeps it valid).
  const Value* Find(std::string_view name) const;
  Value* FindMutable(std::string_view name);
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  // The contents when the value exists and is of that kind; otherwise "",
  // 0, the empty date or false.
  std::string GetText(std::string_view name) const;
  double GetNumber(std::string_view name) const;
  Date GetDate(std::string_view name) const;
  bool GetLogical(std::string_view name) const;

  // Removes the value; false when there was none.
  bool Release(std::string_view name);
  // Removes every value whose name begins with prefix (without regard to
  // case); returns how many. An empty prefix removes everything.
  size_t ReleasePrefix(std::string_view prefix);

  // The upper-case names, in ascending byte order, of the values whose
  // names begin with prefix (without regard to case); all names by default.
  std::vector<std::string> Names(std::string_view prefix = {}) const;
  size_t size() const { return values_.size(); }
  // Every name with its value, in no particular order: a copy of the whole
  // store, to be put back later.
  std::vector<std::pair<std::string, Value>> Entries() const;

 private:
  // Hashed upper-case names, looked up through a string_view.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Value, NameHash, std::equal_to<>> values_;
};

// Declares values for the life of the object, the way a calculation window
// holds its inputs and results: each name is set to its initial value on
// declaration; at the end every declared name gets back what it held before
// (or is released when it did not exist). Values the window set without
// declaring them stay. The store must outlive the object.
class ScopedValues {
 public:
  ScopedValues(ValueStore& store, std::initializer_list<std::pair<std::string_view, Value>> values);
  explicit ScopedValues(ValueStore& store) : store_(store) {}
  ~ScopedValues();
  ScopedValues(const ScopedValues&) = delete;
  ScopedValues& operator=(const ScopedValues&) = delete;

  // Declares one more value (sets it now, restores it at the end).
  void Declare(std::string_view name, Value initial);

 private:
  ValueStore& store_;
  // Each declared name with what it held before, in declaration order.
  std::vector<std::pair<std::string, std::optional<Value>>> saved_;
};

}  // namespace vadrel::store
