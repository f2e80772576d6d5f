// Drawing the pages of a report format (app::ReportLayout) with QPainter:
// one painting function for the preview, the printer and the PDF file, so
// what is previewed is what is printed. Positions are millimetres from the
// paper's corner, moved by the settings' offset for pre-printed paper.
#pragma once

#include <QPageLayout>
#include <QString>
#include <string>

#include "app/reports/report_format.h"
#include "app/reports/runner_settings.h"
#include "core/base/status.h"

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace vadrel::ui {

// The page a report is printed on: the paper of the settings (the format's
// own page size for "format"), portrait, with the settings' margins.
QPageLayout ReportPageLayout(const app::ReportLayout& layout, const app::RunnerSettings& settings);

// Draws one page on a painter whose device is painted from the paper's
// corner (full page): texts in their boxes with their font, size, weight and
// alignment, lines and box outlines with their pen, every position moved by
// (offset_x, offset_y) mm. A text longer than its box runs past it rather
// than lose characters.
void PaintReportPage(QPainter& painter, const app::ReportPage& page, double offset_x_mm, double offset_y_mm);

// Draws every page of the layout on the device, a new page for each; false
// when the device cannot be painted on.
[[nodiscard]] bool PaintReport(const app::ReportLayout& layout, const app::RunnerSettings& settings,
                               QPagedPaintDevice* device);

// Writes the pages to a PDF file, whole or not at all: the file is written
// beside its name and takes it only once complete, so a failure leaves no
// file (and an older one of that name as it was). IOError naming the file.
Status WriteReportPdf(const app::ReportLayout& layout, const app::RunnerSettings& settings,
                      const QString& title, const std::string& path);

// The print preview of the pages, shown maximized and modal: print (on the
// settings' printer), and "Guardar PDF", which asks for a file name and
// writes it with WriteReportPdf. Returns when the user closes it.
void ShowReportPreview(const app::ReportLayout& layout, const app::RunnerSettings& settings,
                       const QString& title, QWidget* parent);

}  // namespace vadrel::ui
