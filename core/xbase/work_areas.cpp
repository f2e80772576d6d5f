// The open-table set by alias and the selected work area.

#include "core/xbase/work_areas.h"

#include "core/xbase/dbf_format.h"

namespace vadrel::xbase {

// A destructor cannot report: whoever needs to know closes the set first.
WorkAreas::~WorkAreas() { (void)CloseAll(); }

std::string WorkAreas::TablePath(const std::string& name) const {
  std::string path = DirName(name).empty() ? JoinPath(default_folder_, name) : name;
  std::string base = BaseName(path);
  if (base.find('.') == std::string::npos) path += ".dbf";
  return path;
}

int WorkAreas::Find(const std::string& alias) const {
  // Compared without regard to ASCII case, without copies: screens look
  // tables up by alias at every step.
  auto same = [&alias](const std::string& other) {
    if (other.size() != alias.size()) return false;
    for (size_t k = 0; k < alias.size(); ++k) {
      char a = alias[k], b = other[k];
      if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
      if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
      if (a != b) return false;
    }
    return true;
  };
  for (size_t i = 0; i < areas_.size(); ++i) {
    if (same(areas_[i].alias)) return static_cast<int>(i);
  }
  return -1;
}

Status WorkAreas::Use(const std::string& name, const std::string& alias, ShareMode mode) {
  if (alias.empty() || Find(alias) >= 0)
    return Status::InvalidArgument("alias '" + alias + "' is already in use");
  std::unique_ptr<Table> table;
  VADREL_RETURN_IF_ERROR(Table::Open(fs_, TablePath(name), mode, &table));
  areas_.push_back(Area{alias, std::move(table)});
  selected_ = alias;
  return Status::Ok();
}

Status WorkAreas::Close(const std::string& alias) {
  int i = Find(alias);
  if (i < 0) return Status::Ok();
  Status st = areas_[static_cast<size_t>(i)].table->Close();
  if (UpperName(selected_) == UpperName(alias)) selected_.clear();
  areas_.erase(areas_.begin() + i);
  return st;
}

Status WorkAreas::CloseAll() {
  Status first;
  for (Area& area : areas_) {
    Status st = area.table->Close();
    if (first.ok()) first = st;
  }
  areas_.clear();
  selected_.clear();
  return first;
}

Table* WorkAreas::Get(const std::string& alias) const {
  int i = Find(alias);
  return i < 0 ? nullptr : areas_[static_cast<size_t>(i)].table.get();
}

bool WorkAreas::Select(const std::string& alias) {
  int i = Find(alias);
  if (i < 0) return false;
  selected_ = areas_[static_cast<size_t>(i)].alias;
  return true;
}

Table* WorkAreas::Selected() const { return selected_.empty() ? nullptr : Get(selected_); }

std::vector<std::string> WorkAreas::Aliases() const {
  std::vector<std::string> out;
  for (const Area& a : areas_) out.push_back(a.alias);
  return out;
}

}  // namespace vadrel::xbase
