// The Declaranot files of a sale: the amounts of a seller's line in the
// different kinds of sale, the parties left out, the names the files get,
// their bytes, and what GENDECLARANOT refuses.

#include "app/sale/declaration_files.h"

#include <gtest/gtest.h>

#include <functional>

#include "scripted_ui.h"
#include "test_util.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

using vadrel::testing::ReadFileBytes;
using vadrel::testing::ScriptedUi;
using vadrel::testing::TempDir;
using vadrel::testing::WriteFileBytes;

// One AuxVen row. share defaults to 100 and every amount to 0; cases override fields with
// designated initializers.
struct Seller {
  std::string name = "Vendedor";
  double share = 100;
  double contra = 0, deductions = 0, annual = 0;
  double provisional = 0, state = 0, vat_base = 0, vat = 0;
};

// The fields from the consideration to the remaining gain (7 to 11) of a line.
std::string Fields7To11(const std::string& line) {
  size_t pos = 0;
  for (int i = 0; i < 6; ++i) pos = line.find('|', pos) + 1;
  size_t end = pos;
  for (int i = 0; i < 5; ++i) end = line.find('|', end) + 1;
  return line.substr(pos, end - pos);
}

class DeclarationFilesTest : public ::testing::Test {
 protected:
  // Startup leaves UI events behind; they are cleared so tests count only their own. A national
  // sale (WM_NTIPOCA 1) that is already calculated is the default that cases change.
  void SetUp() override {
    program_ = std::make_unique<Program>(*FileSystem::Default(), ui_);
    ASSERT_TRUE(StartProgram(*program_, dir_.path()));
    ui_.events.clear();
    program_->values.SetNumber("WM_NTIPOCA", 1);
    program_->values.SetLogical("WLYACALCULADO", true);
  }

  void AddSeller(const Seller& s) {
    xbase::Table& t = *program_->tables.Get("AuxVen");
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutString("Nombre", s.name).ok());
    ASSERT_TRUE(t.PutNumber("AProp", s.share).ok());
    ASSERT_TRUE(t.PutNumber("ContraPre", s.contra).ok());
    ASSERT_TRUE(t.PutNumber("DedAct", s.deductions).ok());
    ASSERT_TRUE(t.PutNumber("DGanAcum", s.annual).ok());
    ASSERT_TRUE(t.PutNumber("FPagoPro", s.provisional).ok());
    ASSERT_TRUE(t.PutNumber("EntFed", s.state).ok());
    ASSERT_TRUE(t.PutNumber("MontoGIva", s.vat_base).ok());
    ASSERT_TRUE(t.PutNumber("ImpIva", s.vat).ok());
  }
  void AddParty(const std::string& alias, const std::string& name, const std::string& rfc, const std::string& curp,
                const std::string& address) {
    xbase::Table& t = *program_->tables.Get(alias);
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutString("Nombre", name).ok());
    ASSERT_TRUE(t.PutString("RFC", rfc).ok());
    ASSERT_TRUE(t.PutString("Curp", curp).ok());
    ASSERT_TRUE(t.PutString("Domi", address).ok());
  }
  // Zap empties both party tables, so each loop case starts with no sellers and no buyers.
  void ClearParties() {
    ASSERT_TRUE(program_->tables.Get("AuxVen")->Zap().ok());
    ASSERT_TRUE(program_->tables.Get("AuxAdq")->Zap().ok());
  }
  // Paths under out/ in the temporary folder; tests that write there create the folder first.
  std::string Out(const std::string& name) const { return dir_.File("out/" + name); }
  bool Exists(const std::string& path) const { return FileSystem::Default()->Exists(path); }

  TempDir dir_;
  ScriptedUi ui_;
  std::unique_ptr<Program> program_;
};

