// The text of a PDF as pdftotext (poppler-utils) reads it: only what lies
// on the page is read, so a line drawn past the paper's edge is missing.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace vadrel::testing {

// The text of every page line by line, each line with its runs of blanks
// made one (simplified); an empty list when pdftotext is missing or fails.
inline QStringList PdfLines(const QString& path) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return {};
  QProcess process;
  process.start(tool, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                       QStringLiteral("-")});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  QStringList lines;
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
    lines << line.simplified();
  return lines;
}

}  // namespace vadrel::testing
