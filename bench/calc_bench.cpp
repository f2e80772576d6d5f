// What running a saved calculation costs on top of starting the program: the
// start alone (create what is missing, open the 14 tables with their
// indexes) next to the start followed by the calculation of a saved land
// sale with its two case tables beside it (what "vadrel-cli calc" does).
// Besides the time, each run counts its file calls: reads, writes, lock and
// unlock calls, syncs. How to run and read it: bench/README.md.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <filesystem>
#include <memory>
#include <string>

#include "core/base/date.h"
#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/base/ui.h"
#include "app/sale/land_sale.h"
#include "app/sale/sale_case.h"
#include "app/sale/sale_cases.h"
#include "core/store/catalog.h"
#include "app/program/program.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace {

using vadrel::Date;
using vadrel::File;
using vadrel::FileSystem;
using vadrel::LockKind;
using vadrel::OpenMode;
using vadrel::Status;
namespace app = vadrel::app;

// A Ui that shows nothing, answers file choices from a queue and counts
// the sheets it was given.
class QuietUi : public vadrel::Ui {
 public:
  // Info is dropped. Warning and Stop keep their text so a failure can be reported with the last
  // box shown.
  void Info(const std::string&, const std::string&) override {}
  void Warning(const std::string& text, const std::string&) override { last_box = text; }
  void Stop(const std::string& text, const std::string&) override { last_box = text; }
  // Every question is answered no.
  bool YesNo(const std::string&, const std::string&) override { return false; }
  // Returns queued paths in order; an empty queue answers "".
  std::string ChooseFile(const vadrel::FileChoice&) override {
    if (files.empty()) return "";
    std::string f = files.front();
    files.pop_front();
    return f;
  }
  std::optional<std::string> InputText(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  // Runs the work at once on the calling thread with a counting progress.
  void RunWithProgress(const std::string&, const std::string&,
                       const std::function<void(vadrel::Progress&)>& work) override {
    vadrel::CountingProgress bar;
    work(bar);
  }
  // BM_CalcSavedCase requires this count to rise by exactly one per calculation.
  void ShowSheet(const vadrel::Sheet&) override { ++sheets; }
  std::string ChooseFromList(const vadrel::ListChoice&) override { return ""; }
  // Starting an outside program always fails with NotSupported.
  vadrel::Status RunAndWait(const std::string&, const std::string&) override {
    return vadrel::Status::NotSupported("no programs are started here");
  }

  std::deque<std::string> files;
  std::string last_box;
  int sheets = 0;
};

// Counts the file calls made through it.
struct Counts {
  // Totals for one benchmark run. SetCounts divides them by the iterations. Unlocks count as locks
  // and truncates count as writes.
  uint64_t reads = 0, writes = 0, locks = 0, syncs = 0, opens = 0;
};

class CountingFs : public vadrel::FileSystemWrapper {
 public:
  // Open and SyncDir are counted here. Open wraps each file it opens, so that file's own calls are
  // counted too.
  CountingFs() : FileSystemWrapper(FileSystem::Default()) {}
  // The attempt is counted before opening, so failed opens count as well. On failure *out is left
  // as it was.
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    ++counts.opens;
    std::unique_ptr<File> real;
    VADREL_RETURN_IF_ERROR(target()->Open(path, mode, &real));
    *out = std::make_unique<CountingFile>(std::move(real), &counts);
    return Status::Ok();
  }
  Status SyncDir(const std::string& dir) override {
    ++counts.syncs;
    return target()->SyncDir(dir);
  }
  Counts counts;

 private:
  // Each file keeps a pointer to the owning CountingFs's counts, so it must not outlive that file
  // system.
  class CountingFile : public File {
   public:
    CountingFile(std::unique_ptr<File> f, Counts* c) : f_(std::move(f)), c_(c) {}
    Status Read(uint64_t o, size_t n, char* b, size_t* g) override {
      ++c_->reads;
      return f_->Read(o, n, b, g);
    }
    Status Write(uint64_t o, const char* d, size_t n) override {
      ++c_->writes;
      return f_->Write(o, d, n);
    }
    // Size and path are passed through uncounted.
    Status Size(uint64_t* s) override { return f_->Size(s); }
    // A truncate is counted as a write.
    Status Truncate(uint64_t s) override {
      ++c_->writes;
      return f_->Truncate(s);
    }
    Status Sync() override {
      ++c_->syncs;
      return f_->Sync();
    }
    Status Lock(uint64_t o, uint64_t l, LockKind k) override {
      ++c_->locks;
      return f_->Lock(o, l, k);
    }
    // An unlock shares the lock counter.
    Status Unlock(uint64_t o, uint64_t l) override {
      ++c_->locks;
      return f_->Unlock(o, l);
    }
    const std::string& path() const override { return f_->path(); }

