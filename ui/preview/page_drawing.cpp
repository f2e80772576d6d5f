// One-page forms: millimetres from the paper's edges turned into printer
// pixels, whatever margins the printer keeps.

#include "ui/preview/page_drawing.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "ui/preview/sheet_preview.h"

namespace vadrel::ui {
namespace {

constexpr double kMmPerInch = 25.4;

}  // namespace

double RowHeightMm(double font_points) {
  // Measured on a 1200 dpi surface so that pixel rounding does not show.
  constexpr int kDpi = 1200;
  QImage surface(1, 1, QImage::Format_Mono);
  surface.setDotsPerMeterX(static_cast<int>(kDpi / kMmPerInch * 1000));
  surface.setDotsPerMeterY(static_cast<int>(kDpi / kMmPerInch * 1000));
  const QFontMetricsF font(CourierFont(font_points), &surface);
  return font.lineSpacing() * kMmPerInch / surface.logicalDpiY();
}

std::vector<PositionedLine> NumberedLines(const std::vector<std::pair<int, std::string>>& lines,
                                          double top_mm, double left_mm, double row_mm) {
  std::vector<PositionedLine> placed;
  placed.reserve(lines.size());
  for (const auto& [number, text] : lines) {
    placed.push_back({top_mm + (number - 1) * row_mm, left_mm, text, false});
  }
  return placed;
}

QPageLayout PositionedPageLayout() {
  return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

bool PaintPositioned(const PositionedPage& page, QPrinter* printer) {
  // Without full page the painter's origin is the corner of the printable
  // area; the form's distances count from the paper's corner.
  QPointF origin_mm;
  if (!printer->fullPage()) origin_mm = printer->pageRect(QPrinter::Millimeter).topLeft();
  const double px_per_mm_x = printer->logicalDpiX() / kMmPerInch;
  const double px_per_mm_y = printer->logicalDpiY() / kMmPerInch;

  QPainter painter;
  if (!painter.begin(printer)) return false;
  QFont regular = CourierFont(page.font_points);
  QFont bold = regular;
  bold.setBold(true);
  for (const PositionedLine& line : page.lines) {
    painter.setFont(line.bold ? bold : regular);
    const QFontMetricsF font(painter.font(), printer);
    const double x = (line.left_mm - origin_mm.x()) * px_per_mm_x;
    const double y = (line.top_mm - origin_mm.y()) * px_per_mm_y + font.ascent();
    painter.drawText(QPointF(x, y), QString::fromStdString(line.text));
  }
  return painter.end();
}

void ShowPositionedPreview(const PositionedPage& page, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(PositionedPageLayout());
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(page.title));
  ShowPrintPreview(
      printer, [&page](QPrinter* target) { return PaintPositioned(page, target); }, parent);
}

Status ExportPositionedPdf(const PositionedPage& page, const std::string& path) {
  return ExportPdf([&page](QPrinter* target) { return PaintPositioned(page, target); },
                   PositionedPageLayout(), true, QString::fromStdString(page.title), path);
}

}  // namespace vadrel::ui
