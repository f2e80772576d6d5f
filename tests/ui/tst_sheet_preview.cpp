// Screen tests of the sheet preview: page layout, the PDF file read back with
// pdftotext, the one-page forms at their places, and the preview dialog
// driven like a user would, "Exportar a PDF" included.

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "ui/preview/page_drawing.h"
#include "ui/preview/sheet_pages.h"
#include "ui/preview/sheet_preview.h"

using vadrel::Sheet;
using vadrel::ui::PositionedLine;
using vadrel::ui::PositionedPage;
using vadrel::ui::SheetMetrics;
using vadrel::ui::SheetPages;

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// Header of every test sheet; its first word "Lic." and last word "12" are looked up in the PDF to
// check that the header is centred.
const char kHeader[] = "Lic. José Pérez López  Notario Publico No.   12";

// Calls act with the first visible modal widget of type W, from the event
// loop, so a test can answer a dialog that blocks in exec(). After ten
// seconds it closes whatever is up, so a broken test fails instead of hanging.
template <typename W>
void WhenShown(std::function<void(W*)> act) {
  // Parented to the application, not to the caller, so the timer keeps polling after WhenShown
  // returns and while the test is blocked in a dialog's exec().
  auto* timer = new QTimer(qApp);
  // The counter lives behind a shared pointer because the lambda is not mutable and is copied into
  // the connection; every tick then increments the same count.
  auto tries = std::make_shared<int>(0);
  // The timer is also the context object, so the connection goes away when deleteLater removes the
  // timer.
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act, tries] {
    QWidget* modal = QApplication::activeModalWidget();
    W* shown = qobject_cast<W*>(modal);
    // Stops and schedules deletion before calling act, because act may start a nested event loop
    // (triggering the export opens a file dialog); a still-running timer would call act again from
    // inside it.
    if (shown != nullptr && shown->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(shown);
    } else if (++*tries > 1000) {
      timer->stop();
      timer->deleteLater();
      // Closing the modal widget returns its exec(), so the test goes on and fails on its own
      // checks.
      if (modal != nullptr) modal->close();
    }
  });
  timer->start(10);
}

// Types a name into Qt's file dialog and presses its Save or Open button.
void AnswerFileDialog(QFileDialog* dialog, const QString& name) {
  // Looked up by the object names Qt's own file dialog gives its widgets; if either is missing,
  // the dialog is rejected instead.
  auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  if (edit == nullptr || box == nullptr) {
    // Rejecting returns the dialog's exec(), so the caller sees no file rather than waiting
    // forever.
    dialog->reject();
    return;
  }
  // setText rather than typed keys: typing opens the name completer's popup,
  // which would swallow the click on the button.
  edit->setText(name);
  // A save dialog shows a Save button and an open dialog an Open button, so the accept mode
  // selects which one to click.
  QPushButton* ok = box->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                : QDialogButtonBox::Open);
  QTest::mouseClick(ok, Qt::LeftButton);
  if (dialog->isVisible()) dialog->reject();  // not accepted: let the test fail, not hang
}

// Line n of the test sheet; line 1 is a full 100-column ruler ending "FIN".
std::string SheetLine(int n) {
  // 97 '=' plus "FIN" make exactly 100 characters with no space, so pdftotext reports the ruler as
  // a single word whose box spans the whole column.
  if (n == 1) return std::string(97, '=') + "FIN";
  char text[64];
  // For n = 5 this gives "   Renglon 005  Año $     5000.00": %03d pads the line number to three
  // digits and %9d right-aligns the amount in nine places.
  std::snprintf(text, sizeof text, "   Renglon %03d  Año $%9d.00", n, n * 1000);
  return text;
}

Sheet TestSheet(int lines) {
  Sheet sheet;
  sheet.page_header = kHeader;
  for (int n = 1; n <= lines; ++n) sheet.lines.push_back(SheetLine(n));
  return sheet;
}