   private:
    std::unique_ptr<File> f_;
    Counts* c_;
  };
};

// Set once in main before any benchmark runs. SaveCase and every benchmark start the program in
// this folder.
std::string g_dir;  // the program folder, with its saved case
// Relative to g_dir; this is the path the benchmarks pass to CalculateSaved.
const char kCase[] = "calculos/CASO1.MEC";

// Used only with the literal dates below; the parse result is taken without a check.
Date D(const char* dmy) { return *Date::ParseDmy(dmy); }

// Reference tables as small as a real office's: INPC for 1984-2012, one
// adjustment table, one three-bracket tariff.
Status PutReferenceTables(app::Program& program) {
  // INPC rises by one per year and a twelfth per month. Example: 1990 month 6 gives 100 + 6 + 0.5
  // = 106.5. Every rate field is 1.
  vadrel::xbase::Table& idx = *program.tables.Get("TIndices");
  for (int year = 1984; year <= 2012; ++year) {
    VADREL_RETURN_IF_ERROR(idx.Append());
    VADREL_RETURN_IF_ERROR(idx.PutNumber("Anio", year));
    for (int month = 1; month <= 12; ++month) {
      VADREL_RETURN_IF_ERROR(idx.PutNumber(vadrel::store::InpcField(month), 100 + year - 1984 + month / 12.0));
      VADREL_RETURN_IF_ERROR(idx.PutNumber(vadrel::store::RateField(month), 1));
    }
  }
  // TIndices is committed and unlocked. The other tables are only unlocked, and Con_Tab is
  // committed last, as the return value.
  VADREL_RETURN_IF_ERROR(idx.Commit());
  VADREL_RETURN_IF_ERROR(idx.UnlockAll());
  // One TCongres header, number 1, valid from 2000. Its two rows follow in Con_TCon.
  vadrel::xbase::Table& h = *program.tables.Get("TCongres");
  VADREL_RETURN_IF_ERROR(h.Append());
  VADREL_RETURN_IF_ERROR(h.PutNumber("Numero", 1));
  VADREL_RETURN_IF_ERROR(h.PutDate("Vigencia", Date::FromYmd(2000, 1, 1)));
  VADREL_RETURN_IF_ERROR(h.PutNumber("Rengs", 2));
  VADREL_RETURN_IF_ERROR(h.UnlockAll());
  vadrel::xbase::Table& hr = *program.tables.Get("Con_TCon");
  // Each row is {LInf, LSup, Factor}.
  for (const auto& row : {std::array<double, 3>{1, 20.999, 1.0}, std::array<double, 3>{21, 99, 1.5}}) {
    VADREL_RETURN_IF_ERROR(hr.Append());
    VADREL_RETURN_IF_ERROR(hr.PutNumber("Numero", 1));
    VADREL_RETURN_IF_ERROR(hr.PutNumber("LInf", row[0]));
    VADREL_RETURN_IF_ERROR(hr.PutNumber("LSup", row[1]));
    VADREL_RETURN_IF_ERROR(hr.PutNumber("Factor", row[2]));
  }
  VADREL_RETURN_IF_ERROR(hr.UnlockAll());
  // One tariff header, number 1, valid from 2010, with the three brackets below.
  vadrel::xbase::Table& t = *program.tables.Get("Tablas");
  VADREL_RETURN_IF_ERROR(t.Append());
  VADREL_RETURN_IF_ERROR(t.PutNumber("Numero", 1));
  VADREL_RETURN_IF_ERROR(t.PutDate("Vigencia", Date::FromYmd(2010, 1, 1)));
  VADREL_RETURN_IF_ERROR(t.PutNumber("Rengs", 3));
  VADREL_RETURN_IF_ERROR(t.UnlockAll());
  vadrel::xbase::Table& tr = *program.tables.Get("Con_Tab");
  // Each row is {LInf, LSup, Cuota, Porc}.
  for (const auto& row : {std::array<double, 4>{0.01, 1000.00, 0.00, 2.00},
                          std::array<double, 4>{1000.01, 5000.00, 20.00, 10.00},
                          std::array<double, 4>{5000.01, 99999999.99, 420.00, 20.00}}) {
    VADREL_RETURN_IF_ERROR(tr.Append());
    VADREL_RETURN_IF_ERROR(tr.PutNumber("Numero", 1));
    VADREL_RETURN_IF_ERROR(tr.PutNumber("LInf", row[0]));
    VADREL_RETURN_IF_ERROR(tr.PutNumber("LSup", row[1]));
    VADREL_RETURN_IF_ERROR(tr.PutNumber("Cuota", row[2]));
    VADREL_RETURN_IF_ERROR(tr.PutNumber("Porc", row[3]));
  }
  return tr.Commit();
}

