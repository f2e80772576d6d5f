// The command-line driver as scripts use it: output formats, exit
// statuses and messages of "dump" and "index".

#include <gtest/gtest.h>

#include "test_util.h"
#include "core/xbase/table.h"

namespace vadrel {
namespace {

using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;

struct CliRun {
  int status;
  std::string out;
};

CliRun Cli(const std::string& args) {
  CliRun r;
  r.status = RunCommand(ShellQuote(VADREL_CLI_PATH) + " " + args + " 2>&1", &r.out);
  return r;
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using xbase::FieldDef;
    std::string path = dir_.File("Tablas.dbf");
    ASSERT_TRUE(xbase::Table::Create(*FileSystem::Default(), path,
                                     {{"Numero", 'N', 3, 0}, {"Nombre", 'C', 30, 0},
                                      {"Vigencia", 'D', 8, 0}, {"Cuota", 'N', 20, 2}})
                    .ok());
    std::unique_ptr<xbase::Table> t;
    ASSERT_TRUE(xbase::Table::Open(*FileSystem::Default(), path, xbase::ShareMode::kExclusive, &t).ok());
    struct Row {
      int numero;
      const char* nombre;
      Date vigencia;
      double cuota;
    };
    const Row rows[] = {{2, "Tarifa, \"anual\" 2012", Date::FromYmd(2012, 1, 1), 114.24},
                        {1, "Año 2010", Date(), 0},
                        {3, "borrada", Date::FromYmd(2002, 1, 1), -5}};
    for (const Row& row : rows) {
      ASSERT_TRUE(t->Append().ok());
      ASSERT_TRUE(t->PutNumber("Numero", row.numero).ok());
      ASSERT_TRUE(t->PutString("Nombre", row.nombre).ok());
      ASSERT_TRUE(t->PutDate("Vigencia", row.vigencia).ok());
      ASSERT_TRUE(t->PutNumber("Cuota", row.cuota).ok());
    }
    ASSERT_TRUE(t->Delete().ok());
    ASSERT_TRUE(t->Close().ok());
  }
  std::string Dir() const { return "--dir " + ShellQuote(dir_.path()) + " "; }
  TempDir dir_;
};

TEST_F(CliTest, DumpPrintsCsvWithoutDeletedRecords) {
  CliRun r = Cli(Dir() + "dump tablas.DBF");
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(
      "NUMERO,NOMBRE,VIGENCIA,CUOTA\n"
      "2,\"Tarifa, \"\"anual\"\" 2012\",01/01/2012,114.24\n"
      "1,Año 2010,,0.00\n",
      r.out);
}

TEST_F(CliTest, IndexAddsATagReadByTheIndependentReader) {
  CliRun r = Cli(Dir() + "index Tablas.dbf numero " + ShellQuote("strZero(Numero,3)"));
  ASSERT_EQ(0, r.status) << r.out;
  std::string listing;
  ASSERT_EQ(0, RunCommand("perl " + ShellQuote(std::string(VADREL_ORACLE_DIR) + "/cdx_keys.pl") + " " +
                              ShellQuote(dir_.File("Tablas.cdx")),
                          &listing));
  EXPECT_EQ("TAG NUMERO\nKEY strZero(Numero,3)\nFOR ! deleted()\n2\t001\n1\t002\nCOUNT 2\n", listing);
}

TEST_F(CliTest, FailuresAndUsageErrorsHaveTheirExitStatus) {
  struct Case {
    std::string args;
    int status;
    const char* message;  // part of what standard error says
  };
  const Case cases[] = {
      {"dump Missing.dbf", 1, "Missing.dbf: no such table"},
      {"index Tablas.dbf numero " + ShellQuote("strZero(NoField,3)"), 1, "no field named NOFIELD"},
      {"index Tablas.dbf muchisimoslargo Numero", 1, "bad tag name"},
      {"dump", 2, "usage: vadrel-cli dump"},
      {"frobnicate", 2, "unknown command frobnicate"},
      {"--today 31/02/2012 dump Tablas.dbf", 2, "--today"},
  };
  for (const Case& c : cases) {
    CliRun r = Cli(Dir() + c.args);
    EXPECT_EQ(c.status, r.status) << c.args << "\n" << r.out;
    EXPECT_NE(std::string::npos, r.out.find(c.message)) << c.args << "\n" << r.out;
  }
  CliRun r = Cli("--dir /no/such/folder dump x.dbf");
  EXPECT_EQ(2, r.status);
}

TEST_F(CliTest, ExclusiveUseByAnotherOpenIsRefused) {
  std::unique_ptr<xbase::Table> held;
  ASSERT_TRUE(xbase::Table::Open(*FileSystem::Default(), dir_.File("Tablas.dbf"),
                                 xbase::ShareMode::kExclusive, &held)
                  .ok());
  CliRun r = Cli(Dir() + "dump Tablas.dbf");
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.out.find("opened exclusively by another user")) << r.out;
}

}  // namespace
}  // namespace vadrel
