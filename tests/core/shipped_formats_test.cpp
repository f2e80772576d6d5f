// The report formats shipped with the program: each is a valid format over
// its table's real fields, the form 15C carries the seller and every amount
// with a label beside it, and start-up writes the missing ones without ever
// replacing an office's own copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/reports/shipped_formats.h"
#include "app/startup/startup.h"
#include "core/base/text.h"
#include "core/store/catalog.h"
#include "core/xbase/table.h"
#include "faulty_fs.h"
#include "scripted_ui.h"
#include "test_util.h"

namespace vadrel::app {
namespace {

using vadrel::testing::FaultyFs;
using vadrel::testing::ReadFileBytes;
using vadrel::testing::ScriptedUi;
using vadrel::testing::TempDir;
using vadrel::testing::WriteFileBytes;
using xbase::ShareMode;
using xbase::Table;

FileSystem& Fs() { return *FileSystem::Default(); }

const ShippedFormat& Shipped(const std::vector<ShippedFormat>& all, const std::string& file) {
  for (const ShippedFormat& s : all) {
    if (s.file == file) return s;
  }
  ADD_FAILURE() << "no shipped format " << file;
  return all.front();
}

// The field names an item list prints, upper case.
std::set<std::string> FieldsOf(const ReportFormat& format) {
  std::set<std::string> names;
  for (const ReportItem& item : format.items) {
    if (item.kind == ReportItemKind::kField) names.insert(ToUpperAscii(item.text));
  }
  return names;
}

std::vector<std::string> Sorted(const std::vector<std::string>& v) {
  std::vector<std::string> s = v;
  std::sort(s.begin(), s.end());
  return s;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return Sorted(names);
}

TEST(ShippedFormatsTest, EachIsValidOverTheFieldsOfItsTable) {
  const std::vector<ShippedFormat> all = ShippedFormats();
  std::vector<std::string> files;
  for (const ShippedFormat& s : all) files.push_back(s.file);
  EXPECT_EQ((std::vector<std::string>{"15CAGS.FRX", "15CAGSR.FRX", "15CGTO.FRX", "PRESUP.FRX"}), files);
  const std::map<std::string, std::string> table_of = {
      {"15CAGS.FRX", "F15CAgs"}, {"15CAGSR.FRX", "F15CAgs"}, {"15CGTO.FRX", "F15CAgs"}, {"PRESUP.FRX", "Presup"}};
  for (const ShippedFormat& s : all) {
    SCOPED_TRACE(s.file);
    EXPECT_TRUE(ValidateReportFormat(s.file, s.format).ok()) << ValidateReportFormat(s.file, s.format).ToString();
    EXPECT_DOUBLE_EQ(215.9, s.format.page_width);  // letter paper
    EXPECT_DOUBLE_EQ(279.4, s.format.page_height);
    ASSERT_EQ(table_of.at(s.file), s.format.data_name);
    const store::TableSpec* spec = store::FindTable(s.format.data_name);
    ASSERT_NE(nullptr, spec);
    std::map<std::string, xbase::FieldDef> fields;
    for (const xbase::FieldDef& f : spec->fields) fields[ToUpperAscii(f.name)] = f;
    for (const ReportItem& item : s.format.items) {
      if (item.kind != ReportItemKind::kField) continue;
      const std::string name = ToUpperAscii(item.text);
      ASSERT_TRUE(fields.count(name)) << item.text << " is not a field of " << s.format.data_name;
      // A picture only on numbers, and every amount with centavos through one.
      const xbase::FieldDef& f = fields[name];
      if (!Trim(item.picture).empty()) {
        EXPECT_EQ('N', f.type) << item.text;
      }
      if (f.type == 'N' && f.decimals > 0) {
        EXPECT_FALSE(Trim(item.picture).empty()) << item.text;
      }
    }
  }
}

TEST(ShippedFormatsTest, TheFrontFormsCarryEveryFieldOfTheRecordWithALabelBesideIt) {
  const std::vector<ShippedFormat> all = ShippedFormats();
  // Every field of F15CAgs but the record number nobody writes.
  std::set<std::string> record;
  for (const xbase::FieldDef& f : store::FindTable("F15CAgs")->fields) record.insert(ToUpperAscii(f.name));
  record.erase("REG");
  for (const char* file : {"15CAGS.FRX", "15CGTO.FRX"}) {
    SCOPED_TRACE(file);
    const ReportFormat& format = Shipped(all, file).format;
    EXPECT_EQ(record, FieldsOf(format));
    // A label is a text on the field's row that ends left of it (the "$" of
    // an amount does not count).
    for (const ReportItem& field : format.items) {
      if (field.kind != ReportItemKind::kField) continue;
      bool labelled = false;
      for (const ReportItem& text : format.items) {
        labelled |= text.kind == ReportItemKind::kText && text.top == field.top && text.text != "$" &&
                    text.left + text.width <= field.left + 0.05;
      }
      EXPECT_TRUE(labelled) << field.text << " has no label beside it";
    }
  }
  // The amounts of the form in whole pesos, with thousands separators.
  const ReportFormat& front = Shipped(all, "15CAGS.FRX").format;
  for (const char* amount : {"aGan", "bPago", "cPagoPro", "dIPagar", "eMtoAnt", "fACargo", "gExceso", "AISR",
                             "BAct", "CRec", "DMul", "ETotal"}) {
    bool found = false;
    for (const ReportItem& item : front.items) {
      if (item.kind == ReportItemKind::kField && item.text == amount) {
        found = true;
        EXPECT_EQ("999,999,999,999", item.picture) << amount;
        EXPECT_EQ(ReportAlign::kRight, item.align) << amount;
      }
    }
    EXPECT_TRUE(found) << amount;
  }
  // The reverse identifies the seller; the budget prints its twenty lines.
  const std::set<std::string> reverse = FieldsOf(Shipped(all, "15CAGSR.FRX").format);
  for (const char* f : {"NOMENA", "RFCENA", "CURPENA"}) EXPECT_TRUE(reverse.count(f)) << f;
  const std::set<std::string> budget = FieldsOf(Shipped(all, "PRESUP.FRX").format);
  for (int i = 1; i <= 10; ++i) {
    for (const std::string prefix : {"ARA", "IMPARA", "DER", "IMPDER"}) {
      EXPECT_TRUE(budget.count(prefix + std::to_string(i))) << prefix << i;
    }
  }
  for (const char* f : {"NOMBRE", "ESCRITURA", "OPERACION", "HONORARIOS", "DERECHOS", "IMPISABI", "VALOPE"}) {
    EXPECT_TRUE(budget.count(f)) << f;
  }
}

TEST(ShippedFormatsTest, TheFrontPrintsASellersRecordThroughItsPictures) {
  TempDir dir;
  const std::string data = dir.File("F15CAgs.dbf");
  ASSERT_TRUE(Table::Create(Fs(), data, store::FindTable("F15CAgs")->fields).ok());
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::Open(Fs(), data, ShareMode::kExclusive, &t).ok());
    ASSERT_TRUE(t->Append().ok());
    ASSERT_TRUE(t->PutString("NomEna", "MARÍA LÓPEZ GARCÍA").ok());
    ASSERT_TRUE(t->PutString("RFCEna", "LOGM700101AB1").ok());
    ASSERT_TRUE(t->PutNumber("aGan", 208008).ok());
    ASSERT_TRUE(t->PutNumber("dIPagar", 10400).ok());
    ASSERT_TRUE(t->PutNumber("ETotal", 1234567).ok());
    ASSERT_TRUE(t->PutDate("FechaFirma", Date::FromYmd(2012, 3, 15)).ok());
    ASSERT_TRUE(t->Close().ok());
  }
  const std::vector<ShippedFormat> all = ShippedFormats();
  const ReportFormat& front = Shipped(all, "15CAGS.FRX").format;
  ReportLayout layout;
  Status st = LayoutReport(Fs(), "15CAGS.FRX", front, data, &layout);
  ASSERT_TRUE(st.ok()) << st.ToString();
  ASSERT_EQ(1u, layout.pages.size());
  std::map<std::string, std::string> printed;  // field name -> its text on the page
  for (size_t i = 0; i < front.items.size(); ++i) {
    if (front.items[i].kind == ReportItemKind::kField) printed[front.items[i].text] = layout.pages[0].items[i].text;
  }
  EXPECT_EQ("MARÍA LÓPEZ GARCÍA", printed["NomEna"]);
  EXPECT_EQ("LOGM700101AB1", printed["RFCEna"]);
  EXPECT_EQ("208,008", printed["aGan"]);
  EXPECT_EQ("10,400", printed["dIPagar"]);
  EXPECT_EQ("1,234,567", printed["ETotal"]);
  EXPECT_EQ("0", printed["gExceso"]);  // the last integer place shows 0
  EXPECT_EQ("15/03/2012", printed["FechaFirma"]);
  EXPECT_EQ("", printed["FDecAnt"]);  // an empty date prints blank
}