// Lays out the program folder, fills the reference tables, and calculates
// and saves a land sale with two sellers as calculos/CASO1.
bool SaveCase(std::string* why) {
  QuietUi ui;
  app::Program program(*FileSystem::Default(), ui);
  // Fixes the date the program takes as today before the start.
  vadrel::FixToday(D("01/06/2011"));
  // The start lays out the folder. On failure the last warning or stop text explains why.
  if (!app::StartProgram(program, g_dir)) {
    *why = "start: " + ui.last_box;
    return false;
  }
  Status st = PutReferenceTables(program);
  if (!st.ok()) {
    *why = st.ToString();
    return false;
  }
  {
    // The sale lives in this block, so it is destroyed before CloseAll below.
    app::SaleCase sale(program, app::LandSaleSpec(app::kSoloTerrenoSin));
    st = sale.StartNew();
    if (!st.ok()) {
      *why = "start of the case: " + st.ToString();
      return false;
    }
    vadrel::store::ValueStore& v = program.values;
    v.SetDate("WM_DFCOMPRATERR", D("15/03/2005"));
    v.SetNumber("WM_NACOSTOCOMPRATERR", 100000);
    v.SetDate("WM_DFVENTA", D("15/03/2010"));
    v.SetDate("WM_DFECPAG", D("15/03/2010"));
    v.SetNumber("WM_NPRECIOVENTA_1525", 140000);
    v.SetNumber("WM_NVENGRABADOS", 2);
    // Makes the two seller rows in AuxVen that the loop below fills with names and shares of 60
    // and 40.
    st = app::ResetSellers(program, 2, false);
    if (!st.ok()) {
      *why = "sellers: " + st.ToString();
      return false;
    }
    vadrel::xbase::Table& sellers = *program.tables.Get("AuxVen");
    const double shares[] = {60, 40};
    int i = 0;
    // Stops after two rows, at the table's end, or on a failed move. A failed put breaks out with
    // st holding the error.
    for (st = sellers.GoTop(); st.ok() && !sellers.Eof() && i < 2; st = sellers.Skip(), ++i) {
      st = sellers.PutString("Nombre", i == 0 ? "JUAN PEREZ" : "ANA LOPEZ");
      if (st.ok()) st = sellers.PutNumber("AProp", shares[i]);
      if (!st.ok()) break;
    }
    if (st.ok()) st = sellers.Commit();
    // The calculation runs only when the sellers were committed. Its failure text comes from the
    // last box shown; a Status error comes from st.
    if (!st.ok() || !app::CalculateLandOnlySale(program, app::kSoloTerrenoSin)) {
      *why = "calculation: " + (st.ok() ? ui.last_box : st.ToString());
      return false;
    }
    // Queued before Save, so Save's file choice is answered with this path.
    ui.files.push_back(g_dir + "/calculos/caso1");
    if (!sale.Save()) {
      *why = "save: " + ui.last_box;
      return false;
    }
  }
  // Every table is closed before the benchmarks open the folder again.
  st = program.tables.CloseAll();
  if (!st.ok()) *why = st.ToString();
  return st.ok();
}

// Per-iteration averages: for example, 90 reads over 30 runs gives 3.
void SetCounts(benchmark::State& state, const Counts& c, int64_t runs) {
  const double n = static_cast<double>(runs);
  state.counters["reads"] = benchmark::Counter(static_cast<double>(c.reads) / n);
  state.counters["writes"] = benchmark::Counter(static_cast<double>(c.writes) / n);
  state.counters["locks"] = benchmark::Counter(static_cast<double>(c.locks) / n);
  state.counters["syncs"] = benchmark::Counter(static_cast<double>(c.syncs) / n);
  state.counters["opens"] = benchmark::Counter(static_cast<double>(c.opens) / n);
}