// Returns an empty string when pdftotext is not found, runs longer than 30 seconds or exits with
// an error; callers then get no pages or no words, so their checks fail.
QString RunPdfToText(const QStringList& arguments) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return QString();
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The pages of a PDF as text, each in its layout.
QStringList PdfPages(const QString& path) {
  // "-layout" keeps the columns of each line, "-" sends the text to standard output, and pdftotext
  // ends each page with a form feed, which is split on here.
  QStringList pages = RunPdfToText({QStringLiteral("-layout"), QStringLiteral("-enc"),
                                    QStringLiteral("UTF-8"), path, QStringLiteral("-")})
                          .split(QLatin1Char('\f'));
  // The form feed after the last page leaves an empty final piece; dropping it makes the list size
  // equal the page count, and an empty output becomes an empty list.
  if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

struct Word {
  QString text;
  QRectF box;  // in points from the top left corner of the page
};

// The words of one page of a PDF with their boxes (pdftotext -bbox).
QList<Word> PdfWords(const QString& path, int page) {
  // "-bbox" writes an HTML listing of each word with its box; "-f" and "-l" both set to page limit
  // it to that one page.
  const QString html = RunPdfToText({QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
  // Built once for every call; the groups capture xMin, yMin, xMax, yMax and the word text, in
  // that attribute order.
  static const QRegularExpression word(QStringLiteral(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  QList<Word> words;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QPointF top_left(m.captured(1).toDouble(), m.captured(2).toDouble());
    const QPointF bottom_right(m.captured(3).toDouble(), m.captured(4).toDouble());
    words.append({m.captured(5), QRectF(top_left, bottom_right)});
  }
  return words;
}

// Returns the first word with exactly this text, or nullptr; the pointer points into words and is
// only valid while that list lives.
const Word* FindWord(const QList<Word>& words, const QString& text) {
  for (const Word& w : words) {
    if (w.text == text) return &w;
  }
  return nullptr;
}

}  // namespace

class TstSheetPreview : public QObject {
  Q_OBJECT

 private slots:
  void pagesBreakBetweenLines_data();
  void pagesBreakBetweenLines();
  void footerNumbersInThreePositions_data();
  void footerNumbersInThreePositions();
  void columnScalesToPageWidth_data();
  void columnScalesToPageWidth();
  void letterPageHoldsTheSheetOnTwoPages();
  void pdfHoldsLinesHeadersAndFooters();
  void pdfExportReportsUnwritableFile();
  void formTextsLandAtTheirPlaces();
  void previewOpensExportsAndCloses_data();
  void previewOpensExportsAndCloses();
};

void TstSheetPreview::pagesBreakBetweenLines_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("rows");
  QTest::addColumn<QList<int>>("per_page");
  // The rows imply four rows not used for sheet lines: 71 rows hold 67 lines and 8 rows hold 4; an
  // empty sheet still yields one page with no lines.
  QTest::newRow("empty sheet, one page") << 0 << 71 << QList<int>{0};
  QTest::newRow("exactly one page") << 67 << 71 << QList<int>{67};
  QTest::newRow("one line over") << 68 << 71 << QList<int>{67, 1};
  // 130 lines at 67 per page: 67 on page one, the remaining 63 on page two.
  QTest::newRow("130 lines") << 130 << 71 << QList<int>{67, 63};
  QTest::newRow("three pages") << 10 << 8 << QList<int>{4, 4, 2};
  // With two rows the formula would leave no line per page, yet each page still gets one line, so
  // three lines make three pages.
  QTest::newRow("tiny page keeps one line") << 3 << 2 << QList<int>{1, 1, 1};
}

void TstSheetPreview::pagesBreakBetweenLines() {
  QFETCH(int, lines);
  QFETCH(int, rows);
  QFETCH(QList<int>, per_page);
  const Sheet sheet = TestSheet(lines);
  const SheetPages layout(sheet, rows);

  QCOMPARE(layout.page_count(), per_page.size());
  std::vector<std::string> joined;
  for (int i = 0; i < layout.page_count(); ++i) {
    const auto& page = layout.pages()[i];
    QCOMPARE(page.number, i + 1);
    QCOMPARE(page.header, std::string(kHeader));
    QCOMPARE(page.footer, SheetPages::Footer(i + 1));
    QCOMPARE(static_cast<int>(page.lines.size()), per_page[i]);
    QVERIFY(static_cast<int>(page.lines.size()) <= layout.lines_per_page());
    joined.insert(joined.end(), page.lines.begin(), page.lines.end());
  }
  // Concatenating the pages' lines must give the sheet back exactly, so no line is lost, doubled
  // or reordered at a break.
  QVERIFY(joined == sheet.lines);  // every line once, in order
}

void TstSheetPreview::footerNumbersInThreePositions_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("footer");
  // The page number is right-aligned in three places after "Página:"; a four-digit number takes
  // more room instead of being cut.
  QTest::newRow("1") << 1 << QStringLiteral("Página:   1");
  QTest::newRow("12") << 12 << QStringLiteral("Página:  12");
  QTest::newRow("123") << 123 << QStringLiteral("Página: 123");
  QTest::newRow("1234 widens") << 1234 << QStringLiteral("Página: 1234");
}

void TstSheetPreview::footerNumbersInThreePositions() {
  QFETCH(int, page);
  QFETCH(QString, footer);
  QCOMPARE(QString::fromStdString(SheetPages::Footer(page)), footer);
}

void TstSheetPreview::columnScalesToPageWidth_data() {
  QTest::addColumn<double>("width");
  QTest::addColumn<double>("height");
  QTest::addColumn<double>("char_width");
  QTest::addColumn<double>("line_spacing");
  QTest::addColumn<double>("scale");
  QTest::addColumn<int>("rows");
  // The expected values fit a scale of page width over 100 columns of char_width, capped at 1: 5 ×
  // 100 = 500 and 10 × 100 = 1000 fit, 20 × 100 = 2000 gives 1000 / 2000 = 0.5.
  QTest::newRow("column fits, no scaling") << 1000.0 << 1000.0 << 5.0 << 10.0 << 1.0 << 100;
  QTest::newRow("column just fits") << 1000.0 << 1000.0 << 10.0 << 10.0 << 1.0 << 100;
  // Rows grow with the shrink: line spacing 10 at scale 0.5 is 5, and 1000 / 5 gives 200 rows.
  QTest::newRow("twice too wide") << 1000.0 << 1000.0 << 20.0 << 10.0 << 0.5 << 200;
  // 995 / 10 = 99.5 rows; only the whole 99 count.
  QTest::newRow("partial row is not a row") << 1000.0 << 995.0 << 5.0 << 10.0 << 1.0 << 99;
}

void TstSheetPreview::columnScalesToPageWidth() {
  QFETCH(double, width);
  QFETCH(double, height);
  QFETCH(double, char_width);
  QFETCH(double, line_spacing);
  QFETCH(double, scale);
  QFETCH(int, rows);
  const SheetMetrics metrics{width, height, char_width, line_spacing};
  QCOMPARE(SheetPages::Scale(metrics), scale);
  QCOMPARE(SheetPages::RowsPerPage(metrics), rows);
}

void TstSheetPreview::letterPageHoldsTheSheetOnTwoPages() {
  // The same page layout and measurement the export uses, so the scale and row count here are the
  // ones the PDF gets.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageLayout(vadrel::ui::SheetPageLayout());
  const SheetMetrics metrics = vadrel::ui::MeasureSheet(printer);
  const double scale = SheetPages::Scale(metrics);
  // A scale below 1 means 100 columns of the measured font are wider than the page and must
  // shrink; the half-point slack absorbs rounding.
  QVERIFY(scale < 1.0);
  QVERIFY(metrics.char_width * SheetPages::kColumns * scale <= metrics.page_width + 0.5);

  const SheetPages layout(TestSheet(130), SheetPages::RowsPerPage(metrics));
  QCOMPARE(layout.page_count(), 2);
  QCOMPARE(layout.pages()[0].header, std::string(kHeader));
  QCOMPARE(layout.pages()[1].header, std::string(kHeader));
  QCOMPARE(QString::fromStdString(layout.pages()[0].footer), QStringLiteral("Página:   1"));
  QCOMPARE(QString::fromStdString(layout.pages()[1].footer), QStringLiteral("Página:   2"));
}

void TstSheetPreview::pdfHoldsLinesHeadersAndFooters() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("hoja.pdf"));
  // Writes the 130-line sheet to a real PDF file, which is then read back with pdftotext.
  const vadrel::Status status = vadrel::ui::ExportSheetPdf(TestSheet(130), path.toStdString());
  QVERIFY2(status.ok(), status.ToString().c_str());

  const QStringList pages = PdfPages(path);
  QCOMPARE(pages.size(), 2);
  // simplified() collapses runs of spaces, since the layout text may space words differently from
  // the source string.
  const QString header = QString::fromUtf8(kHeader).simplified();
  // "$" together with "\s*" accepts the trailing newlines, so the footer must be the last text on
  // its page.
  const QRegularExpression footer1(QStringLiteral("Página:\\s+1\\s*$"));
  const QRegularExpression footer2(QStringLiteral("Página:\\s+2\\s*$"));
  QVERIFY(pages[0].simplified().startsWith(header));
  QVERIFY(pages[1].simplified().startsWith(header));
  // On failure the message shows the last 200 characters of the page, where the footer should be.
  QVERIFY2(footer1.match(pages[0]).hasMatch(), qPrintable(pages[0].right(200)));
  QVERIFY2(footer2.match(pages[1]).hasMatch(), qPrintable(pages[1].right(200)));

  // The full 100-column ruler is there, uncut, and every line on its page.
  QVERIFY(pages[0].contains(QString::fromStdString(SheetLine(1))));
  // Built like the exporter's printer so lines_per_page matches where the PDF actually breaks its
  // pages.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageLayout(vadrel::ui::SheetPageLayout());
  const int first_page_lines =
      SheetPages(TestSheet(130), SheetPages::RowsPerPage(vadrel::ui::MeasureSheet(printer))).lines_per_page();
  for (int n = 2; n <= 130; ++n) {
    const QString line = QString::fromStdString(SheetLine(n)).simplified();
    QVERIFY2(pages[n <= first_page_lines ? 0 : 1].simplified().contains(line), qPrintable(line));
  }

  // Header centred on the page, footer and ruler ending at the right margin.
  const double page_width = 215.9 * kPointsPerMm;
  // 215.9 mm is the width of a letter page; the text must end 15 mm before its right edge.
  const double right_margin = page_width - 15 * kPointsPerMm;
  // Page 2 is used so that the word "2" is its page number in the footer.
  const QList<Word> words = PdfWords(path, 2);
  const Word* lic = FindWord(words, QStringLiteral("Lic."));
  const Word* twelve = FindWord(words, QStringLiteral("12"));
  const Word* page_number = FindWord(words, QStringLiteral("2"));
  QVERIFY(lic && twelve && page_number);
  // The midpoint between the header's first and last words must lie within 3 points of the page
  // centre.
  QVERIFY2(qAbs((lic->box.left() + twelve->box.right()) / 2 - page_width / 2) < 3,
           qPrintable(QString::number(lic->box.left())));
  QVERIFY2(qAbs(page_number->box.right() - right_margin) < 3,
           qPrintable(QString::number(page_number->box.right())));
  const QList<Word> first = PdfWords(path, 1);
  // Found by its full text, which works because the ruler has no spaces and stays one word.
  const Word* ruler = FindWord(first, QString::fromStdString(SheetLine(1)));
  QVERIFY(ruler != nullptr);
  // The ruler starts at the 15 mm left margin and ends no further than the right margin, so
  // scaling fitted all 100 columns on the page.
  QVERIFY2(qAbs(ruler->box.left() - 15 * kPointsPerMm) < 3, qPrintable(QString::number(ruler->box.left())));
  QVERIFY2(ruler->box.right() <= right_margin + 3, qPrintable(QString::number(ruler->box.right())));
}