TEST_F(DeclarationFilesTest, SellerAmountsFollowTheKindOfSale) {
  // A house's consideration is the share of the whole price; the sale price
  // is the taxed part, so the exemption covers the difference.
  struct Case {
    const char* what;
    std::function<void(store::ValueStore&)> setup;
    Seller seller;
    const char* fields;  // 7 to 11
  };
  auto house = [](const char* code) {
    return [code](store::ValueStore& v) {
      v.SetLogical("WM_LESCASA", true);
      v.SetText("WM_CTIPOCALCULO", code);
      v.SetNumber("WM_NPRECIOVENTA_1525", 600000.20);
      v.SetNumber("WM_NPRECITERRENOVENTA", 400000.60);
    };
  };
  // Amounts are rounded before subtracting: 1234568 − 800000 − 21778 = 412790. The unrounded
  // amounts would give 412788.66, which rounds to 412789.
  const Seller example{.contra = 1234567.50, .deductions = 800000.49, .annual = 21778.35};
  const Seller house_seller{.share = 50, .contra = 1500000, .deductions = 200000};
  // No gain of the year, or a loss, leaves field 10 blank and subtracts nothing. WM_NTIPOCA 2
  // drops the deductions (1234568 − 21778 = 1212790), while 3 matches the national case.
  // Deductions above the price leave the remainder blank, but the gain of the year can still push
  // it negative: 100000 − 90000 − 20000. In the house cases the exemptions agree with the
  // consideration minus 50% of the taxed price: 1500000 − 500000.40 ≈ 1000000 for both prices, and
  // 1500000 − 300000.10 ≈ 1200000 for the sale price alone.
  const Case cases[] = {
      {"national, no house", [](store::ValueStore&) {}, example, "1234568|0|800000|21778|412790|"},
      {"no gain of the year", [](store::ValueStore&) {}, {.contra = 1234567.50, .deductions = 800000.49},
       "1234568|0|800000||434568|"},
      {"loss of the year", [](store::ValueStore&) {},
       {.contra = 1234567.50, .deductions = 800000.49, .annual = -5000}, "1234568|0|800000||434568|"},
      {"foreign on the price", [](store::ValueStore& v) { v.SetNumber("WM_NTIPOCA", 2); }, example,
       "1234568|0|0|21778|1212790|"},
      {"foreign on the gain", [](store::ValueStore& v) { v.SetNumber("WM_NTIPOCA", 3); }, example,
       "1234568|0|800000|21778|412790|"},
      {"deductions above the price", [](store::ValueStore&) {},
       {.contra = 500000, .deductions = 600000, .annual = 100}, "500000|0|600000|100||"},
      {"gain of the year above the rest", [](store::ValueStore&) {},
       {.contra = 100000, .deductions = 90000, .annual = 20000}, "100000|0|90000|20000|-10000|"},
      {"house, separate dates", house("TerrConstCon"), house_seller, "1500000|1000000|200000||300000|"},
      {"house, separate dates sin", house("TerrConstSin"), house_seller, "1500000|1000000|200000||300000|"},
      {"house, one date", house("TerrConstMismaCon"), house_seller, "1500000|1200000|200000||100000|"},
      {"land excess, no house",
       [](store::ValueStore& v) {
         v.SetNumber("WM_NDIF", 120.5);
         v.SetNumber("WM_NPRECIOVENTA_1525", 600000.20);
       },
       house_seller, "1500000|1200000|200000||100000|"},
      {"no house, no excess: prices ignored",
       [](store::ValueStore& v) {
         v.SetNumber("WM_NPRECIOVENTA_1525", 600000.20);
         v.SetNumber("WM_NPRECITERRENOVENTA", 400000.60);
       },
       house_seller, "1500000|0|200000||1300000|"},
  };
  for (const Case& c : cases) {
    store::ValueStore& v = program_->values;
    // Release drops the previous case's house flag and prices so they cannot leak into this case.
    for (const char* name : {"WM_LESCASA", "WM_CTIPOCALCULO", "WM_NPRECIOVENTA_1525", "WM_NPRECITERRENOVENTA",
                             "WM_NDIF"})
      v.Release(name);
    v.SetNumber("WM_NTIPOCA", 1);
    c.setup(v);
    ClearParties();
    AddSeller(c.seller);
    std::vector<std::string> lines;
    ASSERT_TRUE(SellerDeclarationLines(*program_, &lines).ok());
    ASSERT_EQ(1u, lines.size()) << c.what;
    EXPECT_EQ(c.fields, Fields7To11(lines[0])) << c.what << ": " << lines[0];
  }
}

