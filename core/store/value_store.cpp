// ValueStore: a sorted map from upper-case names to values, and the scoped
// declarations of the calculation windows.

#include "core/store/value_store.h"

#include "core/base/text.h"

namespace vadrel::store {

void ValueStore::Set(std::string_view name, Value value) {
  values_.insert_or_assign(ToUpperAscii(name), std::move(value));
}

const Value* ValueStore::Find(std::string_view name) const {
  auto it = values_.find(ToUpperAscii(name));
  return it == values_.end() ? nullptr : &it->second;
}

Value* ValueStore::FindMutable(std::string_view name) {
  auto it = values_.find(ToUpperAscii(name));
  return it == values_.end() ? nullptr : &it->second;
}

std::string ValueStore::GetText(std::string_view name) const {
  const Value* v = Find(name);
  return v ? v->text() : std::string();
}

double ValueStore::GetNumber(std::string_view name) const {
  const Value* v = Find(name);
  return v ? v->number() : 0.0;
}

Date ValueStore::GetDate(std::string_view name) const {
  const Value* v = Find(name);
  return v ? v->date() : Date();
}

bool ValueStore::GetLogical(std::string_view name) const {
  const Value* v = Find(name);
  return v && v->logical();
}

bool ValueStore::Release(std::string_view name) { return values_.erase(ToUpperAscii(name)) > 0; }

size_t ValueStore::ReleasePrefix(std::string_view prefix) {
  const std::string p = ToUpperAscii(prefix);
  // The names that begin with p form one run of the sorted map.
  auto first = values_.lower_bound(p);
  auto last = first;
  size_t n = 0;
  while (last != values_.end() && last->first.starts_with(p)) {
    ++last;
    ++n;
  }
  values_.erase(first, last);
  return n;
}

std::vector<std::string> ValueStore::Names(std::string_view prefix) const {
  const std::string p = ToUpperAscii(prefix);
  std::vector<std::string> names;
  for (auto it = values_.lower_bound(p); it != values_.end() && it->first.starts_with(p); ++it)
    names.push_back(it->first);
  return names;
}

ScopedValues::ScopedValues(ValueStore& store,
                           std::initializer_list<std::pair<std::string_view, Value>> values)
    : store_(store) {
  for (const auto& [name, initial] : values) Declare(name, initial);
}

void ScopedValues::Declare(std::string_view name, Value initial) {
  std::optional<Value> before;
  if (const Value* v = store_.Find(name)) before = *v;
  saved_.emplace_back(std::string(name), std::move(before));
  store_.Set(name, std::move(initial));
}

ScopedValues::~ScopedValues() {
  // Newest first, so a name declared twice ends with what it held before
  // the first declaration.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second)
      store_.Set(it->first, std::move(*it->second));
    else
      store_.Release(it->first);
  }
}

}  // namespace vadrel::store
