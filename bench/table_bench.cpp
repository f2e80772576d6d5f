// Speed of the xBase table engine on a large table (append, tag build, seek,
// full scan, index read), next to Perl's XBase and Python's dbf module doing
// the same work on the same files. How to run and read it: bench/README.md.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/base/date.h"
#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/base/ui.h"
#include "cli/csv.h"
#include "app/tables/import_rows.h"
#include "app/program/program.h"
#include "app/startup/startup.h"
#include "core/xbase/cdx_format.h"
#include "core/xbase/key_expr.h"
#include "core/xbase/table.h"

namespace {

using vadrel::Date;
using vadrel::FileSystem;
using vadrel::Status;
using vadrel::xbase::FieldDef;
using vadrel::xbase::ShareMode;
using vadrel::xbase::Table;

// Table size when VADREL_BENCH_RECORDS is unset or empty.
constexpr uint32_t kDefaultRecords = 1000000;
constexpr uint32_t kMaxRecords = 1000000;  // Numero N(6,0) holds 10^6 distinct values
// Number of random keys drawn in main. They are written to keys.txt and used by every seek
// benchmark.
constexpr uint32_t kSeeks = 100000;
// The helper scripts' folder, built from the string macro VADREL_ORACLE_DIR given at build time.
const std::string kHelperDir = VADREL_ORACLE_DIR "/../../bench";

// Everything the benchmarks share: the work folder, the table size and the
// files built once and reused (the plain table and the indexed copy).
struct Fixture {
  // A fresh mkdtemp folder, removed at the end of main.
  std::string dir;
  uint32_t records = kDefaultRecords;
  // Each key is KeyOf of a drawn record index, so every key names an existing record.
  std::vector<std::string> seek_keys;
  bool data_ready = false;   // dir/data.dbf: `records` records, no index
  bool index_ready = false;  // dir/indexed.dbf + .cdx: the same with tag NUMERO

  // Path of a fixture file inside dir.
  std::string File(const std::string& name) const { return dir + "/" + name; }
};

// Points at main's local Fixture. It is set before Register, which itself reads records through
// it.
Fixture* g_fixture = nullptr;

// The values of record i (0-based); the Python helper writes the same ones.
uint32_t NumeroOf(uint32_t i) { return static_cast<uint32_t>((uint64_t{i} * 7919) % 1000000); }

// "NOMBRE " plus the index padded to seven digits: i = 42 gives "NOMBRE 0000042". With at most
// 10^6 records this is 14 characters, inside the 30-character field.
std::string NombreOf(uint32_t i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "NOMBRE %07u", i);
  return buf;
}

// The six-character zero-padded text of NumeroOf(i), used as the seek key for tag NUMERO. Example:
// i = 2 gives 15838, so "015838".
std::string KeyOf(uint32_t i) { return vadrel::xbase::XbaseStrZero(NumeroOf(i), 6, 0); }

// Dates cycle over 3650 days from first_date, and amounts repeat every 100000 records. Example: i
// = 100001 gives first_date plus 1451 days and 1.25.
Status FillRecord(Table& table, uint32_t i, const Date& first_date) {
  VADREL_RETURN_IF_ERROR(table.PutNumber("Numero", NumeroOf(i)));
  VADREL_RETURN_IF_ERROR(table.PutString("Nombre", NombreOf(i)));
  VADREL_RETURN_IF_ERROR(table.PutDate("Vigencia", first_date.AddDays(i % 3650)));
  return table.PutNumber("Monto", (i % 100000) * 1.25);
}

// Creates path and appends n records through the table API.
Status BuildTable(const std::string& path, uint32_t n) {
  // The default file system is not counted, so runs measure the engine on the real files.
  FileSystem& fs = *FileSystem::Default();
  std::vector<FieldDef> fields = {
      {"Numero", 'N', 6, 0, 0},
      {"Nombre", 'C', 30, 0, 0},
      {"Vigencia", 'D', 8, 0, 0},
      {"Monto", 'N', 20, 2, 0},
  };
  // Create, then reopen exclusively. Each record is appended and then filled field by field, and
  // Close ends the work before the next step opens the file.
  VADREL_RETURN_IF_ERROR(Table::Create(fs, path, fields));
  std::unique_ptr<Table> table;
  VADREL_RETURN_IF_ERROR(Table::Open(fs, path, ShareMode::kExclusive, &table));
  const Date first = Date::FromYmd(2000, 1, 1);
  for (uint32_t i = 0; i < n; ++i) {
    VADREL_RETURN_IF_ERROR(table->Append());
    VADREL_RETURN_IF_ERROR(FillRecord(*table, i, first));
  }
  return table->Close();
}