TEST_F(DeclarationFilesTest, LinesSkipUnnamedPartiesAndLeaveTablesOnTheFirst) {
  // Name, RFC and address are trimmed. The share is written with four decimals padded to eight
  // characters (" 50.0000"). Each amount is rounded: 1234.5 → 1235, 520.49 → 520, 1000.5 → 1001.
  // The remainder is 617284 − 400000 − 10889 = 206395.
  Seller first{.name = "  Juan Pérez ", .share = 50, .contra = 617283.75, .deductions = 400000.25,
               .annual = 10889.18, .provisional = 1234.5, .state = 520.49, .vat_base = 1000.5, .vat = 160.08};
  AddSeller(first);
  xbase::Table& sellers = *program_->tables.Get("AuxVen");
  ASSERT_TRUE(sellers.PutString("RFC", " PEJJ700101AB1 ").ok());
  ASSERT_TRUE(sellers.PutString("Curp", "PEJJ700101HASRRN01").ok());
  ASSERT_TRUE(sellers.PutString("Domi", "Madero 12, Centro").ok());
  // A blank-named seller and an unnamed buyer get no line. Ana's all-zero line leaves the gain and
  // the remainder blank, like the case where deductions exceed the price.
  AddSeller({.name = "   ", .share = 50, .contra = 617283.75});
  AddSeller({.name = "Ana", .share = 12.3456});
  AddParty("AuxAdq", "", "XAXX010101000", "", "");
  AddParty("AuxAdq", "Comprador Núñez", " NUCO800101AA1", "NUCO800101MASXXX02", "Juárez 5 ");

  std::vector<std::string> seller_lines, buyer_lines;
  ASSERT_TRUE(SellerDeclarationLines(*program_, &seller_lines).ok());
  EXPECT_EQ((std::vector<std::string>{
                "1|PEJJ700101AB1|PEJJ700101HASRRN01|Juan Pérez|Madero 12, Centro| 50.0000|617284|0|400000|10889|"
                "206395|1235|520|1001|160|",
                "1|||Ana|| 12.3456|0|0|0|||0|0|0|0|"}),
            seller_lines);
  // After three rows are read, the seller table is left back on its first record.
  EXPECT_EQ(1u, sellers.RecNo());
  ASSERT_TRUE(BuyerDeclarationLines(*program_, &buyer_lines).ok());
  EXPECT_EQ((std::vector<std::string>{"1|NUCO800101AA1|NUCO800101MASXXX02|Comprador Núñez|Juárez 5|"}), buyer_lines);
  EXPECT_EQ(1u, program_->tables.Get("AuxAdq")->RecNo());
}

TEST_F(DeclarationFilesTest, FilesGetTheChosenBaseUpperCased) {
  ASSERT_TRUE(FileSystem::Default()->CreateDir(dir_.File("out")).ok());
  struct Case {
    std::string chosen, base, shown;
  };
  // Only "_Enajenantes.TXT" with exactly that case is cut from the chosen name. The rest is
  // upper-cased for the files, ñ included, and shown with its own case. A lower-case suffix stays
  // part of the base.
  const Case cases[] = {
      {Out("caso7_Enajenantes.TXT"), Out("CASO7"), Out("caso7")},
      {Out("caso7"), Out("CASO7"), Out("caso7")},
      {Out("peña_Enajenantes.TXT"), Out("PEÑA"), Out("peña")},
      // Only the exact letters of the suffix are cut.
      {Out("caso8_enajenantes.txt"), Out("CASO8_ENAJENANTES.TXT"), Out("caso8_enajenantes.txt")},
  };
  for (const Case& c : cases) {
    std::string shown;
    ASSERT_TRUE(WriteDeclarationFiles(*program_, c.chosen, &shown).ok()) << c.chosen;
    EXPECT_EQ(c.shown, shown);
    EXPECT_TRUE(Exists(c.base + "_Enajenantes.TXT")) << c.chosen;
    EXPECT_TRUE(Exists(c.base + "_Adquirientes.TXT")) << c.chosen;
  }
}

TEST_F(DeclarationFilesTest, FilesHoldWindows1252LinesEndingInCrLf) {
  AddSeller({.name = "Peña Ávila", .contra = 10.5, .deductions = 2.49});
  AddSeller({.name = "Luis", .contra = 3});
  AddParty("AuxAdq", "Martín", "R1", "C1", "Domicilio");
  ASSERT_TRUE(FileSystem::Default()->CreateDir(dir_.File("out")).ok());
  std::string shown;
  ASSERT_TRUE(WriteDeclarationFiles(*program_, Out("caso1"), &shown).ok());
  // Ñ, Á and í are written as single Windows-1252 bytes. The literal is split after \xF1 so the
  // hex escape cannot also swallow the following 'a'. 10.5 rounds to 11 and 2.49 to 2, leaving 9.
  // Every line, the last included, ends in CR LF.
  EXPECT_EQ(
      "1|||Pe\xF1" "a \xC1vila||100.0000|11|0|2||9|0|0|0|0|\r\n"
      "1|||Luis||100.0000|3|0|0||3|0|0|0|0|\r\n",
      ReadFileBytes(Out("CASO1_Enajenantes.TXT")));
  EXPECT_EQ("1|R1|C1|Mart\xEDn|Domicilio|\r\n", ReadFileBytes(Out("CASO1_Adquirientes.TXT")));
}

