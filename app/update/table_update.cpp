// Replacing the reference tables from the update server's archive.

#include "app/update/table_update.h"

#include <algorithm>
#include <set>

#include "app/tables/open_tables.h"
#include "app/tables/table_files.h"
#include "app/update/download.h"
#include "core/base/text.h"
#include "core/store/alias_names.h"
#include "core/store/catalog.h"
#include "core/store/field_names.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

// The catalogue entry whose file (or index file) is this name; nullptr
// when none. *index tells a .cdx.
const store::TableSpec* SpecOfFile(const std::string& name, bool* index) {
  const std::string upper = ToUpperAscii(name);
  for (const store::TableSpec& spec : store::Catalog()) {
    if (spec.folder != store::Folder::kWorking) continue;
    if (upper == ToUpperAscii(spec.file)) {
      *index = false;
      return &spec;
    }
    if (!spec.tags.empty() && upper == ToUpperAscii(ReplaceExtension(spec.file, ".cdx"))) {
      *index = true;
      return &spec;
    }
  }
  return nullptr;
}

Status EmptyFolder(FileSystem& fs, const std::string& folder) {
  VADREL_RETURN_IF_ERROR(fs.CreateDir(folder));
  std::vector<std::string> names;
  VADREL_RETURN_IF_ERROR(fs.ListDir(folder, &names));
  for (const std::string& n : names) VADREL_RETURN_IF_ERROR(fs.Remove(JoinPath(folder, n)));
  return Status::Ok();
}

struct StagedFile {
  std::string final_path;  // in the working folder
  std::string bytes;
};

// Unpacks the tables into the staging folder, checks each against the
// catalogue and builds its index there; the files to install come back in
// *staged (every table with its index when it has tags).
Status Stage(Program& program, const std::vector<ArchiveEntry>& entries, std::vector<StagedFile>* staged) {
  FileSystem& fs = program.fs;
  const std::string folder = JoinPath(program.program_folder, kStagingFolder);
  std::vector<const store::TableSpec*> tables;
  std::set<std::string> seen;
  for (const ArchiveEntry& e : entries) {
    if (!seen.insert(ToUpperAscii(e.name)).second) {
      return Status::InvalidArgument("El archivo de tablas trae dos veces " + e.name);
    }
  }
  for (const ArchiveEntry& e : entries) {
    bool index = false;
    const store::TableSpec* spec = SpecOfFile(e.name, &index);
    if (spec == nullptr) return Status::InvalidArgument(e.name + " no es una tabla del programa");
    if (index) {
      if (seen.count(ToUpperAscii(spec->file)) == 0) {
        return Status::InvalidArgument("El archivo de tablas trae el indice " + e.name + " sin su tabla " + spec->file);
      }
      continue;  // the index is built anew from the records below
    }
    tables.push_back(spec);
  }
  if (tables.empty()) return Status::InvalidArgument("El archivo de tablas no trae ninguna tabla");
  VADREL_RETURN_IF_ERROR(EmptyFolder(fs, folder));
  for (const ArchiveEntry& e : entries) {
    bool index = false;
    const store::TableSpec* spec = SpecOfFile(e.name, &index);
    if (index) continue;
    VADREL_RETURN_IF_ERROR(WriteNewFile(fs, JoinPath(folder, spec->file), e.bytes));
  }
  for (const store::TableSpec* spec : tables) {
    const std::string path = JoinPath(folder, spec->file);
    std::unique_ptr<xbase::Table> table;
    VADREL_RETURN_IF_ERROR(xbase::Table::Open(fs, path, xbase::ShareMode::kExclusive, &table));
    VADREL_RETURN_IF_ERROR(CheckTableFields(*table, *spec));
    if (!spec->tags.empty()) VADREL_RETURN_IF_ERROR(BuildCatalogTags(*table, *spec));
    VADREL_RETURN_IF_ERROR(table->Close());
    table.reset();
    StagedFile dbf{JoinPath(program.working_folder, spec->file), std::string()};
    VADREL_RETURN_IF_ERROR(ReadWholeFile(fs, path, &dbf.bytes));
    staged->push_back(std::move(dbf));
    if (!spec->tags.empty()) {
      const std::string cdx_name = ReplaceExtension(spec->file, ".cdx");
      std::string cdx_path;
      VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs, JoinPath(folder, cdx_name), &cdx_path));
      StagedFile cdx{JoinPath(program.working_folder, cdx_name), std::string()};
      VADREL_RETURN_IF_ERROR(ReadWholeFile(fs, cdx_path, &cdx.bytes));
      staged->push_back(std::move(cdx));
    }
  }
  return Status::Ok();
}

