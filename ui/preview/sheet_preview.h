// The print preview of calculation sheets: one painting function serves the
// preview, the printer and the PDF file, so what is seen is what is printed.
// Also the preview and PDF plumbing that the one-page forms share.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <string>

#include "core/base/status.h"
#include "core/base/ui.h"
#include "ui/preview/sheet_pages.h"

class QPrinter;
class QWidget;

namespace vadrel::ui {

// Paints every page of a document on a printer that is not yet painting;
// false when the printer cannot be painted on (a PDF file that cannot be
// written, for one).
using PagePainter = std::function<bool(QPrinter* printer)>;

// "Courier New" at the given size; where it is not installed, the
// metric-compatible Liberation Mono takes its place, so columns and page
// breaks come out the same.
QFont CourierFont(double points);

// Asks for the name of a PDF file to write; "" when the user cancels.
// Starts in the folder the last PDF went to (the documents folder at first).
QString AskPdfFileName(QWidget* parent, const QString& title);

// Sheets are set in Courier New 12 pt.
inline constexpr double kSheetFontPoints = 12;

// The page of a sheet: US Letter ("carta", the paper of Mexican offices),
// portrait, 15 mm margins on every side. A 100-column line of 12 pt Courier
// is 254 mm long, wider than any office paper, so PaintSheet scales the whole
// page down until the column fills the printable width (like a printer's "fit
// to width"); on this page that is 73 % and a page holds 71 rows.
QPageLayout SheetPageLayout();

// The printable area of the printer's page and the sheet font measured on
// that printer, in its device pixels.
SheetMetrics MeasureSheet(const QPrinter& printer);

// Draws the sheet on the printer: each page with its centred header, its
// lines and its footer "Página:   n" (layout in SheetPages), on the page the
// printer has set up. Used by the preview, the printer and the PDF file.
[[nodiscard]] bool PaintSheet(const Sheet& sheet, QPrinter* printer);

// Writes the sheet to a PDF file on the page of SheetPageLayout().
Status ExportSheetPdf(const Sheet& sheet, const std::string& path);

// Shows the sheet in the print preview, modal: it returns when the user
// closes it. Printing and page set-up are the preview's own; its toolbar has
// an extra "Exportar a PDF" action.
void ShowSheetPreview(const Sheet& sheet, QWidget* parent);

// The shared plumbing. ShowPrintPreview runs a modal QPrintPreviewDialog over
// the printer, painting with paint, and adds the "Exportar a PDF" action,
// which asks for a file name and writes it with ExportPdf on the page set up
// in the preview at that moment.
void ShowPrintPreview(QPrinter& printer, const PagePainter& paint, QWidget* parent);
// Paints a document into a PDF file at 1200 dpi; full_page puts the painter's
// origin at the corner of the paper instead of the corner of the margins.
Status ExportPdf(const PagePainter& paint, const QPageLayout& layout, bool full_page,
                 const QString& document_name, const std::string& path);

}  // namespace vadrel::ui
