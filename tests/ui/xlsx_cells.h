// The cells of the first sheet of an .xlsx workbook, read with nothing but
// Python's zip and regex modules (an independent reader of what
// libxlsxwriter wrote): "A1 Año", "B2 103.551", ... in the order stored.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vadrel::testing {

inline QStringList XlsxCells(const QString& path) {
  const QString reader = QStringLiteral(
      "import sys, zipfile, re\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "names = z.namelist()\n"
      "strings = z.read('xl/sharedStrings.xml').decode() if 'xl/sharedStrings.xml' in names else ''\n"
      "shared = re.findall(r'<t[^>]*>([^<]*)</t>', strings)\n"
      "sheet = z.read('xl/worksheets/sheet1.xml').decode()\n"
      "for attrs, value in re.findall(r'<c ([^>]*)><v>([^<]*)</v>', sheet):\n"
      "    ref = re.search(r'r=.([A-Z]+[0-9]+)', attrs).group(1)\n"
      "    print(ref, shared[int(value)] if re.search(r't=.s.', attrs) else value)\n");
  QProcess python;
  python.start("python3", {"-c", reader, path});
  if (!python.waitForFinished(20000) || python.exitCode() != 0) return {"unreadable workbook " + path};
  return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace vadrel::testing