Status Replace(FileSystem& fs, const std::vector<StagedFile>& files) {
  std::vector<NewFile> group;
  for (const StagedFile& f : files) {
    group.push_back({f.final_path, [&fs, &f](const std::string& temp) { return WriteNewFile(fs, temp, f.bytes); }});
  }
  return ReplaceFiles(fs, group);
}

// Reopens the table set and the startup record after the files moved.
Status Reopen(Program& program) {
  CountingProgress bar;
  Status why;
  if (!OpenTablesWithProgress(program, bar, &why)) {
    static_cast<void>(program.tables.CloseAll());  // what is told is why the set did not open
    return why.ok() ? Status::IOError("las tablas no pudieron abrirse") : why;
  }
  return OpenStartupRecord(program);
}

}  // namespace

std::string UpdateBaseUrl(Program& program) {
  xbase::Table* inicia = program.tables.Get(aliases::Inicia);
  if (inicia == nullptr || !inicia->GoTop().ok() || inicia->Eof()) return "";
  return Trim(inicia->GetString(fields::UrlActua));
}

std::string RefuseNonTableFile(const std::string& name) {
  if (name.find('/') != std::string::npos) return "no es una tabla de la carpeta de trabajo";
  bool index = false;
  if (SpecOfFile(name, &index) == nullptr) return "no es una tabla del programa";
  return "";
}

Status DownloadWithProgress(Program& program, const std::string& url, const std::string& local_file) {
  Status st;
  program.ui.RunWithProgress(kProgressTitle, kProgressText, [&](Progress& bar) {
    DownloadLimits limits;
    const uint64_t size = AnnouncedFileSize(url, limits);
    if (size == 0) {
      st = Status::IOError(url + ": el servidor no anuncia el tamano del archivo o no responde");
      return;
    }
    limits.max_bytes = std::max<uint64_t>(limits.max_bytes, size);
    bar.SetRange(0, 100);
    st = DownloadToFile(program.fs, url, local_file, limits, [&](uint64_t got) {
      bar.SetValue(static_cast<int>(std::min<uint64_t>(100, got * 100 / size)));
    });
  });
  return st;
}

Status InstallTableFiles(Program& program, const std::vector<ArchiveEntry>& entries) {
  std::vector<StagedFile> staged;
  VADREL_RETURN_IF_ERROR(Stage(program, entries, &staged));
  FileSystem& fs = program.fs;
  // The old files are kept until the new set has opened, to be put back
  // when it does not.
  std::vector<StagedFile> old;
  std::vector<std::string> added;
  for (const StagedFile& f : staged) {
    std::string path;
    VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs, f.final_path, &path));
    if (path.empty()) {
      added.push_back(f.final_path);
      continue;
    }
    StagedFile keep{path, std::string()};
    VADREL_RETURN_IF_ERROR(ReadWholeFile(fs, path, &keep.bytes));
    old.push_back(std::move(keep));
  }
  Status closed = program.tables.CloseAll();
  Status st = closed.ok() ? Replace(fs, staged) : closed;
  if (st.ok()) {
    st = Reopen(program);
    if (!st.ok()) {
      // The new set does not open: the old files go back.
      Status back = Replace(fs, old);
      for (const std::string& path : added) {
        if (back.ok() && fs.Exists(path)) back = fs.Remove(path);
      }
      if (!back.ok()) {
        st = Status::IOError(st.message() + "; las tablas anteriores no pudieron restituirse: " + back.message());
      }
    }
  }
  if (!st.ok() && program.tables.Get(aliases::TIndices) == nullptr) {
    Status again = Reopen(program);
    if (!again.ok()) st = Status::IOError(st.message() + "; " + again.message());
  }
  std::vector<std::string> leftovers;
  const std::string folder = JoinPath(program.program_folder, kStagingFolder);
  if (fs.ListDir(folder, &leftovers).ok()) {
    for (const std::string& n : leftovers) static_cast<void>(fs.Remove(JoinPath(folder, n)));  // only untidy
  }
  return st;
}

bool UpdateTables(Program& program, const std::string& base_url, Status* why) {
  const std::string archive = JoinPath(program.working_folder, kTablesArchive);
  Status st = DownloadWithProgress(program, ServerFileUrl(base_url, kTablesArchive), archive);
  if (!st.ok()) {
    program.ui.Warning(kNoInternet);
    if (why) *why = st;
    return false;
  }
  std::vector<ArchiveEntry> entries;
  st = ReadArchive(program.fs, archive, RefuseNonTableFile, &entries);
  if (st.ok()) st = InstallTableFiles(program, entries);
  if (!st.ok()) {
    program.ui.Stop(std::string(kUnpackFailed) + "\n" + st.message());
    if (why) *why = st;
    return false;
  }
  program.ui.Info(kTablesUpdated);
  return true;
}

}  // namespace vadrel::app
