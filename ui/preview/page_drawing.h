// One-page forms: texts placed at fixed spots of a single page (the late
// payment, referred appraisal and Art. 154 detail sheets), drawn by one
// painting function for the preview, the printer and the PDF file.
#pragma once

#include <QPageLayout>
#include <string>
#include <utility>
#include <vector>

#include "core/base/status.h"

class QPrinter;
class QWidget;

namespace vadrel::ui {

// One text on the page. Distances are in millimetres from the edges of the
// paper (not from the printer's margins), so the form lands on the same spot
// whatever the printer: top_mm down to the top of the text row (the baseline
// is one font ascent lower), left_mm across to the first character.
struct PositionedLine {
  double top_mm = 0;
  double left_mm = 0;
  std::string text;
  bool bold = false;
};

struct PositionedPage {
  std::string title;        // the print job's name
  double font_points = 10;  // the Courier New size of every text
  std::vector<PositionedLine> lines;
};

// The distance from one text row to the next in Courier New of that size, in
// millimetres: one font height, the size itself (10 points: 3.53 mm, so the
// 73 lines of the late-payment form fit a Letter page).
double RowHeightMm(double font_points);

// Texts given by line number, as the forms list them: line n goes
// (n - 1) rows of row_mm below top_mm, all at left_mm. Line numbers start at
// 1; lines that a form leaves empty are simply not listed.
std::vector<PositionedLine> NumberedLines(const std::vector<std::pair<int, std::string>>& lines,
                                          double top_mm, double left_mm, double row_mm);

// The page of a form: US Letter, portrait, no margins of its own.
QPageLayout PositionedPageLayout();

// Draws the page on a printer that is not yet painting; false when the
// printer cannot be painted on.
[[nodiscard]] bool PaintPositioned(const PositionedPage& page, QPrinter* printer);

// The modal print preview of the page, with the "Exportar a PDF" action.
void ShowPositionedPreview(const PositionedPage& page, QWidget* parent);

// Writes the page to a PDF file.
Status ExportPositionedPdf(const PositionedPage& page, const std::string& path);

}  // namespace vadrel::ui
