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
using namespace std::string_literals;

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
      {"Numero,Nombre\n3,ok\n1000,too wide\n",
       "line 3, column 1 (NUMERO): \"1000\" has more digits than the field's 3 positions hold"},
      {"Numero,Vigencia\n3,31/02/2012\n", "line 2, column 2 (VIGENCIA): \"31/02/2012\" is not a date"},
      {"Numero,Vigencia\n3\n", "line 2: 1 values for 2 fields"},
      {"Numero,Nada\n3,4\n", "line 1, column 2: no field named Nada"},
      {"Numero\nx3\n", "line 2, column 1 (NUMERO): \"x3\" is not a number"},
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

TEST_F(CliStoreTest, ImportRefusesEveryCellItCannotStoreExactly) {
  std::string out;
  ASSERT_EQ(0, Cli("init", &out)) << out;
  // Con_Tab: Numero N(3,0), LInf N(20,2), POrc N(6,2); Tablas.Nombre is text.
  struct Case {
    const char* alias;
    std::string csv;
    std::string message;
  };
  const Case bad[] = {
      {"Con_Tab", "Numero,LInf\n1,5.5\n1.6,2\n", "line 3, column 1 (NUMERO): \"1.6\" has more decimals than the field's 0"},
      {"Con_Tab", "Numero,LInf\n1,0.125\n", "line 2, column 2 (LINF): \"0.125\" has more decimals than the field's 2"},
      {"Con_Tab", "LInf\n12345678901234567.89\n",
       "line 2, column 1 (LINF): \"12345678901234567.89\" cannot be stored exactly: the field would hold "},
      // 16 digits are more than the engine's doubles keep through its rounding.
      {"Con_Tab", "LInf\n99999999999999.99\n",
       "line 2, column 1 (LINF): \"99999999999999.99\" cannot be stored exactly: the field would hold "},
      {"Con_Tab", "LInf\n12345678901234567890\n",
       "line 2, column 1 (LINF): \"12345678901234567890\" has more digits than the field's 20 positions hold"},
      {"Con_Tab", "POrc\n1" + std::string(400, '0') + "\n",
       "line 2, column 1 (PORC): \"1" + std::string(400, '0') + "\" has more digits than the field's 6 positions hold"},
      {"Con_Tab", "POrc\n1e2\n", "line 2, column 1 (PORC): \"1e2\" is not a number"},
      {"Con_Tab", "POrc\nnan\n", "line 2, column 1 (PORC): \"nan\" is not a number"},
      {"Con_Tab", "POrc\n0x10\n", "line 2, column 1 (PORC): \"0x10\" is not a number"},
      {"Con_Tab", "POrc\n.\n", "line 2, column 1 (PORC): \".\" is not a number"},
      {"Con_Tab", "Numero,LInf,numero\n1,2,3\n", "line 1, column 3: the field NUMERO is repeated (column 1)"},
      {"Tablas", "Numero,Nombre\n1,Tabla \xE4\xB8\xAD\n",
       "line 2, column 2 (NOMBRE): character 7 (U+4E2D) is not in Windows-1252"},
      {"Tablas", "Numero,Nombre\n1,A\xF1o\n", "line 2, column 2 (NOMBRE): character 2 is not valid UTF-8 (byte 0xF1)"},
      {"Tablas", "Numero,Nombre\n1,\"dos\nlineas\"\n",
       "line 2, column 2 (NOMBRE): character 4 (U+000A) is a control character"},
      {"Tablas", "Numero,Nombre\n1,\"tab\there\"\n", "line 2, column 2 (NOMBRE): character 4 (U+0009) is a control character"},
      {"Tablas", "Numero,Nombre\n1,nul\0\n"s, "line 2, column 2 (NOMBRE): character 4 (U+0000) is a control character"},
      {"Tablas", "Numero,Nombre\n1,c1 \xC2\x81\n", "line 2, column 2 (NOMBRE): character 4 (U+0081) is a control character"},
      {"Tablas", "Numero,Nombre\n1,del \x7F\n", "line 2, column 2 (NOMBRE): character 5 (U+007F) is a control character"},
      {"Tablas", "Numero,Vigencia\n1,01/01/2012\x01\n",
       "line 2, column 2 (VIGENCIA): character 11 (U+0001) is a control character"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.csv.substr(0, 60));
    WriteFileBytes(dir_.File("bad.csv"), c.csv);
    EXPECT_EQ(1, Cli(std::string("import ") + c.alias + " bad.csv", &out));
    EXPECT_NE(std::string::npos, out.find("bad.csv: " + c.message)) << out;
  }
  EXPECT_EQ("NUMERO,LINF,LSUP,CUOTA,PORC\n", Dump("Con_Tab"));  // nothing of them was added
  EXPECT_EQ("NUMERO,NOMBRE,VIGENCIA,RENGS\n", Dump("Tablas"));

  // What the fields hold exactly goes in: trailing zeros, signs, the widest
  // numbers, Windows-1252 letters and the euro sign.
  WriteFileBytes(dir_.File("good.csv"), "Numero,LInf,LSup,POrc\n007,1.50,-0.00,999.99\n2,+.5,9999999999999.99,-99.99\n");
  ASSERT_EQ(0, Cli("import Con_Tab good.csv", &out)) << out;
  EXPECT_EQ("NUMERO,LINF,LSUP,CUOTA,PORC\n7,1.50,0.00,,999.99\n2,0.50,9999999999999.99,,-99.99\n", Dump("Con_Tab"));
  WriteFileBytes(dir_.File("good.csv"), "Nombre\nAño € Ñandú\n");
  ASSERT_EQ(0, Cli("import Tablas good.csv", &out)) << out;
  EXPECT_EQ("NUMERO,NOMBRE,VIGENCIA,RENGS\n,Año € Ñandú,,\n", Dump("Tablas"));
}

TEST_F(CliStoreTest, EveryCommandThatStartsTheProgramRefusesATableWithoutAField) {
  std::string out;
  ASSERT_EQ(0, Cli("init", &out)) << out;
  std::string bytes = testing::ReadFileBytes(dir_.File("datos/Params.dbf"));
  const size_t at = bytes.find(std::string("NOMBRE\0", 7));
  ASSERT_NE(std::string::npos, at);
  bytes[at + 5] = 'X';
  WriteFileBytes(dir_.File("datos/Params.dbf"), bytes);
  const std::string stop =
      "[stop] La tabla Params (" + dir_.File("datos/Params.dbf") + ") no tiene el campo Nombre, que el programa lee\n";
  for (const char* command : {"init", "dump Params", "reindex", "isr154 3000.00 15/06/2012", "calc X.MEC"}) {
    EXPECT_EQ(1, Cli(command, &out)) << command;
    EXPECT_EQ(stop, out) << command;
  }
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
