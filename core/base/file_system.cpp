// Path helpers and case-insensitive name matching shared by every
// FileSystem; the platform implementation lives in file_system_posix.cpp.

#include "core/base/file_system.h"

#include <cctype>

namespace vadrel {

Status File::ReadExact(uint64_t offset, size_t n, char* buf) {
  size_t got = 0;
  VADREL_RETURN_IF_ERROR(Read(offset, n, buf, &got));
  if (got != n) {
    return Status::Corruption(path() + ": short read of " + std::to_string(n) + " bytes at offset " +
                              std::to_string(offset));
  }
  return Status::Ok();
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  char last = dir.back();
  if (last == '/' || last == '\\') return dir + name;
  return dir + "/" + name;
}

static size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string DirName(const std::string& path) {
  size_t pos = LastSeparator(path);
  if (pos == std::string::npos) return "";
  if (pos == 0) return path.substr(0, 1);
  return path.substr(0, pos);
}

std::string BaseName(const std::string& path) {
  size_t pos = LastSeparator(path);
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string ReplaceExtension(const std::string& path, const std::string& ext) {
  size_t sep = LastSeparator(path);
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return path + ext;
  return path.substr(0, dot) + ext;
}

static bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

Status ResolvePathNoCase(FileSystem& fs, const std::string& path, std::string* found) {
  found->clear();
  if (fs.Exists(path)) {
    *found = path;
    return Status::Ok();
  }
  std::string dir = DirName(path);
  std::string name = BaseName(path);
  std::vector<std::string> names;
  Status st = fs.ListDir(dir.empty() ? "." : dir, &names);
  if (st.IsNotFound()) return Status::Ok();
  VADREL_RETURN_IF_ERROR(st);
  for (const std::string& entry : names) {
    if (EqualsNoCase(entry, name)) {
      *found = JoinPath(dir, entry);
      return Status::Ok();
    }
  }
  return Status::Ok();
}

std::string TempPathBeside(const std::string& path) { return path + ".tmp"; }

Status RenameDurably(FileSystem& fs, const std::string& from, const std::string& to) {
  VADREL_RETURN_IF_ERROR(fs.Rename(from, to));
  std::string dir = DirName(to);
  return fs.SyncDir(dir.empty() ? "." : dir);
}

Status ReplaceFile(FileSystem& fs, const std::string& path, std::string_view bytes) {
  std::string existing;
  VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs, path, &existing));
  const std::string final_path = existing.empty() ? path : existing;
  const std::string temp = TempPathBeside(final_path);
  Status st;
  {
    std::unique_ptr<File> file;
    st = fs.Open(temp, OpenMode::kCreateTruncate, &file);
    if (st.ok()) st = file->Write(0, bytes.data(), bytes.size());
    if (st.ok()) st = file->Sync();
  }
  if (st.ok()) st = RenameDurably(fs, temp, final_path);
  if (!st.ok() && fs.Exists(temp)) {
    (void)fs.Remove(temp);  // the failure reported is the one above
  }
  return st;
}

}  // namespace vadrel
