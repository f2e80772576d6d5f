// The report formats that come with the program: the state form 15C over
// F15CAgs (front and reverse of the Aguascalientes form, the Guanajuato
// form) and the client budget over Presup. Built here in code and written
// into the program folder when missing, so an office always has them and
// may then adjust its own copies in the runner's designer.
#pragma once

#include <string>
#include <vector>

#include "app/reports/report_format.h"
#include "core/base/file_system.h"
#include "core/base/status.h"

namespace vadrel::app {

inline constexpr char kForm15CAgsFile[] = "15CAGS.FRX";         // form 15C, front
inline constexpr char kForm15CAgsReverseFile[] = "15CAGSR.FRX"; // form 15C, reverse
inline constexpr char kForm15CGtoFile[] = "15CGTO.FRX";         // the Guanajuato form
inline constexpr char kBudgetFile[] = "PRESUP.FRX";             // the client budget

struct ShippedFormat {
  std::string file;  // its file name in the program folder
  ReportFormat format;
};

// Every shipped format, in the order above.
std::vector<ShippedFormat> ShippedFormats();

// Writes each shipped format that the program folder lacks (a file of that
// name in any case counts as present and is never replaced: the office may
// have adjusted it). Each file is written whole or not at all; the first
// failure is returned, naming the file.
Status WriteMissingShippedFormats(FileSystem& fs, const std::string& program_folder);

}  // namespace vadrel::app
