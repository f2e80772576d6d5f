// ValueStore: a hash map from upper-case names to values, and the scoped
// declarations of the calculation windows.

#include "core/store/value_store.h"

#include <algorithm>

#include "core/base/text.h"

namespace vadrel::store {

namespace {

// Calls f with the upper-case form of name. Names are short: they are
// upper-cased on the stack, so looking a value up allocates nothing.
template <typename F>
auto WithUpperName(std::string_view name, F&& f) {
  char buf[64];
  if (name.size() > sizeof buf) {
    const std::string up = ToUpperAscii(name);
    return f(std::string_view(up));
  }
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    buf[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return f(std::string_view(buf, name.size()));
}

}  // namespace

void ValueStore::Set(std::string_view name, Value value) {
  WithUpperName(name, [&](std::string_view up) {
    // One hash: try_emplace leaves value alone when the name is there.
    auto [it, added] = values_.try_emplace(std::string(up), std::move(value));
    if (!added) it->second = std::move(value);
    return 0;
  });
}

const Value* ValueStore::Find(std::string_view name) const {
  auto it = WithUpperName(name, [this](std::string_view up) { return values_.find(up); });
  return it == values_.end() ? nullptr : &it->second;
}

Value* ValueStore::FindMutable(std::string_view name) {
  auto it = WithUpperName(name, [this](std::string_view up) { return values_.find(up); });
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

bool ValueStore::Release(std::string_view name) {
  auto it = WithUpperName(name, [this](std::string_view up) { return values_.find(up); });
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

size_t ValueStore::ReleasePrefix(std::string_view prefix) {
  const std::string p = ToUpperAscii(prefix);
  return std::erase_if(values_, [&p](const auto& entry) { return entry.first.starts_with(p); });
}

std::vector<std::string> ValueStore::Names(std::string_view prefix) const {
  const std::string p = ToUpperAscii(prefix);
  std::vector<std::string> names;
  for (const auto& entry : values_) {
    if (entry.first.starts_with(p)) names.push_back(entry.first);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::pair<std::string, Value>> ValueStore::Entries() const {
  return {values_.begin(), values_.end()};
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