// Opens path and adds the tag the benchmarks seek in.
Status BuildTag(const std::string& path) {
  std::unique_ptr<Table> table;
  VADREL_RETURN_IF_ERROR(Table::Open(*FileSystem::Default(), path, ShareMode::kExclusive, &table));
  // The tag key is the zero-padded text of Numero. Its index file is what BM_AddTagVadrel renames.
  VADREL_RETURN_IF_ERROR(table->AddTag("numero", "strZero(Numero,6)"));
  return table->Close();
}

// Errors, such as a missing file, are ignored.
void RemoveQuietly(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

Status Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return ec ? Status::IOError(from + ": " + ec.message()) : Status::Ok();
}

Status CopyFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  return ec ? Status::IOError(from + ": " + ec.message()) : Status::Ok();
}

// The untimed set-up of the benchmarks that need the tables; false (with the
// benchmark skipped) when building them failed.
bool EnsureData(benchmark::State& state) {
  Fixture& f = *g_fixture;
  // Built once, on first need. BM_AppendVadrel may already have set data_ready by handing over its
  // own table.
  if (f.data_ready) return true;
  // Built inside the benchmark before its timed loop, so the build is not in the timings.
  Status st = BuildTable(f.File("data.dbf"), f.records);
  if (!st.ok()) {
    state.SkipWithError(("building the table: " + st.ToString()).c_str());
    return false;
  }
  f.data_ready = true;
  return true;
}

bool EnsureIndex(benchmark::State& state) {
  Fixture& f = *g_fixture;
  if (f.index_ready) return true;
  if (!EnsureData(state)) return false;
  // A leftover index is removed so BuildTag starts from a plain copy.
  RemoveQuietly(f.File("indexed.cdx"));
  // The indexed table is a copy, so data.dbf stays without an index for the scans.
  Status st = CopyFile(f.File("data.dbf"), f.File("indexed.dbf"));
  if (st.ok()) st = BuildTag(f.File("indexed.dbf"));
  if (!st.ok()) {
    state.SkipWithError(("building the index: " + st.ToString()).c_str());
    return false;
  }
  f.index_ready = true;
  return true;
}

// "records" is the plain count. "records/s" is divided by the measured time: 1,000,000 in 2 s
// gives 500,000 per second.
void SetRate(benchmark::State& state, double records) {
  state.counters["records"] = benchmark::Counter(records);
  state.counters["records/s"] = benchmark::Counter(records, benchmark::Counter::kIsRate);
}

void Fail(benchmark::State& state, const std::string& what, const Status& st) {
  state.SkipWithError((what + ": " + st.ToString()).c_str());
}

// ---------------------------------------------------------------------------
// Our engine

void BM_AppendVadrel(benchmark::State& state) {
  Fixture& f = *g_fixture;
  const std::string path = f.File("append.dbf");
  for (auto _ : state) {
    // Each iteration builds the whole table at append.dbf.
    Status st = BuildTable(path, f.records);
    if (!st.ok()) return Fail(state, "append", st);
  }
  SetRate(state, f.records);
  // The table just written is the one the other benchmarks need.
  if (!f.data_ready && Rename(path, f.File("data.dbf")).ok()) {
    // The timed table becomes data.dbf, sparing EnsureData a rebuild. If data already existed or
    // the rename failed, append.dbf is deleted instead.
    f.data_ready = true;
  } else {
    RemoveQuietly(path);
  }
}

void BM_AddTagVadrel(benchmark::State& state) {
  Fixture& f = *g_fixture;
  if (!EnsureData(state)) return;
  const std::string path = f.File("tag.dbf");
  // A leftover tag.cdx is removed so the tag is built from nothing.
  RemoveQuietly(f.File("tag.cdx"));
  // The copy is made before the timed loop.
  Status st = CopyFile(f.File("data.dbf"), path);
  if (!st.ok()) return Fail(state, "copying the table", st);
  for (auto _ : state) {
    st = BuildTag(path);
    if (!st.ok()) return Fail(state, "add tag", st);
  }
  SetRate(state, f.records);
  // The timed result becomes the indexed copy when none exists yet. If either rename fails, or the
  // copy already exists, both files are removed.
  if (!f.index_ready && Rename(f.File("tag.cdx"), f.File("indexed.cdx")).ok() &&
      Rename(path, f.File("indexed.dbf")).ok()) {
    f.index_ready = true;
  } else {
    RemoveQuietly(path);
    RemoveQuietly(f.File("tag.cdx"));
  }
}