TEST(ShippedFormatsTest, MissingFormatsAreWrittenAndAnOfficesOwnCopyIsKept) {
  TempDir dir;
  // The office's own front, under another case of the name.
  ReportFormat own;
  own.data_name = "F15CAgs";
  ReportItem note;
  note.kind = ReportItemKind::kText;
  note.text = "Nuestra forma";
  note.left = 10;
  note.top = 10;
  note.width = 50;
  note.height = 5;
  own.items.push_back(note);
  ASSERT_TRUE(WriteReportFormat(Fs(), dir.File("15cags.frx"), own).ok());
  const std::string own_bytes = ReadFileBytes(dir.File("15cags.frx"));

  Status st = WriteMissingShippedFormats(Fs(), dir.path());
  ASSERT_TRUE(st.ok()) << st.ToString();
  EXPECT_EQ((std::vector<std::string>{"15CAGSR.FRX", "15CGTO.FRX", "15cags.frx", "PRESUP.FRX"}),
            FilesIn(dir.path()));
  EXPECT_EQ(own_bytes, ReadFileBytes(dir.File("15cags.frx")));
  for (const ShippedFormat& s : ShippedFormats()) {
    if (s.file == "15CAGS.FRX") continue;
    ReportFormat read;
    st = ReadReportFormat(Fs(), dir.File(s.file), &read);
    ASSERT_TRUE(st.ok()) << st.ToString();
    EXPECT_EQ(s.format.data_name, read.data_name);
    ASSERT_EQ(s.format.items.size(), read.items.size()) << s.file;
    for (size_t i = 0; i < read.items.size(); ++i) {
      EXPECT_EQ(s.format.items[i].text, read.items[i].text) << s.file << " item " << i;
      EXPECT_NEAR(s.format.items[i].left, read.items[i].left, 0.05) << s.file << " item " << i;
      EXPECT_EQ(s.format.items[i].picture, read.items[i].picture) << s.file << " item " << i;
    }
  }
  // A second run finds them all and writes nothing.
  const std::string budget = ReadFileBytes(dir.File("PRESUP.FRX"));
  std::filesystem::last_write_time(dir.File("PRESUP.FRX"), std::filesystem::file_time_type());
  ASSERT_TRUE(WriteMissingShippedFormats(Fs(), dir.path()).ok());
  EXPECT_EQ(std::filesystem::file_time_type(), std::filesystem::last_write_time(dir.File("PRESUP.FRX")));
  EXPECT_EQ(budget, ReadFileBytes(dir.File("PRESUP.FRX")));
}

