// The sheet preview: painting the pages laid out by SheetPages, the PDF file,
// and the print preview dialog with its "Exportar a PDF" action.

#include "ui/preview/sheet_preview.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolBar>
#include <algorithm>

#include "ui/kit/message_box.h"

namespace vadrel::ui {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("vadrel::ui::SheetPreview", text); }

}  // namespace

QString AskPdfFileName(QWidget* parent, const QString& title) {
  static QString last_folder;
  if (last_folder.isEmpty())
    last_folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QFileDialog dialog(parent, title, last_folder, Tr("Documentos PDF (*.pdf)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  const QString chosen = dialog.selectedFiles().constFirst();
  last_folder = QFileInfo(chosen).absolutePath();
  return chosen;
}

QFont CourierFont(double points) {
  QFont font;
  font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(points);
  return font;
}

QPageLayout SheetPageLayout() {
  return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                     QPageLayout::Millimeter);
}

SheetMetrics MeasureSheet(const QPrinter& printer) {
  const QFontMetricsF font(CourierFont(kSheetFontPoints), &printer);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  SheetMetrics metrics;
  metrics.page_width = page.width();
  metrics.page_height = page.height();
  metrics.char_width =
      font.horizontalAdvance(QString(SheetPages::kColumns, QLatin1Char('0'))) / SheetPages::kColumns;
  metrics.line_spacing = font.lineSpacing();
  return metrics;
}

bool PaintSheet(const Sheet& sheet, QPrinter* printer) {
  const SheetMetrics metrics = MeasureSheet(*printer);
  const SheetPages layout(sheet, SheetPages::RowsPerPage(metrics));
  const double scale = SheetPages::Scale(metrics);

  QPainter painter;
  if (!painter.begin(printer)) return false;
  painter.setFont(CourierFont(kSheetFontPoints));
  painter.scale(scale, scale);
  const QFontMetricsF font(painter.font(), printer);
  const double width = metrics.page_width / scale;  // the page in unscaled units
  auto baseline = [&](int row) { return row * metrics.line_spacing + font.ascent(); };
  // A line wider than the column (the 132-dash rule above the totals) is cut
  // at the column's edge rather than run into the margin and off the paper.
  painter.setClipRect(QRectF(0, 0, width, metrics.page_height / scale));

  for (const SheetPage& page : layout.pages()) {
    if (page.number > 1) printer->newPage();
    const auto centred = [&](const std::string& text, int row) {
      const QString shown = QString::fromStdString(text);
      painter.drawText(QPointF(std::max(0.0, (width - font.horizontalAdvance(shown)) / 2), baseline(row)), shown);
    };
    centred(page.header, 0);
    if (!page.title.empty()) centred(page.title, 1);
    int row = layout.header_rows();
    for (const std::string& line : page.lines) {
      painter.drawText(QPointF(0, baseline(row++)), QString::fromStdString(line));
    }
    const QString footer = QString::fromStdString(page.footer);
    painter.drawText(QPointF(width - font.horizontalAdvance(footer), baseline(layout.rows_per_page() - 1)),
                     footer);
  }
  return painter.end();
}

Status ExportPdf(const PagePainter& paint, const QPageLayout& layout, bool full_page,
                 const QString& document_name, const std::string& path) {
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageLayout(layout);
    printer.setFullPage(full_page);
    printer.setDocName(document_name);
    printer.setCreator(QCoreApplication::applicationName());
    if (!paint(&printer)) return Status::IOError(path + ": the PDF file cannot be written");
  }
  if (!QFileInfo::exists(QString::fromStdString(path))) {
    return Status::IOError(path + ": the PDF file was not created");
  }
  return Status::Ok();
}

Status ExportSheetPdf(const Sheet& sheet, const std::string& path) {
  return ExportPdf([&sheet](QPrinter* printer) { return PaintSheet(sheet, printer); }, SheetPageLayout(),
                   false, Tr("Hoja de cálculo"), path);
}

void ShowPrintPreview(QPrinter& printer, const PagePainter& paint, QWidget* parent) {
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(Tr("Vista previa"));
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&paint](QPrinter* target) { paint(target); });

  if (QToolBar* toolbar = dialog.findChild<QToolBar*>()) {
    toolbar->addSeparator();
    QAction* pdf = toolbar->addAction(Tr("Exportar a PDF"));
    pdf->setObjectName(QStringLiteral("exportPdf"));
    if (QWidget* button = toolbar->widgetForAction(pdf)) button->setAccessibleName(pdf->text());
    QObject::connect(pdf, &QAction::triggered, &dialog, [&dialog, &printer, &paint] {
      const QString path = AskPdfFileName(&dialog, Tr("Exportar a PDF"));
      if (path.isEmpty()) return;
      const Status status =
          ExportPdf(paint, printer.pageLayout(), printer.fullPage(), printer.docName(), path.toStdString());
      if (!status.ok()) {
        RunMessageBox(&dialog, QMessageBox::Warning, Tr("Advertencia"),
                      Tr("No se pudo exportar a PDF: ").toStdString() + status.message(), QMessageBox::Ok,
                      QMessageBox::Ok);
      }
    });
  }
  dialog.resize(900, 700);
  dialog.exec();
}

void ShowSheetPreview(const Sheet& sheet, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(SheetPageLayout());
  printer.setDocName(Tr("Hoja de cálculo"));
  ShowPrintPreview(
      printer, [&sheet](QPrinter* target) { return PaintSheet(sheet, target); }, parent);
}

}  // namespace vadrel::ui