void BM_SeekVadrel(benchmark::State& state) {
  Fixture& f = *g_fixture;
  if (!EnsureIndex(state)) return;
  std::unique_ptr<Table> table;
  // The table is opened once before timing; only the seeks are timed.
  Status st = Table::Open(*FileSystem::Default(), f.File("indexed.dbf"), ShareMode::kExclusive, &table);
  if (st.ok()) st = table->AttachIndex();  // loads the keys: measured by BM_IndexRead
  if (!st.ok()) return Fail(state, "open", st);
  size_t found = 0;
  for (auto _ : state) {
    for (const std::string& key : f.seek_keys) {
      bool hit = false;
      st = table->Seek(key, false, &hit);
      if (!st.ok()) return Fail(state, "seek", st);
      // Hits are summed over all iterations; with one iteration the total equals the key count.
      found += hit ? 1 : 0;
    }
  }
  // Every drawn key comes from a record, so each seek must hit. A shortfall skips the result.
  if (found != f.seek_keys.size()) {
    return state.SkipWithError(("found " + std::to_string(found) + " of " +
                                std::to_string(f.seek_keys.size()) + " keys").c_str());
  }
  SetRate(state, static_cast<double>(f.seek_keys.size()));
}

void BM_IndexReadVadrel(benchmark::State& state) {
  Fixture& f = *g_fixture;
  if (!EnsureIndex(state)) return;
  size_t keys = 0;
  for (auto _ : state) {
    std::unique_ptr<vadrel::File> file;
    // Opens the index file directly, without the table, and reads the tags and then the keys of
    // the first tag.
    Status st = FileSystem::Default()->Open(f.File("indexed.cdx"), vadrel::OpenMode::kReadOnly, &file);
    std::vector<vadrel::xbase::CdxTag> tags;
    if (st.ok()) st = vadrel::xbase::ReadCdxTags(*file, &tags);
    // An index with no tags becomes Corruption, so tags[0] is never read from an empty list.
    if (st.ok() && tags.empty()) st = Status::Corruption("no tags");
    if (st.ok()) st = vadrel::xbase::ReadCdxKeys(*file, ' ', &tags[0]);
    if (!st.ok()) return Fail(state, "reading the index", st);
    keys = tags[0].keys.size();
  }
  // The tag must yield one key per record.
  if (keys != f.records) {
    return state.SkipWithError(("read " + std::to_string(keys) + " keys of " +
                                std::to_string(f.records)).c_str());
  }
  SetRate(state, static_cast<double>(keys));
}

void BM_ScanVadrel(benchmark::State& state) {
  Fixture& f = *g_fixture;
  if (!EnsureData(state)) return;
  // Each scan reads all four fields of every record.
  uint32_t records = 0;
  for (auto _ : state) {
    std::unique_ptr<Table> table;
    Status st = Table::Open(*FileSystem::Default(), f.File("data.dbf"), ShareMode::kExclusive, &table);
    if (st.ok()) st = table->GoTop();
    if (!st.ok()) return Fail(state, "open", st);
    records = 0;
    double sum = 0;
    size_t chars = 0;
    long days = 0;
    while (!table->Eof()) {
      sum += table->GetNumber("Numero");
      chars += table->GetString("Nombre").size();
      days += table->GetDate("Vigencia").Julian();
      sum += table->GetNumber("Monto");
      ++records;
      st = table->Skip(1);
      if (!st.ok()) return Fail(state, "skip", st);
    }
    // DoNotOptimize keeps the sums in use so the field reads are not discarded.
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
    benchmark::DoNotOptimize(days);
    st = table->Close();
    if (!st.ok()) return Fail(state, "close", st);
  }
  // The scan must visit every record once.
  if (records != f.records) {
    return state.SkipWithError(("scanned " + std::to_string(records) + " records of " +
                                std::to_string(f.records)).c_str());
  }
  SetRate(state, records);
}