void TstSheetPreview::pdfExportReportsUnwritableFile() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // The folders under the temporary directory do not exist, so the file cannot be created.
  const QString path = dir.filePath(QStringLiteral("no/such/folder/hoja.pdf"));
  // QPainter reports the failed begin as a warning; declaring it expected keeps it from counting
  // as stray output.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QPainter::begin")));
  const vadrel::Status status = vadrel::ui::ExportSheetPdf(TestSheet(3), path.toStdString());
  QVERIFY(!status.ok());
  QVERIFY(status.IsIOError());
}

void TstSheetPreview::formTextsLandAtTheirPlaces() {
  // Row height for a 10 pt font; 11.33 pt divided by 2.835 pt per mm is about 3.997 mm.
  const double row = vadrel::ui::RowHeightMm(10);
  // Courier New's line spacing is 1.133 of its size: 11.33 pt, about 4 mm.
  QVERIFY2(row > 3.9 && row < 4.1, qPrintable(QString::number(row)));

  PositionedPage page;
  page.title = "Pagos Extemporaneos";
  page.lines = vadrel::ui::NumberedLines({{1, "     -----"}, {3, "     Pagos"}, {50, "          Recargos:"}},
                                         30, 20, row);
  // Added by hand with its own top of 200 mm and left of 120 mm, outside the numbered rows.
  page.lines.push_back({200, 120, "Total", true});
  QCOMPARE(page.lines.size(), size_t{4});
  QCOMPARE(page.lines[1].top_mm, 30 + 2 * row);
  QCOMPARE(page.lines[2].top_mm, 30 + 49 * row);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("forma.pdf"));
  const vadrel::Status status = vadrel::ui::ExportPositionedPdf(page, path.toStdString());
  QVERIFY2(status.ok(), status.ToString().c_str());
  QCOMPARE(PdfPages(path).size(), 1);

  const QList<Word> words = PdfWords(path, 1);
  // 6 pt per character is about 2.117 mm, so the five leading spaces of "     Pagos" put the word
  // about 10.6 mm right of the 20 mm left edge.
  const double char_mm = 10 * 0.6 / kPointsPerMm;  // Courier: 0.6 of its size per character
  struct Expected {
    const char* text;
    double top_mm;
    double left_mm;
  };
  for (const Expected& e :
       {Expected{"-----", 30, 20 + 5 * char_mm}, Expected{"Pagos", 30 + 2 * row, 20 + 5 * char_mm},
        Expected{"Recargos:", 30 + 49 * row, 20 + 10 * char_mm}, Expected{"Total", 200, 120}}) {
    const Word* w = FindWord(words, QString::fromLatin1(e.text));
    QVERIFY2(w != nullptr, e.text);
    // Both corners are compared in points with 1.5 points of slack.
    QVERIFY2(qAbs(w->box.left() - e.left_mm * kPointsPerMm) < 1.5,
             qPrintable(QString::number(w->box.left())));
    QVERIFY2(qAbs(w->box.top() - e.top_mm * kPointsPerMm) < 1.5, qPrintable(QString::number(w->box.top())));
  }
}