TEST(ShippedFormatsTest, AFailedWriteIsReportedAndLeavesNoPartOfThatFormat) {
  TempDir dir;
  FaultyFs fs;
  // Each step of the writes fails once: the failure names the format being
  // written, that format is absent (never half written) and the ones before
  // it are whole.
  int n = 1;
  for (;; ++n) {
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directory(dir.path());
    fs.FailAt(n);
    Status st = WriteMissingShippedFormats(fs, dir.path());
    if (!fs.failed()) {
      ASSERT_TRUE(st.ok()) << st.ToString();
      break;
    }
    SCOPED_TRACE(fs.failed_step());
    ASSERT_FALSE(st.ok());
    const std::vector<std::string> written = FilesIn(dir.path());
    std::string failing;
    for (const ShippedFormat& s : ShippedFormats()) {
      if (std::find(written.begin(), written.end(), s.file) == written.end()) {
        failing = s.file;
        break;
      }
    }
    ASSERT_FALSE(failing.empty()) << "every format written although a step failed";
    EXPECT_EQ(0u, st.message().rfind(failing + ": the report format cannot be written", 0)) << st.message();
    for (const std::string& name : written) {
      EXPECT_TRUE(name == "15CAGS.FRX" || name == "15CAGSR.FRX" || name == "15CGTO.FRX" || name == "PRESUP.FRX")
          << "left behind: " << name;
      ReportFormat read;
      EXPECT_TRUE(ReadReportFormat(Fs(), dir.File(name), &read).ok()) << name;  // whole, and no temporaries
    }
  }
  EXPECT_GT(n, 4);
}

TEST(ShippedFormatsTest, StartUpWritesTheMissingFormats) {
  TempDir dir;
  ScriptedUi ui;
  Program program(Fs(), ui);
  ASSERT_TRUE(StartProgram(program, dir.path()));
  ASSERT_TRUE(program.tables.CloseAll().ok());
  for (const char* file : {"15CAGS.FRX", "15CAGSR.FRX", "15CGTO.FRX", "PRESUP.FRX"}) {
    ReportFormat read;
    EXPECT_TRUE(ReadReportFormat(Fs(), dir.File(file), &read).ok()) << file;
  }
}

}  // namespace
}  // namespace vadrel::app