// The driver's import: CSV rows into Con_Tab (tag NUMERO) of a program
// folder, through the program's own path (app::ImportRows, one append
// batch). The rate at 10,000 rows and at the full count shows whether the
// work grows in step with the rows.

class SilentUi : public vadrel::Ui {
 public:
  void Info(const std::string&, const std::string&) override {}
  void Warning(const std::string&, const std::string&) override {}
  void Stop(const std::string& text, const std::string&) override { last_stop = text; }
  bool YesNo(const std::string&, const std::string&) override { return false; }
  std::string ChooseFile(const vadrel::FileChoice&) override { return ""; }
  std::optional<std::string> InputText(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  void RunWithProgress(const std::string&, const std::string&,
                       const std::function<void(vadrel::Progress&)>& work) override {
    vadrel::CountingProgress bar;
    work(bar);
  }
  void ShowSheet(const vadrel::Sheet&) override {}
  std::string ChooseFromList(const vadrel::ListChoice&) override { return ""; }
  vadrel::Status RunAndWait(const std::string&, const std::string&) override {
    return vadrel::Status::NotSupported("no programs are started here");
  }
  std::string last_stop;
};

// Example: i = 2 gives 15838 % 1000 = 838 and the row "838,2.25,1002.75,2.50,2.00". Numero stays
// below 1000, so many rows share a key.
std::string ImportCsv(uint32_t rows) {
  std::string csv = "Numero,LInf,LSup,Cuota,POrc\n";
  // About 48 bytes are reserved per row so the string does not regrow while rows are added.
  csv.reserve(size_t{rows} * 48);
  char line[128];
  for (uint32_t i = 0; i < rows; ++i) {
    std::snprintf(line, sizeof line, "%u,%u.25,%u.75,%u.50,%u.00\n", NumeroOf(i) % 1000, i, i + 1000, i % 5000,
                  i % 35);
    csv += line;
  }
  return csv;
}

void BM_ImportVadrel(benchmark::State& state) {
  Fixture& f = *g_fixture;
  const uint32_t rows = static_cast<uint32_t>(state.range(0));
  // One folder per row count, so the 10,000-row and full-count runs do not share tables.
  const std::string folder = f.File("import" + std::to_string(rows));
  std::filesystem::create_directory(folder);
  const std::string csv = ImportCsv(rows);
  size_t imported = 0;
  for (auto _ : state) {
    // The program start is untimed. Parsing the CSV, the import and CloseAll are timed.
    state.PauseTiming();
    SilentUi ui;
    auto program = std::make_unique<vadrel::app::Program>(*FileSystem::Default(), ui);
    if (!vadrel::app::StartProgram(*program, folder)) return state.SkipWithError(("start: " + ui.last_stop).c_str());
    state.ResumeTiming();
    vadrel::cli::CsvReader reader(csv);
    vadrel::cli::CsvRow header;
    std::string error;
    if (!reader.Next(&header, &error)) return state.SkipWithError("no header");
    // Feeds one parsed row per call. Returning false ends the input; *why is set only when the
    // reader reported an error.
    vadrel::app::ImportSource source = [&](vadrel::app::ImportRow* row, Status* why) {
      vadrel::cli::CsvRow r;
      if (!reader.Next(&r, &error)) {
        if (!error.empty()) *why = Status::InvalidArgument(error);
        return false;
      }
      row->line = r.line;
      row->cells = std::move(r.fields);
      return true;
    };
    // `imported` receives the count ImportRows reports, which is checked against rows after the
    // loop.
    Status st = vadrel::app::ImportRows(*program, "Con_Tab", "rows.csv",
                                        vadrel::app::ImportRow{header.line, header.fields}, source, &imported);
    if (st.ok()) st = program->tables.CloseAll();
    if (!st.ok()) return Fail(state, "import", st);
  }
  if (imported != rows) {
    return state.SkipWithError(("imported " + std::to_string(imported) + " of " + std::to_string(rows)).c_str());
  }
  SetRate(state, rows);
  // The folder is removed only on success. Early returns leave it for main's remove_all.
  std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------------------
// Other readers, run as child processes. Each prints
// "seconds=S records=N found=F" for the work alone.

std::string ShellQuote(const std::string& s) {
  // Wraps the text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
  // reopen). Example: it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

struct ChildResult {
  bool ok = false;
  std::string error;  // when !ok
  double seconds = 0;
  uint64_t records = 0, found = 0;
};

ChildResult RunChild(const std::vector<std::string>& argv) {
  ChildResult r;
  std::string command;
  // Arguments are joined with spaces and stderr is merged into stdout, so error text reaches the
  // failure message.
  for (const std::string& a : argv) command += ShellQuote(a) + " ";
  command += "2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    r.error = "cannot start " + argv[0];
    return r;
  }
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  // pclose gives the shell's wait status; anything but 0 counts as a failure.
  int status = ::pclose(pipe);
  unsigned long long records = 0, found = 0;
  double seconds = 0;
  // The last "seconds=" in the output is parsed, so anything printed before it is skipped.
  size_t at = out.rfind("seconds=");
  if (status != 0 || at == std::string::npos ||
      std::sscanf(out.c_str() + at, "seconds=%lf records=%llu found=%llu", &seconds, &records,
                  &found) != 3) {
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // argv[1] and argv[2] are read here, so every caller passes at least three arguments.
    r.error = argv[0] + " " + argv[1] + " " + argv[2] + " failed: " + out;
    return r;
  }
  r.ok = true;
  r.seconds = seconds;
  r.records = records;
  r.found = found;
  return r;
}

bool CommandWorks(const std::string& command) {
  // Output is discarded; only an exit status of 0 counts as working.
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Python runs by this fixed path, the same one probed in PythonDbfMissing.
const char kPython[] = "/usr/bin/python3";

bool PerlXbaseMissing(benchmark::State& state) {
  // A function-local static, so the probe runs once per process and later calls reuse its answer.
  static const bool ok = CommandWorks("perl -MXBase -MXBase::Index -e 1");
  if (!ok) {
    state.SkipWithError("Perl's XBase is not installed (Debian package libdbd-xbase-perl)");
  }
  return !ok;
}

bool PythonDbfMissing(benchmark::State& state) {
  static const bool ok = CommandWorks(std::string(kPython) + " -c 'import dbf'");
  if (!ok) {
    state.SkipWithError("the Python dbf module is not installed for /usr/bin/python3 "
                        "(Debian package python3-dbf)");
  }
  return !ok;
}

// Runs the child once per iteration and reports its own time for the work.
// expect_found: the count the work must have matched (0 = do not check).
void RunOther(benchmark::State& state, const std::vector<std::string>& argv, uint64_t expect_records,
              uint64_t expect_found) {
  ChildResult r;
  for (auto _ : state) {
    r = RunChild(argv);
    if (!r.ok) return state.SkipWithError(r.error.c_str());
    // The child's own timing of the work, not the process start, becomes the iteration time.
    state.SetIterationTime(r.seconds);
  }
  // Only the last iteration's counts are checked. An expect_found of 0 skips the match check.
  if (r.records != expect_records || (expect_found != 0 && r.found != expect_found)) {
    return state.SkipWithError((argv[2] + ": the helper did " + std::to_string(r.records) +
                                " records (" + std::to_string(r.found) + " matched), expected " +
                                std::to_string(expect_records))
                                   .c_str());
  }
  SetRate(state, static_cast<double>(r.records));
}

void BM_ScanPerl(benchmark::State& state) {
  if (PerlXbaseMissing(state) || !EnsureData(state)) return;
  Fixture& f = *g_fixture;
  // found = fields read: four per record.
  RunOther(state, {"perl", kHelperDir + "/other_readers.pl", "scan", f.File("data.dbf")}, f.records,
           uint64_t{f.records} * 4);
}

void BM_IndexReadPerl(benchmark::State& state) {
  if (PerlXbaseMissing(state) || !EnsureIndex(state)) return;
  Fixture& f = *g_fixture;
  RunOther(state, {"perl", kHelperDir + "/other_readers.pl", "index", f.File("indexed.cdx"), "NUMERO"},
           f.records, f.records);
}

void BM_SeekPerl(benchmark::State& state) {
  if (PerlXbaseMissing(state) || !EnsureIndex(state)) return;
  Fixture& f = *g_fixture;
  // The helper reads the keys main wrote to keys.txt, one per line; every key must be found.
  RunOther(state,
           {"perl", kHelperDir + "/other_readers.pl", "seek", f.File("indexed.cdx"), "NUMERO",
            f.File("keys.txt")},
           f.seek_keys.size(), f.seek_keys.size());
}

void BM_ScanPython(benchmark::State& state) {
  if (PythonDbfMissing(state) || !EnsureData(state)) return;
  Fixture& f = *g_fixture;
  RunOther(state, {kPython, kHelperDir + "/other_readers.py", "scan", f.File("data.dbf")}, f.records,
           uint64_t{f.records} * 4);
}

// The Python module appends far more slowly: a tenth of the records, the
// rate is comparable all the same.
uint32_t PythonAppendCount() { return std::max<uint32_t>(1000, g_fixture->records / 10); }

void BM_AppendPython(benchmark::State& state) {
  if (PythonDbfMissing(state)) return;
  Fixture& f = *g_fixture;
  // Example: 5,000 records gives the floor of 1,000; 1,000,000 gives 100,000.
  const uint32_t n = PythonAppendCount();
  const std::string path = f.File("append_py.dbf");
  RunOther(state, {kPython, kHelperDir + "/other_readers.py", "append", path, std::to_string(n)}, n, n);
  // Removed after the runs, untimed.
  RemoveQuietly(path);
}

// ---------------------------------------------------------------------------

uint32_t RecordsFromEnvironment() {
  const char* text = std::getenv("VADREL_BENCH_RECORDS");
  // Unset or empty falls back to the default.
  if (text == nullptr || *text == '\0') return kDefaultRecords;
  char* end = nullptr;
  unsigned long n = std::strtoul(text, &end, 10);
  // Trailing characters, 0, or a count above kMaxRecords end the program with exit code 2: for
  // example "12k" or "2000000".
  if (*end != '\0' || n < 1 || n > kMaxRecords) {
    std::fprintf(stderr, "VADREL_BENCH_RECORDS must be a count from 1 to %u\n", kMaxRecords);
    std::exit(2);
  }
  return static_cast<uint32_t>(n);
}

void Register() {
  // Our benchmarks are timed by the wall clock. The other readers are timed by the seconds they
  // report, through SetIterationTime.
  auto ours = [](const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
  };
  auto other = [](const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  };
  // Grouped by operation so the comparison reads in one run; BM_Append/vadrel
  // comes first because its table is reused by the others.
  ours("BM_Append/vadrel", BM_AppendVadrel);
  other("BM_Append/python_dbf", BM_AppendPython);
  ours("BM_AddTag/vadrel", BM_AddTagVadrel);
  ours("BM_Seek/vadrel", BM_SeekVadrel);
  other("BM_Seek/perl_xbase", BM_SeekPerl);
  ours("BM_IndexRead/vadrel", BM_IndexReadVadrel);
  other("BM_IndexRead/perl_xbase", BM_IndexReadPerl);
  ours("BM_Scan/vadrel", BM_ScanVadrel);
  other("BM_Scan/perl_xbase", BM_ScanPerl);
  other("BM_Scan/python_dbf", BM_ScanPython);
  // Runs at 10,000 rows and at the full count. It reads g_fixture->records, so g_fixture must be
  // set before Register.
  benchmark::RegisterBenchmark("BM_Import/vadrel", BM_ImportVadrel)
      ->Arg(10000)
      ->Arg(g_fixture->records)
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  Fixture fixture;
  // Read first, so a bad value exits before the folder is made.
  fixture.records = RecordsFromEnvironment();
  char dir_template[] = "/tmp/vadrel_table_bench.XXXXXX";
  if (::mkdtemp(dir_template) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  fixture.dir = dir_template;
  // A fixed seed draws the same keys in every run with the same record count.
  std::mt19937 rng(20240601);
  // Indices run from 0 to records - 1, so every key names an existing record; keys may repeat.
  std::uniform_int_distribution<uint32_t> pick(0, fixture.records - 1);
  // keys.txt is the key list the Perl seek helper reads.
  std::ofstream keys(fixture.File("keys.txt"));
  for (uint32_t i = 0; i < kSeeks; ++i) {
    fixture.seek_keys.push_back(KeyOf(pick(rng)));
    keys << fixture.seek_keys.back() << '\n';
  }
  keys.close();
  // Set before Register, which reads records through it.
  g_fixture = &fixture;
  benchmark::AddCustomContext("records", std::to_string(fixture.records));
  benchmark::AddCustomContext("work folder", fixture.dir);

  Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::error_code ec;
  // Removes every built table and the keys file; errors are ignored.
  std::filesystem::remove_all(fixture.dir, ec);
  return 0;
}
