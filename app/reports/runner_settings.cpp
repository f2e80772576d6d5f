/*
 * Reads, checks and writes the runner's settings as a text file of "name = value" lines, with
 * blank lines and "#" comments skipped. Reading finds the file without regard to case, takes it
 * whole (at most 64 KiB) and parses it into a fresh RunnerSettings. That value is handed out only
 * after ValidateRunnerSettings passes, so a damaged file never leaves part of its values behind.
 * The six millimetre values go through kNumberKeys, a table of names and member pointers that
 * parsing, checking and writing all walk in the same order. Writing validates first, then formats
 * the whole text and passes it to ReplaceFile.
 */
#include "app/reports/runner_settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/text.h"

namespace vadrel::app {

namespace {

bool KnownPaper(const std::string& paper) {
  return paper == kPaperFormat || paper == kPaperLetter || paper == kPaperLegal || paper == kPaperA4;
}

// One decimal, for messages only: 100 prints "100.0" and 100.04 prints "100.0" as well.
std::string Mm(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// A plain decimal number: digits with an optional sign and point, nothing
// else ("2,5" or "2mm" are refused rather than guessed).
bool ParseDecimal(const std::string& text, double* value) {
  if (text.empty()) return false;
  // A leading sign is skipped; "-" or "." alone has no digit and is refused below, and "1.2.3" is
  // refused at its second point.
  size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  bool digit = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (!digit) return false;
  *value = std::strtod(text.c_str(), nullptr);
  // strtod reads the checked text whole; a digit string too long for a double gives HUGE_VAL,
  // which isfinite refuses. *value is written even when refused.
  return std::isfinite(*value);
}

struct NumberKey {
  const char* key;
  double RunnerSettings::*member;
};

// Each name is both the file's key and the name used in messages; the order here is the order the
// values are written in.
constexpr NumberKey kNumberKeys[] = {
    {"margin_left", &RunnerSettings::margin_left},     {"margin_top", &RunnerSettings::margin_top},
    {"margin_right", &RunnerSettings::margin_right},   {"margin_bottom", &RunnerSettings::margin_bottom},
    {"offset_x", &RunnerSettings::offset_x},           {"offset_y", &RunnerSettings::offset_y},
};

Status ReadWhole(FileSystem& fs, const std::string& path, std::string* bytes) {
  std::unique_ptr<File> file;
  VADREL_RETURN_IF_ERROR(fs.Open(path, OpenMode::kReadOnly, &file));
  uint64_t size = 0;
  VADREL_RETURN_IF_ERROR(file->Size(&size));
  // Larger files are refused before anything is read; the message names only the file's base name.
  if (size > 65536) return Status::Corruption(BaseName(path) + ": too large for a settings file");
  bytes->assign(size, '\0');
  size_t got = 0;
  VADREL_RETURN_IF_ERROR(file->Read(0, size, bytes->data(), &got));
  if (got != size) return Status::IOError(path + ": short read");
  return Status::Ok();
}

Status ParseSettings(const std::string& name, const std::string& text, RunnerSettings* out) {
  // Starts from the defaults, so a key the file lacks keeps its default and a repeated key keeps
  // its last value.
  RunnerSettings read;
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // A last line without a newline is still read, and a final newline adds no extra line.
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank and comment lines are counted too, so the number matches the line an editor shows.
    const std::string where = name + " line " + std::to_string(number);
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // Only the first "=" splits the line, so a value such as a printer name may itself contain
    // "=".
    const size_t eq = trimmed.find('=');
    if (eq == std::string::npos) return Status::Corruption(where + ": no \"=\" between name and value");
    const std::string key = Trim(trimmed.substr(0, eq));
    const std::string value = Trim(trimmed.substr(eq + 1));
    // Every value is checked, including the value of a key that is then passed over.
    Status storable = CheckStorableText(value);
    if (!storable.ok()) return Status::Corruption(where + ": " + storable.message());
    if (key == "printer") {
      read.printer = value;
    } else if (key == "paper") {
      if (!KnownPaper(value)) return Status::Corruption(where + ": unknown paper \"" + value + "\"");
      read.paper = value;
    } else {
      bool known = false;
      for (const NumberKey& k : kNumberKeys) {
        if (key != k.key) continue;
        known = true;
        if (!ParseDecimal(value, &(read.*k.member))) {
          return Status::Corruption(where + ": " + key + " \"" + value + "\" is not a number of millimetres");
        }
      }
      // A name of a later version is passed over, so an older runner still
      // reads a newer file.
      (void)known;
    }
  }
  // Ranges are checked once all lines are read, so such a fault names the file but not a line.
  Status valid = ValidateRunnerSettings(read);
  if (!valid.ok()) return Status::Corruption(name + ": " + valid.message());
  *out = read;
  return Status::Ok();
}

}  // namespace

Status ValidateRunnerSettings(const RunnerSettings& s) {
  if (!KnownPaper(s.paper)) return Status::InvalidArgument("unknown paper \"" + s.paper + "\"");
  Status storable = CheckStorableText(s.printer);
  if (!storable.ok()) return Status::InvalidArgument("printer: " + storable.message());
  if (s.printer.find('\n') != std::string::npos || s.printer.find('\r') != std::string::npos) {
    return Status::InvalidArgument("printer: a name of more than one line");
  }
  for (const NumberKey& k : kNumberKeys) {
    const double v = s.*k.member;
    // Offsets are told apart by their member pointer: they range from -kMaxRunnerOffset, margins
    // from 0 to kMaxRunnerMargin.
    const bool offset = k.member == &RunnerSettings::offset_x || k.member == &RunnerSettings::offset_y;
    const double low = offset ? -kMaxRunnerOffset : 0;
    const double high = offset ? kMaxRunnerOffset : kMaxRunnerMargin;
    // Written as a negation so that a NaN, which fails every comparison, is refused.
    if (!(std::isfinite(v) && v >= low && v <= high)) {
      return Status::InvalidArgument(std::string(k.key) + " " + Mm(v) + " mm outside " + Mm(low) + " to " +
                                     Mm(high) + " mm");
    }
  }
  return Status::Ok();
}

Status ReadRunnerSettings(FileSystem& fs, const std::string& program_folder, RunnerSettings* settings) {
  *settings = RunnerSettings();
  std::string path;
  VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs, JoinPath(program_folder, kRunnerSettingsFile), &path));
  // ResolvePathNoCase leaves the path empty when no file matches.
  if (path.empty()) return Status::Ok();
  std::string text;
  Status st = ReadWhole(fs, path, &text);
  if (st.ok()) st = ParseSettings(BaseName(path), text, settings);
  if (!st.ok()) *settings = RunnerSettings();
  return st;
}

Status WriteRunnerSettings(FileSystem& fs, const std::string& program_folder, const RunnerSettings& s) {
  VADREL_RETURN_IF_ERROR(ValidateRunnerSettings(s));
  std::string text =
      "# Report runner settings (vadrel-report). Lengths in millimetres.\n"
      "printer = " + s.printer + "\n" +
      "paper = " + s.paper + "\n";
  for (const NumberKey& k : kNumberKeys) {
    char buf[64];
    // Two decimals: a value with more is rounded when written, so reading the file back can give a
    // value that differs slightly from the one in memory.
    std::snprintf(buf, sizeof buf, "%.2f", s.*k.member);
    text += std::string(k.key) + " = " + buf + "\n";
  }
  return ReplaceFile(fs, JoinPath(program_folder, kRunnerSettingsFile), text);
}

}  // namespace vadrel::app