// Each iteration builds a fresh Program on the shared counting file system and closes every table.
// The counts therefore cover start and close only.
void BM_StartAlone(benchmark::State& state) {
  CountingFs fs;
  QuietUi ui;
  for (auto _ : state) {
    app::Program program(fs, ui);
    // SkipWithError returns void, so this return ends the benchmark at the first failed start.
    if (!app::StartProgram(program, g_dir)) return state.SkipWithError(("start: " + ui.last_box).c_str());
    Status st = program.tables.CloseAll();
    if (!st.ok()) return state.SkipWithError(st.ToString().c_str());
  }
  SetCounts(state, fs.counts, state.iterations());
}

void BM_CalcSavedCase(benchmark::State& state) {
  CountingFs fs;
  QuietUi ui;
  for (auto _ : state) {
    app::Program program(fs, ui);
    if (!app::StartProgram(program, g_dir)) return state.SkipWithError(("start: " + ui.last_box).c_str());
    std::string code;
    // Sheet count before the calculation; a successful run shows exactly one more.
    const int sheets = ui.sheets;
    // CalculateSaved must return kDone and show one sheet, otherwise the benchmark stops with the
    // last box text.
    if (app::CalculateSaved(program, g_dir + "/" + kCase, &code) != app::SavedRun::kDone || ui.sheets != sheets + 1) {
      return state.SkipWithError(("calc: " + ui.last_box).c_str());
    }
    Status st = program.tables.CloseAll();
    if (!st.ok()) return state.SkipWithError(st.ToString().c_str());
  }
  SetCounts(state, fs.counts, state.iterations());
}

// The two side by side in every iteration (the start alone, then the start
// with the calculation), so that both meet the same state of the machine:
// `ratio` is the calculation's total time over the start's.
void BM_Paired(benchmark::State& state) {
  CountingFs fs;
  QuietUi ui;
  using Clock = std::chrono::steady_clock;
  // The two halves are summed separately for the average and ratio counters.
  Clock::duration alone{}, calc{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    {
      app::Program program(fs, ui);
      if (!app::StartProgram(program, g_dir)) return state.SkipWithError(("start: " + ui.last_box).c_str());
      Status st = program.tables.CloseAll();
      if (!st.ok()) return state.SkipWithError(st.ToString().c_str());
    }
    const Clock::time_point t1 = Clock::now();
    {
      app::Program program(fs, ui);
      if (!app::StartProgram(program, g_dir)) return state.SkipWithError(("start: " + ui.last_box).c_str());
      std::string code;
      if (app::CalculateSaved(program, g_dir + "/" + kCase, &code) != app::SavedRun::kDone) {
        return state.SkipWithError(("calc: " + ui.last_box).c_str());
      }
      Status st = program.tables.CloseAll();
      if (!st.ok()) return state.SkipWithError(st.ToString().c_str());
    }
    const Clock::time_point t2 = Clock::now();
    alone += t1 - t0;
    calc += t2 - t1;
    // The manual time is the whole pair, so each reported iteration is a start plus a start with
    // calculation.
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["alone_ms"] = std::chrono::duration<double, std::milli>(alone).count() / n;
  state.counters["calc_ms"] = std::chrono::duration<double, std::milli>(calc).count() / n;
  // A ratio of totals: for example, 300 ms of calculation over 200 ms alone gives 1.5.
  state.counters["ratio"] = std::chrono::duration<double>(calc) / std::chrono::duration<double>(alone);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // mkdtemp replaces the six X in place with a unique name and creates the folder.
  char dir_template[] = "/var/tmp/vadrel_calc_bench.XXXXXX";
  if (::mkdtemp(dir_template) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  g_dir = dir_template;
  std::string why;
  // The case is prepared once and untimed. On failure the folder is removed and the program exits
  // with 1.
  if (!SaveCase(&why)) {
    std::fprintf(stderr, "preparing the saved case failed: %s\n", why.c_str());
    std::filesystem::remove_all(g_dir);
    return 1;
  }
  benchmark::AddCustomContext("program folder", g_dir);
  // Alternating, so that both see the same state of the machine (the syncs
  // of a start vary with whatever else the disk is doing).
  for (int round = 0; round < 3; ++round) {
    // Each benchmark is registered three times, alternating, so three alone/calc pairs appear in
    // the report.
    benchmark::RegisterBenchmark("BM_Start/alone", BM_StartAlone)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Start/calc_saved_case", BM_CalcSavedCase)
        ->Iterations(30)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  // Manual time, taken from SetIterationTime in BM_Paired.
  benchmark::RegisterBenchmark("BM_Start/paired", BM_Paired)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing at exit.
  std::filesystem::remove_all(g_dir, ec);
  return 0;
}