void TstSheetPreview::previewOpensExportsAndCloses_data() {
  QTest::addColumn<bool>("form");
  QTest::addColumn<int>("pages");
  QTest::newRow("sheet of 130 lines") << false << 2;
  QTest::newRow("one-page form") << true << 1;
}

void TstSheetPreview::previewOpensExportsAndCloses() {
  QFETCH(bool, form);
  QFETCH(int, pages);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString pdf = dir.filePath(QStringLiteral("exportado"));  // the dialog adds ".pdf"

  bool shown = false;
  int page_count = 0;
  bool has_export = false;
  // Runs from the timer inside the preview dialog's exec(), while ShowSheetPreview or
  // ShowPositionedPreview is still blocked.
  WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
    shown = true;
    if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) page_count = widget->pageCount();
    QAction* action = preview->findChild<QAction*>(QStringLiteral("exportPdf"));
    has_export = action != nullptr && action->text() == QStringLiteral("Exportar a PDF");
    if (action != nullptr) {
      // Registered before trigger, because trigger blocks in the file dialog's exec(); this second
      // poller fires inside that nested event loop.
      WhenShown<QFileDialog>([&](QFileDialog* dialog) { AnswerFileDialog(dialog, pdf); });
      action->trigger();  // returns once the file dialog is answered and the PDF written
    }
    // Rejecting ends the preview's exec(), so the Show call below returns and the checks run.
    preview->reject();
  });

  if (form) {
    PositionedPage page;
    page.title = "Forma";
    page.lines.push_back({40, 40, "Texto de la forma"});
    vadrel::ui::ShowPositionedPreview(page, nullptr);
  } else {
    vadrel::ui::ShowSheetPreview(TestSheet(130), nullptr);
  }

  // The results were collected inside the callback; these checks run only after the preview has
  // closed.
  QVERIFY(shown);
  QCOMPARE(page_count, pages);
  QVERIFY(has_export);
  // No dialog may be left open by either the preview or the file dialog.
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  // The exported file must hold as many pages as the preview showed.
  QCOMPARE(PdfPages(pdf + QStringLiteral(".pdf")).size(), pages);
}

QTEST_MAIN(TstSheetPreview)
#include "tst_sheet_preview.moc"
