// "vadrel-cli values": one line per record of a saved calculation file, in
// file order, with escaped texts and full-precision numbers; missing and
// damaged files give a message on standard error and exit status 1.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "core/store/value_file.h"
#include "test_util.h"
#include "value_file_bytes.h"

namespace vadrel {
namespace {

using namespace std::string_literals;
using testing::Header;
using testing::Le64;
using testing::ReadFileBytes;
using testing::TextRecord;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;
using testing::WriteFileBytes;

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

class CliValuesTest : public ::testing::Test {
 protected:
  CliRun Values(const std::string& file) {
    CliRun r;
    const std::string err_path = dir_.File("stderr.txt");
    r.status = RunCommand(ShellQuote(VADREL_CLI_PATH) + " --dir " + ShellQuote(dir_.path()) + " values " +
                              ShellQuote(file) + " 2>" + ShellQuote(err_path),
                          &r.out);
    r.err = ReadFileBytes(err_path);
    return r;
  }
  TempDir dir_;
};

TEST_F(CliValuesTest, OneLinePerRecordInFileOrder) {
  const std::string file =
      TextRecord("WM_CTIPOCA", "SoloTerrenoCon") +
      TextRecord("WM_CNOTA", "A\xF1o\tuno\r\ndos \\ \x01 \x80") +  // Windows-1252 ñ and €
      TextRecord("WM_CVACIO", "") +
      Header("WM_NINPC", 0xCE, 11, 7) + Le64(113.5937562) +
      Header("WM_NANIO", 0xCE, 10, 2) + Le64(2012) +
      Header("WM_NSUMA", 0xCE, 4, 1) + Le64(0.1 + 0.2) +
      Header("WM_NGRANDE", 0xCE, 21, 0) + Le64(1e20) +
      Header("WM_NMENOS", 0xCE, 4, 1) + Le64(-0.5) +
      Header("WM_DFVENTA", 0xC4, 1, 0) + Le64(2455973) +
      Header("WM_DVACIA", 0xC4, 1, 0) + Le64(0) +
      Header("WM_THORA", 0xD4, 8, 0) + Le64(2451545 + (13 * 3600 + 5 * 60 + 9) / 86400.0) +
      Header("WM_LSI", 0xCC, 1, 0) + "\x01" +
      Header("WM_LNO", 0xCC, 1, 0) + "\x00"s +
      Header("WM_NANIO", 0xCE, 4, 0) + Le64(2013) +  // a name again: listed again
      "\x1A";
  WriteFileBytes(dir_.File("CASO1.MEC"), file);
  CliRun r = Values("CASO1.MEC");
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ("", r.err);
  EXPECT_EQ(
      "WM_CTIPOCA\tC\tSoloTerrenoCon\n"
      "WM_CNOTA\tC\tAño\\x09uno\\x0D\\x0Ados \\x5C \\x01 €\n"
      "WM_CVACIO\tC\t\n"
      "WM_NINPC\tN\t113.5937562\n"
      "WM_NANIO\tN\t2012\n"
      "WM_NSUMA\tN\t0.30000000000000004\n"
      "WM_NGRANDE\tN\t100000000000000000000\n"
      "WM_NMENOS\tN\t-0.5\n"
      "WM_DFVENTA\tD\t15/02/2012\n"
      "WM_DVACIA\tD\t\n"
      "WM_THORA\tT\t01/01/2000 13:05:09\n"
      "WM_LSI\tL\t.T.\n"
      "WM_LNO\tL\t.F.\n"
      "WM_NANIO\tN\t2013\n",
      r.out);
}

TEST_F(CliValuesTest, ListsWhatTheWriterSaved) {
  store::ValueStore s;
  s.SetText("WM_CTIPOCALCULO", "Donacion");
  s.SetNumber("WM_NPRECIOVENTA_1525", 1250000.75);
  s.SetLogical("WM_LPORCIGUALES", true);
  s.SetText("W_CNOMBRE", "no se guarda");
  ASSERT_TRUE(store::WriteValueFile(*FileSystem::Default(), dir_.File("PEREZ.MED"), s, "WM_").ok());
  CliRun r = Values("perez.med");  // found without regard to case
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(
      "WM_NPRECIO\tN\t1250000.75\n"
      "WM_LPORCIG\tL\t.T.\n"
      "WM_CTIPOCA\tC\tDonacion\n",
      r.out);
}

TEST_F(CliValuesTest, MissingAndDamagedFilesExitWithOne) {
  WriteFileBytes(dir_.File("MALO.MEC"), Header("WM_X", 0x41, 0, 0) + "\x1A");
  WriteFileBytes(dir_.File("CORTO.MEC"), TextRecord("WM_C", "abc").substr(0, 34));
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"NADA.MEC", "NADA.MEC: no such file"},
      {"MALO.MEC", "MALO.MEC: damaged value file: record 1 at offset 11: unknown type code 0x41"},
      {"CORTO.MEC", "CORTO.MEC: damaged value file: record 1 at offset 32: a text of 4 bytes runs past the end"},
  };
  for (const Case& c : cases) {
    CliRun r = Values(c.file);
    EXPECT_EQ(1, r.status) << c.file;
    EXPECT_EQ("", r.out) << c.file;
    EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
  }
}

}  // namespace
}  // namespace vadrel