TEST_F(DeclarationFilesTest, GenerateAsksForTheNameAndReplacesOldFiles) {
  AddSeller({.name = "Luis", .contra = 3});
  AddParty("AuxAdq", "Ana", "", "", "");
  ASSERT_TRUE(FileSystem::Default()->CreateDir(dir_.File("out")).ok());
  WriteFileBytes(Out("CASO7_Enajenantes.TXT"), std::string(500, 'x'));
  WriteFileBytes(Out("CASO7_Adquirientes.TXT"), std::string(500, 'x'));
  // The scripted file dialog returns this name, with its suffix; the 500-byte files written just
  // before must be fully replaced by the short lines.
  ui_.files.push_back(Out("caso7_Enajenantes.TXT"));

  EXPECT_TRUE(WriteSaleDeclarationFiles(*program_, dir_.path(), "ignorado"));
  ASSERT_EQ(2u, ui_.events.size());
  EXPECT_EQ((ScriptedUi::Event{"file", "Declaranot | *_Enajenantes.TXT|", "Seleccione la ruta y el nombre del archivo"}),
            ui_.events[0]);
  // The dialog opens in a declaranot folder under the given directory, and that folder is created.
  EXPECT_EQ(dir_.File("declaranot"), ui_.file_choices[0].folder);
  EXPECT_TRUE(FileSystem::Default()->IsDirectory(dir_.File("declaranot")));
  EXPECT_EQ((ScriptedUi::Event{"info", "Los archivo se generaron en: " + Out("caso7"), ""}), ui_.events[1]);
  EXPECT_EQ("1|||Luis||100.0000|3|0|0||3|0|0|0|0|\r\n", ReadFileBytes(Out("CASO7_Enajenantes.TXT")));
  EXPECT_EQ("1|||Ana||\r\n", ReadFileBytes(Out("CASO7_Adquirientes.TXT")));
}

TEST_F(DeclarationFilesTest, GenerateRefusesAndReportsFailures) {
  AddSeller({.name = "Luis", .contra = 3});
  ASSERT_TRUE(FileSystem::Default()->CreateDir(dir_.File("out")).ok());
  struct Case {
    const char* what;
    std::string chosen;
    bool calculated;
    const char* kind;
    std::string text;  // a stop box's text starts with it
  };
  // A cancelled dialog ("") and a blank name give the same warning. A missing calculation warns
  // even with a good name. An unwritable folder gives a stop box that carries the reason.
  const Case cases[] = {
      {"cancelled", "", true, "warn", "Nombre invalido"},
      {"blank name", "   ", true, "warn", "Nombre invalido"},
      {"not calculated", Out("caso1"), false, "warn", "No se ha efectuado calculo"},
      {"missing folder", dir_.File("no/existe/caso1"), true, "stop", "No se pudieron generar los archivos: "},
  };
  for (const Case& c : cases) {
    ui_.events.clear();
    // Queues the name the next file dialog returns; each case then records the dialog and one
    // message.
    ui_.files.push_back(c.chosen);
    program_->values.SetLogical("WLYACALCULADO", c.calculated);
    EXPECT_FALSE(WriteSaleDeclarationFiles(*program_, dir_.path(), "")) << c.what;
    ASSERT_EQ(2u, ui_.events.size()) << c.what;
    EXPECT_EQ(c.kind, ui_.events[1].kind) << c.what;
    if (c.kind == std::string("warn")) {
      EXPECT_EQ(c.text, ui_.events[1].text) << c.what;
    } else {  // the reason follows
      // rfind(prefix, 0) == 0 tests that the text starts with the prefix; the reason must also
      // name the file that could not be written.
      EXPECT_EQ(0u, ui_.events[1].text.rfind(c.text, 0)) << c.what << ": " << ui_.events[1].text;
      EXPECT_NE(std::string::npos, ui_.events[1].text.find("CASO1_Enajenantes.TXT")) << ui_.events[1].text;
    }
  }
  // No case writes a file, and the seller table ends on its first record.
  EXPECT_FALSE(Exists(Out("CASO1_Enajenantes.TXT")));
  EXPECT_EQ(1u, program_->tables.Get("AuxVen")->RecNo());
}

}  // namespace
}  // namespace vadrel::app
