// Work areas: the set of tables open under their aliases, each with its own
// current record, order, scope and filter, and the one that is selected.
// Operations that name no alias act on the selected table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/xbase/table.h"

namespace vadrel::xbase {

class WorkAreas {
 public:
  explicit WorkAreas(FileSystem& fs) : fs_(fs) {}
  ~WorkAreas();
  WorkAreas(const WorkAreas&) = delete;
  WorkAreas& operator=(const WorkAreas&) = delete;

  FileSystem& fs() { return fs_; }
  // Folder searched for table names given without a folder.
  void set_default_folder(std::string folder) { default_folder_ = std::move(folder); }
  const std::string& default_folder() const { return default_folder_; }
  // The path a table name stands for: names with a folder are kept; others
  // are looked up in the default folder. ".dbf" is added when there is no extension.
  std::string TablePath(const std::string& name) const;

  // Opens a table in a new work area under alias (case-insensitive) and
  // selects it. InvalidArgument when the alias is in use; otherwise the
  // failures of Table::Open.
  Status Use(const std::string& name, const std::string& alias, ShareMode mode);
  Status Close(const std::string& alias);
  Status CloseAll();  // reports the first failure but closes every table

  Table* Get(const std::string& alias) const;  // nullptr when not open
  bool Select(const std::string& alias);     // false (and no change) when not open
  Table* Selected() const;
  const std::string& SelectedAlias() const { return selected_; }
  std::vector<std::string> Aliases() const;  // in opening order, as given

 private:
  struct Area {
    std::string alias;
    std::unique_ptr<Table> table;
  };
  int Find(const std::string& alias) const;

  FileSystem& fs_;
  std::string default_folder_;
  std::vector<Area> areas_;
  std::string selected_;
};

// Remembers the selected work area and selects it again when it ends, as
// screens do around their work.
class ScopedSelection {
 public:
  explicit ScopedSelection(WorkAreas& areas) : areas_(areas), alias_(areas.SelectedAlias()) {}
  ~ScopedSelection() { areas_.Select(alias_); }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;

 private:
  WorkAreas& areas_;
  std::string alias_;
};

}  // namespace vadrel::xbase
