// Report pages in millimetres turned into device pixels of the printer, the
// preview or the PDF writer.

#include "ui/runner/report_painting.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolBar>

#include "ui/kit/message_box.h"
#include "ui/preview/sheet_preview.h"

namespace vadrel::ui {
namespace {

constexpr double kMmPerInch = 25.4;

// Translates under the context "vadrel::ui::ReportPreview", so the preview's title, its PDF button
// and its warning share one translation context.
QString Tr(const char* text) { return QCoreApplication::translate("vadrel::ui::ReportPreview", text); }

// Any alignment other than center or right, including a value not listed here, falls to left.
Qt::Alignment AlignmentOf(app::ReportAlign align) {
  switch (align) {
    case app::ReportAlign::kCenter:
      return Qt::AlignHCenter;
    case app::ReportAlign::kRight:
      return Qt::AlignRight;
    default:
      return Qt::AlignLeft;
  }
}

}  // namespace

// Letter, Legal and A4 take Qt's standard sizes. Any other paper value builds a custom size in
// millimetres from the layout's page width and height, with ExactMatch so Qt keeps it as given and
// doesn't snap it to a nearby standard size.
QPageLayout ReportPageLayout(const app::ReportLayout& layout, const app::RunnerSettings& settings) {
  QPageSize size;
  if (settings.paper == app::kPaperLetter) {
    size = QPageSize(QPageSize::Letter);
  } else if (settings.paper == app::kPaperLegal) {
    size = QPageSize(QPageSize::Legal);
  } else if (settings.paper == app::kPaperA4) {
    size = QPageSize(QPageSize::A4);
  } else {
    size = QPageSize(QSizeF(layout.page_width, layout.page_height), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
  }
  // A page wider than high stays as the format draws it: Qt's custom sizes
  // keep their width and height as given.
  QPageLayout page(size, QPageLayout::Portrait,
                   QMarginsF(settings.margin_left, settings.margin_top, settings.margin_right,
                             settings.margin_bottom),
                   QPageLayout::Millimeter);
  // In full page mode the margins don't move the painter's origin, which stays at the paper's
  // corner, where the format's millimetres count from.
  page.setMode(QPageLayout::FullPageMode);
  return page;
}

void PaintReportPage(QPainter& painter, const app::ReportPage& page, double offset_x_mm, double offset_y_mm) {
  QPaintDevice* device = painter.device();
  // Pixels per millimetre on each axis from the device's logical dpi; at 1200 dpi that is about
  // 47.24, so 10 mm lands near 472 px.
  const double px_x = device->logicalDpiX() / kMmPerInch;
  const double px_y = device->logicalDpiY() / kMmPerInch;
  // The offset is added in millimetres before scaling: with offset_x 2 mm at 600 dpi, an item at
  // left 10 mm is drawn at 12 × 23.62 ≈ 283 px.
  auto x = [&](double mm) { return (mm + offset_x_mm) * px_x; };
  auto y = [&](double mm) { return (mm + offset_y_mm) * px_y; };
  for (const app::PlacedItem& item : page.items) {
    switch (item.kind) {
      case app::PlacedKind::kText: {
        QFont font(QString::fromStdString(item.font));
        // The size is in points, which Qt scales by the device's resolution itself, so only the
        // positions need the px/mm factors.
        font.setPointSizeF(item.font_size);
        font.setBold(item.bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QRectF box(QPointF(x(item.left), y(item.top)),
                         QPointF(x(item.left + item.width), y(item.top + item.height)));
        // TextDontClip lets a text wider than its box run past it; TextSingleLine keeps a line
        // break in the text from splitting it; the text is centred on the box's height.
        painter.drawText(box, static_cast<int>(AlignmentOf(item.align) | Qt::AlignVCenter) | Qt::TextDontClip |
                                  Qt::TextSingleLine,
                         QString::fromStdString(item.text));
        break;
      }
      case app::PlacedKind::kLine:
      case app::PlacedKind::kBox: {
        QPen pen(Qt::black);
        // The pen's width in millimetres is scaled by the horizontal factor only, for lines in
        // either direction: a 0.3 mm pen at 600 dpi is about 7.1 px.
        pen.setWidthF(item.pen * px_x);
        painter.setPen(pen);
        // Without a brush a box is only its outline and doesn't cover what was drawn under it.
        painter.setBrush(Qt::NoBrush);
        if (item.kind == app::PlacedKind::kLine) {
          // A line runs from (left, top) to (left + width, top + height): a zero height gives a
          // horizontal line, a zero width a vertical one.
          painter.drawLine(QPointF(x(item.left), y(item.top)),
                           QPointF(x(item.left + item.width), y(item.top + item.height)));
        } else {
          painter.drawRect(QRectF(QPointF(x(item.left), y(item.top)),
                                  QPointF(x(item.left + item.width), y(item.top + item.height))));
        }
        break;
      }
    }
  }
}

bool PaintReport(const app::ReportLayout& layout, const app::RunnerSettings& settings,
                 QPagedPaintDevice* device) {
  QPainter painter;
  // A device that can't be begun, such as a writer whose file won't open, gets no page at all.
  if (!painter.begin(device)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  // A printer not set to full page paints from the corner of its margins;
  // the format's places count from the paper's corner.
  QPointF origin_mm;
  // Only a QPrinter can paint from its margins' corner; a PDF writer, or a printer in full page
  // mode, keeps the origin at (0, 0). With a 5 mm left margin and offset_x 1 mm, -4 mm is passed,
  // so an item at 10 mm lands 6 mm past the margin, 11 mm from the paper's edge.
  if (auto* printer = dynamic_cast<QPrinter*>(device); printer != nullptr && !printer->fullPage()) {
    origin_mm = printer->pageRect(QPrinter::Millimeter).topLeft();
  }
  bool first = true;
  for (const app::ReportPage& page : layout.pages) {
    // Every page but the first asks the device for a new page; when that fails the painter is
    // ended before returning false.
    if (!first && !device->newPage()) {
      painter.end();
      return false;
    }
    first = false;
    PaintReportPage(painter, page, settings.offset_x - origin_mm.x(), settings.offset_y - origin_mm.y());
  }
  // With no pages the device is still begun and ended; the result of ending is the result.
  return painter.end();
}

Status WriteReportPdf(const app::ReportLayout& layout, const app::RunnerSettings& settings, const QString& title,
                      const std::string& path) {
  const QString name = QString::fromStdString(path);
  // QSaveFile writes to a file of its own and puts it in place of the name only on commit.
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly)) {
    return Status::IOError(path + ": the PDF file cannot be written (" + file.errorString().toStdString() + ")");
  }
  bool painted = false;
  {
    // The writer lives only in this block, so it is gone before the file is cancelled or
    // committed.
    QPdfWriter writer(&file);
    // PaintReportPage takes its px/mm factors from this resolution: about 23.62 per mm.
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(QCoreApplication::applicationName());
    writer.setPageLayout(ReportPageLayout(layout, settings));
    painted = PaintReport(layout, settings, &writer);
  }
  if (!painted) {
    // Throws the partial output away; a file already under that name stays as it was.
    file.cancelWriting();
    return Status::IOError(path + ": the PDF file cannot be written");
  }
  // The commit that puts the file in place can itself fail; its error text is then part of the
  // message.
  if (!file.commit()) {
    return Status::IOError(path + ": the PDF file cannot be written (" + file.errorString().toStdString() + ")");
  }
  return Status::Ok();
}

void ShowReportPreview(const app::ReportLayout& layout, const app::RunnerSettings& settings, const QString& title,
                       QWidget* parent) {
  // HighResolution makes the printer paint at the printer's own resolution instead of the
  // screen's.
  QPrinter printer(QPrinter::HighResolution);
  // A saved printer name that is no longer installed is ignored and the default printer stays.
  if (!settings.printer.empty()) {
    const QPrinterInfo chosen = QPrinterInfo::printerInfo(QString::fromStdString(settings.printer));
    if (!chosen.isNull()) printer.setPrinterName(chosen.printerName());
  }
  printer.setPageLayout(ReportPageLayout(layout, settings));
  // Full page keeps PaintReport's origin at the paper's corner, so the preview and the print match
  // the PDF.
  printer.setFullPage(true);
  printer.setDocName(title);

  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(Tr("Vista previa: ") + title);
  // paintRequested is emitted whenever the preview redraws and when the user prints. The
  // references stay valid because exec below blocks until the dialog closes. A painting failure is
  // ignored here.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&layout, &settings](QPrinter* target) { (void)PaintReport(layout, settings, target); });
  // The PDF button is added to the first toolbar found among the dialog's children; with no
  // toolbar there is no button.
  if (QToolBar* toolbar = dialog.findChild<QToolBar*>()) {
    toolbar->addSeparator();
    QAction* pdf = toolbar->addAction(Tr("Guardar PDF"));
    // A fixed object name lets findChild find the action by name.
    pdf->setObjectName(QStringLiteral("savePdf"));
    QObject::connect(pdf, &QAction::triggered, &dialog, [&dialog, &layout, &settings, &title] {
      const QString path = AskPdfFileName(&dialog, Tr("Guardar PDF"));
      // An empty name ends the action without writing.
      if (path.isEmpty()) return;
      const Status status = WriteReportPdf(layout, settings, title, path.toStdString());
      if (!status.ok()) {
        // A failed save is shown as a warning naming the reason, and the preview stays open.
        RunMessageBox(&dialog, QMessageBox::Warning, Tr("Advertencia"),
                      Tr("No se pudo guardar el PDF: ").toStdString() + status.message(), QMessageBox::Ok,
                      QMessageBox::Ok);
      }
    });
  }
  dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
  // Blocks until the user closes the preview, which keeps the references taken by the lambdas
  // valid.
  dialog.exec();
}

}  // namespace vadrel::ui
