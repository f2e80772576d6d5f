// The driver over a program folder: init, dump ALIAS, import and reindex,
// with their output and exit statuses.

#include <gtest/gtest.h>

#include "test_util.h"

namespace vadrel {
namespace {

using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;
using testing::WriteFileBytes;

class CliStoreTest : public ::testing::Test {
 protected:
  int Cli(const std::string& args, std::string* out) {
    return RunCommand(ShellQuote(VADREL_CLI_PATH) + " --dir " + ShellQuote(dir_.path()) + " " + args + " 2>&1", out);
  }
  std::string Dump(const std::string& alias) {
    std::string out;
    EXPECT_EQ(0, Cli("dump " + alias, &out)) << out;
    return out;
  }
  TempDir dir_;
};

TEST_F(CliStoreTest, InitThenDumpByAlias) {
  std::string out;
  ASSERT_EQ(0, Cli("init", &out)) << out;
  EXPECT_EQ("", out);
  EXPECT_EQ("VIGENCIA,A,B,C,ZONA\n,,,56.70,3\n", Dump("SalMin"));
  EXPECT_EQ("NUMERO,NOMBRE,VIGENCIA,RENGS\n", Dump("tablas"));
  EXPECT_EQ(1, Cli("dump NoSuchAlias", &out));
  EXPECT_NE(std::string::npos, out.find("no table open under the alias NoSuchAlias")) << out;
}

TEST_F(CliStoreTest, ImportAppendsAllRowsOrNone) {
  WriteFileBytes(dir_.File("tablas.csv"),
                 "Numero,Nombre,Vigencia,Rengs\r\n1,\"Tarifa anual, 2012\",01/01/2012,8\r\n2,Año 2002,,\r\n");
  std::string out;
  ASSERT_EQ(0, Cli("import Tablas tablas.csv", &out)) << out;
  const std::string two_rows =
      "NUMERO,NOMBRE,VIGENCIA,RENGS\n1,\"Tarifa anual, 2012\",01/01/2012,8\n2,Año 2002,,\n";
  EXPECT_EQ(two_rows, Dump("Tablas"));

  struct Case {
    const char* csv;
    const char* message;
  };
  const Case bad[] = {
      {"Numero,Nombre\n3,ok\n1000,too wide\n", "line 3: NUMERO: value 1000 does not fit"},
      {"Numero,Vigencia\n3,31/02/2012\n", "line 2: VIGENCIA: \"31/02/2012\" is not a date"},
      {"Numero,Vigencia\n3\n", "line 2: 1 values for 2 fields"},
      {"Numero,Nada\n3,4\n", "line 1: no field named Nada"},
      {"Numero\nx3\n", "line 2: NUMERO: \"x3\" is not a number"},
      {"Numero,Nombre\n4,\"open quote\n", "unterminated quote"},
  };
  for (const Case& c : bad) {
    WriteFileBytes(dir_.File("bad.csv"), c.csv);
    EXPECT_EQ(1, Cli("import Tablas bad.csv", &out)) << c.csv;
    EXPECT_NE(std::string::npos, out.find(c.message)) << out;
  }
  EXPECT_EQ(two_rows, Dump("Tablas"));  // nothing of the refused files was added
  EXPECT_EQ(1, Cli("import Tablas missing.csv", &out));
  EXPECT_EQ(2, Cli("import Tablas", &out));
}

TEST_F(CliStoreTest, ReindexPrintsItsStatus) {
  std::string out;
  WriteFileBytes(dir_.File("rows.csv"), "Numero,LInf\n2,0.01\n1,5952.85\n");
  ASSERT_EQ(0, Cli("import Con_Tab rows.csv", &out)) << out;
  ASSERT_EQ(0, Cli("reindex", &out));
  EXPECT_EQ("Proceso efectuado\n", out);
  EXPECT_EQ("NUMERO,LINF,LSUP,CUOTA,PORC\n2,0.01,,,\n1,5952.85,,,\n", Dump("Con_Tab"));
}

// A damaged index is rebuilt by the start every command makes (reindex
// included); a damaged table stops every command, naming the file and what
// is wrong with it rather than blaming another user.
TEST_F(CliStoreTest, DamagedFilesAreRebuiltOrNamed) {
  std::string out;
  WriteFileBytes(dir_.File("rows.csv"), "Numero,LInf\n2,0.01\n1,5952.85\n");
  ASSERT_EQ(0, Cli("import Con_Tab rows.csv", &out)) << out;
  std::string cdx = testing::ReadFileBytes(dir_.File("datos/Con_Tab.cdx"));
  const size_t at = cdx.find("strZero(Numero,3)");
  ASSERT_NE(std::string::npos, at);
  cdx.replace(at, 17, "strZero(Numero 3)");
  WriteFileBytes(dir_.File("datos/Con_Tab.cdx"), cdx);
  ASSERT_EQ(0, Cli("reindex", &out)) << out;
  EXPECT_EQ("Proceso efectuado\n", out);
  EXPECT_EQ("NUMERO,LINF,LSUP,CUOTA,PORC\n2,0.01,,,\n1,5952.85,,,\n", Dump("Con_Tab"));

  std::string dbf = testing::ReadFileBytes(dir_.File("datos/Con_Tab.dbf"));
  dbf[8] = static_cast<char>(dbf[8] + 1);  // the header one byte longer than its fields
  WriteFileBytes(dir_.File("datos/Con_Tab.dbf"), dbf);
  for (const char* command : {"dump Con_Tab", "reindex", "init"}) {
    EXPECT_EQ(1, Cli(command, &out)) << command;
    EXPECT_NE(std::string::npos, out.find("Con_Tab.dbf: the header is")) << command << ": " << out;
    EXPECT_EQ(std::string::npos, out.find("exclusiva")) << command << ": " << out;
  }
}

}  // namespace
}  // namespace vadrel
