// The report runner: the format designer driven like a user would (items
// added, positions typed and dragged, saved and read back), a damaged format
// refused with its name, and the real vadrel-report program printing a
// shipped form 15C over a seller's record to PDF (read back with pdftotext),
// from its command line and from the command record of Report.dbf.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/reports/report_command.h"
#include "app/reports/report_format.h"
#include "app/reports/shipped_formats.h"
#include "core/store/catalog.h"
#include "core/xbase/table.h"
#include "pdf_text.h"
#include "scripted_ui.h"
#include "modal_driver.h"
#include "ui/runner/format_designer.h"
#include "ui/runner/report_painting.h"
#include "ui/runner/settings_dialog.h"
#include "ui/runner/report_runner.h"

namespace vadrel::ui {

using vadrel::testing::PdfLines;
using vadrel::testing::ScriptedUi;
using xbase::ShareMode;
using xbase::Table;

namespace {

// Shorthand for the default file system every call here uses.
FileSystem& Fs() { return *FileSystem::Default(); }

// Finds a child by object name and warns with that name when it is missing, so a renamed widget is
// named in the log.
template <typename W>
W* Child(QWidget* parent, const char* name) {
  W* w = parent->findChild<W*>(QString::fromLatin1(name));
  if (w == nullptr) qWarning("no widget %s", name);
  return w;
}

// A program folder with the shipped formats and a form 15C record of one
// seller, as the sale window leaves it.
void PrepareFolder(const std::string& folder) {
  // Writes only the shipped formats missing from the folder, which here is all of them.
  QVERIFY(app::WriteMissingShippedFormats(Fs(), folder).ok());
  const std::string data = folder + "/F15CAgs.dbf";
  // The table takes its fields from the program's catalogue, so it matches what the shipped 15C
  // format reads.
  QVERIFY(Table::Create(Fs(), data, store::FindTable("F15CAgs")->fields).ok());
  std::unique_ptr<Table> t;
  // Opened exclusively just to append the single seller record and close it before any runner
  // reads it.
  QVERIFY(Table::Open(Fs(), data, ShareMode::kExclusive, &t).ok());
  QVERIFY(t->Append().ok());
  QVERIFY(t->PutString("NomEna", "JUAN PÉREZ LÓPEZ").ok());
  QVERIFY(t->PutString("RFCEna", "PELJ800101AB1").ok());
  QVERIFY(t->PutString("CURPEna", "PELJ800101HDFRPN09").ok());
  QVERIFY(t->PutNumber("aGan", 208008).ok());
  QVERIFY(t->PutNumber("bPago", 10400).ok());
  QVERIFY(t->PutNumber("cPagoPro", 35120).ok());
  QVERIFY(t->PutNumber("dIPagar", 10400).ok());
  QVERIFY(t->PutNumber("fACargo", 10400).ok());
  QVERIFY(t->PutNumber("AISR", 10400).ok());
  QVERIFY(t->PutNumber("BAct", 312).ok());
  QVERIFY(t->PutNumber("CRec", 47).ok());
  QVERIFY(t->PutNumber("ETotal", 10759).ok());
  QVERIFY(t->PutDate("FechaFirma", Date::FromYmd(2012, 4, 16)).ok());
  QVERIFY(t->Close().ok());
}

// The lines of the seller's form as the front prints them, worked out from
// its layout: labels at the left, amounts through "999,999,999,999".
const QStringList kSellerLines = {
    QStringLiteral("R.F.C.: PELJ800101AB1 CURP: PELJ800101HDFRPN09"),
    QStringLiteral("Nombre: JUAN PÉREZ LÓPEZ"),
    QStringLiteral("a) Ganancia obtenida $ 208,008"),
    QStringLiteral("c) Pago provisional del impuesto sobre la renta $ 35,120"),
    QStringLiteral("d) Impuesto a pagar a la entidad $ 10,400"),
    QStringLiteral("B) Actualización $ 312"),
    QStringLiteral("C) Recargos $ 47"),
    QStringLiteral("E) Total a pagar (A + B + C + D) $ 10,759"),
};

// status stays -1 when the runner did not finish in time and is -2 when it did not exit normally;
// err is empty in both cases.
struct Run {
  int status = -1;
  QString err;
};

// Starts the runner built into the tests with the given arguments, folder and environment and
// waits up to 60 seconds; on a timeout it kills the process and returns the -1 result.
Run RunRunner(const QStringList& args, const QString& folder, const QProcessEnvironment& env) {
  QProcess process;
  process.setProgram(QStringLiteral(VADREL_REPORT_PATH));
  process.setArguments(args);
  process.setWorkingDirectory(folder);
  process.setProcessEnvironment(env);
  process.start();
  Run run;
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  // The exit code counts only for a normal exit; a crash reports -2.
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// Inherits the caller's environment, forces Qt's offscreen platform so no display is needed, and
// removes the print-to-PDF variable so only a test that sets it gets it.
QProcessEnvironment Offscreen() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.remove(QString::fromLatin1(kPrintToPdfVariable));
  return env;
}

// The words of a PDF's first page with their boxes in points, as
// "pdftotext -bbox" reads them, and the page's size.
struct Word {
  // In points, with y counted from the top of the page, as the tests below compare them with tops
  // in millimetres.
  double x_min, y_min, x_max, y_max;
};
struct PdfWords {
  double width = 0, height = 0;
  // Keyed by the word's text, so a word that appears twice keeps the box of its last match.
  std::map<QString, Word> words;
};
// Returns zero sizes and no words if pdftotext does not finish within 30 seconds.
PdfWords ReadWords(const QString& path) {
  PdfWords read;
  QProcess process;
  process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  if (!process.waitForFinished(30000)) return read;
  const QString xml = QString::fromUtf8(process.readAllStandardOutput());
  const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
  const QRegularExpressionMatch p = page.match(xml);
  // Only the first page element is matched for the size.
  if (p.hasMatch()) {
    read.width = p.captured(1).toDouble();
    read.height = p.captured(2).toDouble();
  }
  const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  // Every word element in the output is read; with identical pages a later page's box overwrites
  // an earlier one's at the same place.
  for (auto it = word.globalMatch(xml); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    read.words[m.captured(5)] = {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                                 m.captured(4).toDouble()};
  }
  return read;
}

// 72 points per inch over 25.4 mm per inch, about 2.835 points per millimetre.
constexpr double kPointsPerMm = 72 / 25.4;

}  // namespace

class TstReportRunner : public QObject {
  Q_OBJECT

 private slots:
  void pagesAreDrawnInMillimetresMovedByTheOffset();
  void settingsDialogWritesTheFile();
  void previewIsMaximizedAndSavesAPdf();
  void designerPlacesTypedItemsAndSavesThem();
  void designerMovesAndSizesWithTheMouse();
  void damagedFormatIsRefusedNamingTheFile();
  void newAndBlankEditOpenAnEmptyFormat();
  void pdfOfTheShippedFrontHoldsTheSeller();
  void pdfFailuresEndWithTheReason();
  void commandRecordPrintIsFollowed();
};

// Two identical pages with a left-aligned and a right-aligned text, printed with an offset of 10
// mm across and -5 mm down.
void TstReportRunner::pagesAreDrawnInMillimetresMovedByTheOffset() {
  QTemporaryDir dir;
  app::ReportLayout layout;
  layout.page_width = 215.9;
  layout.page_height = 279.4;
  app::ReportPage page;
  app::PlacedItem left;
  left.kind = app::PlacedKind::kText;
  left.left = 50;
  left.top = 100;
  left.width = 60;
  left.height = 6;
  left.text = "IZQUIERDA";
  left.font = "Arial";
  left.font_size = 10;
  page.items.push_back(left);
  app::PlacedItem right = left;
  right.left = 20;
  right.top = 150;
  right.width = 100;
  right.text = "DERECHA";
  // Right-aligned, so the word's right edge sits at left + width rather than at left.
  right.align = app::ReportAlign::kRight;
  right.bold = true;
  page.items.push_back(right);
  // Two copies of the same page, so every word must appear twice in the PDF.
  layout.pages = {page, page};

  app::RunnerSettings settings;
  settings.offset_x = 10;
  settings.offset_y = -5;
  const QString path = dir.filePath(QStringLiteral("posiciones.pdf"));
  QVERIFY(WriteReportPdf(layout, settings, QStringLiteral("prueba"), path.toStdString()).ok());
  PdfWords read = ReadWords(path);
  // Letter paper, 612 x 792 points.
  QCOMPARE(std::lround(read.width), 612L);
  QCOMPARE(std::lround(read.height), 792L);
  // IZQUIERDA starts at 50 + 10 = 60 mm (170.1 pt), its line centred in the
  // box from 95 to 101 mm (centre 98 mm, 277.8 pt); DERECHA ends at
  // 20 + 100 + 10 = 130 mm (368.5 pt), centred at 148 mm (419.5 pt).
  QVERIFY(read.words.count(QStringLiteral("IZQUIERDA")));
  QVERIFY(read.words.count(QStringLiteral("DERECHA")));
  const Word l = read.words[QStringLiteral("IZQUIERDA")];
  const Word r = read.words[QStringLiteral("DERECHA")];
  // A tolerance of 1.5 points, about 0.53 mm, allows for the font's own side bearings.
  QVERIFY2(std::abs(l.x_min - 60 * kPointsPerMm) < 1.5, qPrintable(QString::number(l.x_min)));
  QVERIFY2(std::abs((l.y_min + l.y_max) / 2 - 98 * kPointsPerMm) < 1.5, qPrintable(QString::number(l.y_min)));
  QVERIFY2(std::abs(r.x_max - 130 * kPointsPerMm) < 1.5, qPrintable(QString::number(r.x_max)));
  QVERIFY2(std::abs((r.y_min + r.y_max) / 2 - 148 * kPointsPerMm) < 1.5, qPrintable(QString::number(r.y_min)));
  // PdfLines gives one entry per printed line, so two entries mean both pages were drawn.
  QCOMPARE(PdfLines(path).count(QStringLiteral("IZQUIERDA")), 2);  // both pages

  // Legal paper from the settings: 612 x 1008 points.
  settings.paper = app::kPaperLegal;
  QVERIFY(WriteReportPdf(layout, settings, QStringLiteral("prueba"), path.toStdString()).ok());
  read = ReadWords(path);
  QCOMPARE(std::lround(read.height), 1008L);

  // A PDF that cannot be written (its folder is a file) is refused, naming it.
  const std::string bad = path.toStdString() + "/dentro.pdf";
  const Status st = WriteReportPdf(layout, settings, QStringLiteral("prueba"), bad);
  QVERIFY(!st.ok());
  // rfind with position 0 checks that the message starts with the named path and reason.
  QVERIFY2(st.message().rfind(bad + ": the PDF file cannot be written", 0) == 0, st.message().c_str());
  // The earlier PDF at path is left in place by the failed write.
  QVERIFY(QFileInfo(path).isFile());
}

// A settings file with an unknown paper name still lets the dialog open, showing the defaults, and
// saving it writes a good file.
void TstReportRunner::settingsDialogWritesTheFile() {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  QFile damaged(dir.filePath(QStringLiteral("vadrel-report.cfg")));
  QVERIFY(damaged.open(QIODevice::WriteOnly));
  damaged.write("paper = carta\n");
  damaged.close();
  ScriptedUi ui;
  bool shown_defaults = false;
  // Any modal other than the settings dialog is closed, so an unexpected box ends the wait instead
  // of hanging the test.
  vadrel::testing::WhenModal([&shown_defaults](QWidget* w) {
    auto* dialog = qobject_cast<RunnerSettingsDialog*>(w);
    if (dialog == nullptr) {
      w->close();
      return;
    }
    // The damaged file gives no values, so the dialog starts from plain defaults.
    shown_defaults = dialog->settings() == app::RunnerSettings();
    dialog->findChild<QDoubleSpinBox*>(QStringLiteral("offsetY"))->setValue(-2.5);
    dialog->findChild<QDoubleSpinBox*>(QStringLiteral("marginLeft"))->setValue(4);
    QComboBox* paper = dialog->findChild<QComboBox*>(QStringLiteral("paper"));
    // "Carta" in the list is stored as kPaperLetter, as the expected settings below show.
    paper->setCurrentIndex(paper->findText(QStringLiteral("Carta")));
    dialog->accept();
  });
  // The folder ends in a backslash, as the program writes it, and the "Set" mode opens the
  // settings dialog; 0 is a normal end.
  QCOMPARE(RunReportCommand(Fs(), ui, {"Set", folder + "\\", ".FRX"}, "/"), 0);
  QVERIFY(shown_defaults);
  // The damaged file was named before the dialog came up.
  QCOMPARE(ui.events.size(), size_t{1});
  QCOMPARE(ui.events[0].kind, std::string("warn"));
  QVERIFY2(ui.events[0].text.find("vadrel-report.cfg line 1: unknown paper \"carta\"") != std::string::npos,
           ui.events[0].text.c_str());
  app::RunnerSettings read;
  QVERIFY(app::ReadRunnerSettings(Fs(), folder, &read).ok());
  app::RunnerSettings expected;
  expected.paper = app::kPaperLetter;
  expected.offset_y = -2.5;
  expected.margin_left = 4;
  // Every field not changed in the dialog keeps its default in the written file.
  QVERIFY(read == expected);
}

void TstReportRunner::previewIsMaximizedAndSavesAPdf() {
  QTemporaryDir dir;
  PrepareFolder(dir.path().toStdString());
  app::ReportLayout layout;
  // Builds the printable layout from the shipped 15C format and the seller's record in the folder.
  Status st = LayoutFormatFile(Fs(), dir.path().toStdString(), "15CAGS.FRX", &layout);
  QVERIFY2(st.ok(), st.ToString().c_str());
  const QString pdf = dir.filePath(QStringLiteral("desde-vista.pdf"));
  bool maximized = false, saved = false;
  int pages = 0;
  // The outer handler deals with the preview; a second handler, parented to the preview, fills in
  // the file dialog that "Guardar PDF" opens.
  vadrel::testing::WhenModal([&](QWidget* w) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
    if (preview == nullptr) {
      w->close();
      return;
    }
    maximized = preview->windowState().testFlag(Qt::WindowMaximized);
    if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) pages = widget->pageCount();
    QAction* save = preview->findChild<QAction*>(QStringLiteral("savePdf"));
    // The action is found by object name and must also carry the expected caption before it is
    // triggered.
    if (save != nullptr && save->text() == QStringLiteral("Guardar PDF")) {
      vadrel::testing::WhenModal(
          [&pdf](QWidget* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            auto* edit = files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (edit == nullptr) {
              d->close();
              return;
            }
            edit->setText(pdf);
            auto* box = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (box != nullptr) QTest::mouseClick(box->button(QDialogButtonBox::Save), Qt::LeftButton);
            if (files->isVisible()) files->reject();  // not accepted: fail, not hang
          },
          preview);
      save->trigger();  // returns once the name is given and the PDF written
      saved = true;
    }
    // Rejecting the preview ends ShowReportPreview, which blocks until then, so the captured
    // values are checked after it returns.
    preview->reject();
  });
  ShowReportPreview(layout, app::RunnerSettings(), QStringLiteral("15CAGS.FRX"), nullptr);
  QVERIFY(maximized);
  // The seller's form fits on a single page.
  QCOMPARE(pages, 1);
  QVERIFY(saved);
  const QStringList lines = PdfLines(pdf);
  for (const QString& expected : kSellerLines) {
    QVERIFY2(lines.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + lines.join('\n')));
  }
}

// A new format built with the editor's buttons and fields, saved under a typed name and read back
// field by field.
void TstReportRunner::designerPlacesTypedItemsAndSavesThem() {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  ScriptedUi ui;
  // The answer given when the first save asks for a name.
  ui.inputs.push_back(std::string("forma propia"));
  // An empty path and a default format make this a new, unsaved format.
  FormatDesigner designer(Fs(), ui, folder, "", app::ReportFormat());
  designer.show();

  // The data table's fields are offered as a field's name is typed: an
  // office's own table from its file, a table of the program from the
  // catalogue (the 33 fields of the form 15C record).
  QVERIFY(Table::Create(Fs(), folder + "/Propia.dbf", {{"NOMBRE", 'C', 40, 0, 0}, {"IMPORTE", 'N', 12, 2, 0}}).ok());
  // Typed in lower case, the name still finds Propia.dbf, and its fields are offered in the file's
  // order.
  Child<QLineEdit>(&designer, "dataName")->setText(QStringLiteral("propia"));
  QCOMPARE(designer.field_names(), QStringList({QStringLiteral("NOMBRE"), QStringLiteral("IMPORTE")}));
  Child<QLineEdit>(&designer, "dataName")->setText(QStringLiteral("F15CAgs"));
  // The folder has no F15CAgs.dbf, so these 33 names come from the catalogue.
  QCOMPARE(designer.field_names().size(), 33);
  QVERIFY(designer.field_names().contains(QStringLiteral("NomEna")));
  QVERIFY(designer.field_names().contains(QStringLiteral("ETotal")));
  // Adding an item also selects it, so the editors below change the new text.
  Child<QPushButton>(&designer, "addText")->click();
  Child<QLineEdit>(&designer, "itemText")->setText(QStringLiteral("Enajenante:"));
  Child<QDoubleSpinBox>(&designer, "itemLeft")->setValue(12.5);
  Child<QDoubleSpinBox>(&designer, "itemTop")->setValue(40);
  Child<QCheckBox>(&designer, "itemBold")->setChecked(true);

  // For a field item the text editor holds the name of the data field it prints.
  Child<QPushButton>(&designer, "addField")->click();
  Child<QLineEdit>(&designer, "itemText")->setText(QStringLiteral("aGan"));
  Child<QDoubleSpinBox>(&designer, "itemLeft")->setValue(150);
  Child<QDoubleSpinBox>(&designer, "itemTop")->setValue(40);
  Child<QDoubleSpinBox>(&designer, "itemWidth")->setValue(45.9);
  Child<QLineEdit>(&designer, "itemPicture")->setText(QStringLiteral("999,999,999,999"));
  QComboBox* align = Child<QComboBox>(&designer, "itemAlign");
  align->setCurrentIndex(align->findText(QStringLiteral("Derecha")));

  // A box added without moving it keeps the default position of 10 mm by 10 mm, checked below.
  Child<QPushButton>(&designer, "addBox")->click();
  Child<QDoubleSpinBox>(&designer, "itemPen")->setValue(0.5);

  // The first save asks for a name through the scripted input and writes folder + "/" + name +
  // ".FRX".
  Child<QPushButton>(&designer, "save")->click();
  QCOMPARE(ui.events.size(), size_t{1});
  QCOMPARE(ui.events[0].kind, std::string("input"));
  QVERIFY(!designer.modified());
  const std::string path = folder + "/forma propia.FRX";
  QCOMPARE(designer.path(), path);

  app::ReportFormat read;
  Status st = app::ReadReportFormat(Fs(), path, &read);
  QVERIFY2(st.ok(), st.ToString().c_str());
  QCOMPARE(read.data_name, std::string("F15CAgs"));
  // A new format has letter width in millimetres.
  QCOMPARE(read.page_width, 215.9);
  QCOMPARE(read.items.size(), size_t{3});
  const app::ReportItem& label = read.items[0];
  QCOMPARE(label.kind, app::ReportItemKind::kText);
  QCOMPARE(label.text, std::string("Enajenante:"));
  QCOMPARE(label.left, 12.5);
  QCOMPARE(label.top, 40.0);
  QCOMPARE(label.width, 40.0);  // a new text's size
  QCOMPARE(label.height, 5.0);
  QVERIFY(label.bold);
  // Values not touched keep their defaults (stored blank or 0).
  QCOMPARE(label.font, std::string());
  QCOMPARE(label.font_size, 0.0);
  QCOMPARE(label.align, app::ReportAlign::kLeft);
  const app::ReportItem& amount = read.items[1];
  QCOMPARE(amount.kind, app::ReportItemKind::kField);
  QCOMPARE(amount.text, std::string("aGan"));
  QCOMPARE(amount.left, 150.0);
  QCOMPARE(amount.width, 45.9);
  QCOMPARE(amount.picture, std::string("999,999,999,999"));
  QCOMPARE(amount.align, app::ReportAlign::kRight);
  QCOMPARE(amount.font, std::string());
  QVERIFY(!amount.bold);
  const app::ReportItem& box = read.items[2];
  QCOMPARE(box.kind, app::ReportItemKind::kBox);
  // A new box's default position.
  QCOMPARE(box.left, 10.0);
  QCOMPARE(box.top, 10.0);
  QCOMPARE(box.pen, 0.5);

  // Opened again for editing, it shows the same items; a change saved goes
  // to the same file without asking a name.
  FormatDesigner again(Fs(), ui, folder, path, read);
  // Selecting item 1 loads the amount field into the editors.
  again.Select(1);
  QCOMPARE(Child<QLineEdit>(&again, "itemText")->text(), QStringLiteral("aGan"));
  QCOMPARE(Child<QDoubleSpinBox>(&again, "itemLeft")->value(), 150.0);
  Child<QDoubleSpinBox>(&again, "itemTop")->setValue(52.3);
  QVERIFY(again.modified());
  QVERIFY(again.Save());
  QCOMPARE(ui.events.size(), size_t{1});
  QVERIFY(app::ReadReportFormat(Fs(), path, &read).ok());
  QCOMPARE(read.items[1].top, 52.3);
  // Only the item that was changed moves.
  QCOMPARE(read.items[0].top, 40.0);
}

// A box dragged and then resized with the mouse on the page view, whose scene is in millimetres.
void TstReportRunner::designerMovesAndSizesWithTheMouse() {
  QTemporaryDir dir;
  ScriptedUi ui;
  app::ReportFormat format;
  app::ReportItem box;
  box.kind = app::ReportItemKind::kBox;
  box.left = 20;
  box.top = 30;
  box.width = 40;
  box.height = 20;
  format.items.push_back(box);
  FormatDesigner designer(Fs(), ui, dir.path().toStdString(), "", format);
  designer.show();
  QVERIFY(QTest::qWaitForWindowExposed(&designer));
  QGraphicsView* view = Child<QGraphicsView>(&designer, "page");
  QWidget* viewport = view->viewport();
  // Centres the view on the box so both its middle and its corner are inside the viewport.
  view->centerOn(40, 40);

  // Dragged by its middle 10 mm right and 5 mm down.
  const QPoint from = view->mapFromScene(QPointF(40, 30.2));
  const QPoint to = view->mapFromScene(QPointF(50, 35.2));
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
  // A move halfway lets the view see a drag in progress rather than a single jump.
  QTest::mouseMove(viewport, (from + to) / 2);
  QTest::mouseMove(viewport, to);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
  QCOMPARE(designer.current(), 0);
  const app::ReportItem& moved = designer.format().items[0];
  // Half a millimetre allows for rounding scene points to whole pixels.
  QVERIFY2(std::abs(moved.left - 30) <= 0.5 && std::abs(moved.top - 35) <= 0.5,
           qPrintable(QStringLiteral("at %1, %2").arg(moved.left).arg(moved.top)));
  QCOMPARE(moved.width, 40.0);
  // The left editor follows the item's new position.
  QCOMPARE(Child<QDoubleSpinBox>(&designer, "itemLeft")->value(), moved.left);

  // Sized by its lower right corner to 60 x 25 mm.
  const double right = moved.left + moved.width, bottom = moved.top + moved.height;
  // Pressed 0.3 mm inside the lower right corner so the press grabs the corner for sizing, not the
  // body for moving.
  const QPoint corner = view->mapFromScene(QPointF(right - 0.3, bottom - 0.3));
  // The corner is dragged to left + 60 and top + 25, which gives the box a size of 60 x 25 mm.
  const QPoint wider = view->mapFromScene(QPointF(moved.left + 60, moved.top + 25));
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, corner);
  QTest::mouseMove(viewport, wider);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, wider);
  const app::ReportItem& sized = designer.format().items[0];
  QVERIFY2(std::abs(sized.width - 60) <= 0.5 && std::abs(sized.height - 25) <= 0.5,
           qPrintable(QStringLiteral("%1 x %2").arg(sized.width).arg(sized.height)));
  QVERIFY(designer.modified());
}

// A file that is not a format stops both editing and printing with a message naming the file.
void TstReportRunner::damagedFormatIsRefusedNamingTheFile() {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  QFile file(dir.filePath(QStringLiteral("ROTO.FRX")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("esto no es un formato");
  file.close();
  for (const char* mode : {"Edit", "Print"}) {
    ScriptedUi ui;
    // The lower-case name still finds ROTO.FRX, and the message gives the file's own name.
    const int status = RunReportCommand(Fs(), ui, {mode, folder + "\\", "roto.frx"}, "/");
    QCOMPARE(status, 1);
    QCOMPARE(ui.events.size(), size_t{1});  // no designer nor preview came up
    QCOMPARE(ui.events[0].kind, std::string("stop"));
    const std::string expected = std::string(std::string(mode) == "Edit" ? "No se pudo abrir el formato: "
                                                                         : "No se pudo imprimir el formato: ") +
                                 "ROTO.FRX: not a report format";
    QVERIFY2(ui.events[0].text.rfind(expected, 0) == 0, ui.events[0].text.c_str());
  }
  // A format that is not there is named too.
  ScriptedUi ui;
  QCOMPARE(RunReportCommand(Fs(), ui, {"Edit", folder + "/", "OTRO.FRX"}, "/"), 1);
  // With a "/" separator the missing format's message names the folder without its trailing
  // separator.
  QCOMPARE(ui.events.at(0).text, "No se pudo abrir el formato: OTRO.FRX: no such report format in " + folder);
}

// Both "New" and an "Edit" with nothing chosen open the designer on an empty format.
void TstReportRunner::newAndBlankEditOpenAnEmptyFormat() {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  // "New" sends ".FRX"; "Edit" with nothing chosen sends eight blanks and ".FRX".
  for (const auto& [mode, report] : {std::pair<std::string, std::string>{"New", ".FRX"}, {"Edit", "        .FRX"}}) {
    ScriptedUi ui;
    QString title;
    // Starts at 99 so a designer that never appears leaves a visible wrong count.
    size_t items = 99;
    vadrel::testing::WhenModal([&title, &items](QWidget* w) {
      title = w->windowTitle();
      if (auto* designer = qobject_cast<FormatDesigner*>(w)) items = designer->format().items.size();
      w->close();
    });
    QCOMPARE(RunReportCommand(Fs(), ui, {mode, folder + "\\", report}, "/"), 0);
    // "[*]" is Qt's placeholder that shows the window as modified.
    QCOMPARE(title, QStringLiteral("Nuevo formato[*]"));
    QCOMPARE(items, size_t{0});
    QVERIFY(ui.events.empty());  // closed unchanged: nothing asked, nothing written
  }
  // Closing unchanged designers leaves the folder empty.
  QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The real runner prints the shipped 15C format for the prepared seller to a PDF.
void TstReportRunner::pdfOfTheShippedFrontHoldsTheSeller() {
  QTemporaryDir dir;
  PrepareFolder(dir.path().toStdString());
  const QString out = dir.filePath(QStringLiteral("forma.pdf"));
  // The format named in another case than its file; a script's machine
  // without a screen.
  QProcessEnvironment no_screen = Offscreen();
  // Offscreen sets the platform variable; removing it again here, with both display variables,
  // leaves the runner with no screen at all.
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) no_screen.remove(QString::fromLatin1(name));
  // The working directory is "/", so the folder comes only from --dir; the format is named in
  // lower case.
  const Run run = RunRunner({QStringLiteral("--pdf"), out, QStringLiteral("15cags.frx"), QStringLiteral("--dir"),
                             dir.path()},
                            QStringLiteral("/"), no_screen);
  QCOMPARE(run.status, 0);
  const QStringList lines = PdfLines(out);
  QVERIFY2(!lines.isEmpty(), "pdftotext read nothing");
  for (const QString& expected : kSellerLines) {
    QVERIFY2(lines.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + lines.join('\n')));
  }
  // The signing date set in PrepareFolder is printed day first.
  QVERIFY(lines.contains(QStringLiteral("Escritura: Fecha de firma: 16/04/2012")));
}

// Each way a PDF print can fail ends with status 1 and its reason on standard error, and leaves no
// PDF.
void TstReportRunner::pdfFailuresEndWithTheReason() {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  QVERIFY(app::WriteMissingShippedFormats(Fs(), folder).ok());
  // Presup.dbf is there, F15CAgs.dbf is not.
  QVERIFY(Table::Create(Fs(), folder + "/Presup.dbf", store::FindTable("Presup")->fields).ok());
  QFile damaged(dir.filePath(QStringLiteral("ROTO.FRX")));
  QVERIFY(damaged.open(QIODevice::WriteOnly));
  // 600 bytes of "x", which is no report format.
  damaged.write(QByteArray(600, 'x'));
  damaged.close();
  const QString out = dir.filePath(QStringLiteral("salida.pdf"));
  // Each case gives the format, the PDF path and the reason the runner must print.
  const struct {
    QString format;
    QString pdf;
    QString reason;
  } cases[] = {
      {QStringLiteral("ROTO.FRX"), out, QStringLiteral("vadrel-report: ROTO.FRX: not a report format")},
      {QStringLiteral("15CAGS.FRX"), out,
       QStringLiteral("vadrel-report: 15CAGS.FRX: its data table F15CAgs.dbf is not in ") + dir.path()},
      {QStringLiteral("FALTA.FRX"), out,
       QStringLiteral("vadrel-report: FALTA.FRX: no such report format in ") + dir.path()},
      {QStringLiteral("PRESUP.FRX"), dir.filePath(QStringLiteral("no/hay/carpeta.pdf")),
       QStringLiteral("vadrel-report: ") + dir.filePath(QStringLiteral("no/hay/carpeta.pdf")) +
           QStringLiteral(": the PDF file cannot be written")},
  };
  for (const auto& c : cases) {
    const Run run = RunRunner({QStringLiteral("--pdf"), c.pdf, c.format, QStringLiteral("--dir"), dir.path()},
                              QStringLiteral("/"), Offscreen());
    QCOMPARE(run.status, 1);
    // The reason may be the first line of the error output or start a later line.
    QVERIFY2(run.err.contains(QLatin1Char('\n') + c.reason) || run.err.startsWith(c.reason), qPrintable(run.err));
    // A failed print writes no PDF.
    QVERIFY(!QFile::exists(c.pdf));
  }
  // The budget, with the folder the current one, while the program holds
  // Presup.dbf open exclusively (it does not close it for this print).
  {
    std::unique_ptr<Table> t;
    QVERIFY(Table::Open(Fs(), folder + "/Presup.dbf", ShareMode::kExclusive, &t).ok());
    QVERIFY(t->Append().ok());
    QVERIFY(t->PutString("Ara1", "Honorarios por escritura").ok());
    QVERIFY(t->PutNumber("ImpAra1", 12345.5).ok());
    QVERIFY(t->Commit().ok());
    const Run budget =
        RunRunner({QStringLiteral("--pdf"), out, QStringLiteral("PRESUP.FRX")}, dir.path(), Offscreen());
    QCOMPARE(budget.status, 0);
    QVERIFY(t->Close().ok());
  }
  const QStringList lines = PdfLines(out);
  QVERIFY(lines.contains(QStringLiteral("PRESUPUESTO")));
  bool fee = false;
  // 12345.5 is printed with thousands separators and two decimals.
  for (const QString& line : lines) fee |= line.startsWith(QStringLiteral("Honorarios por escritura 12,345.50"));
  QVERIFY2(fee, qPrintable(lines.join('\n')));
}

// The runner started with no arguments follows the print command written in Report.dbf.
void TstReportRunner::commandRecordPrintIsFollowed() {
  // The program writes PATH with "\" after the folder; "/" is taken too.
  for (const char* separator : {"\\", "/"}) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    PrepareFolder(folder);
    const std::string report = folder + "/Report.dbf";
    // Report.dbf gets its fields from the catalogue entry "reporte".
    QVERIFY(Table::Create(Fs(), report, store::FindTable("reporte")->fields).ok());
    {
      std::unique_ptr<Table> table;
      QVERIFY(Table::Open(Fs(), report, ShareMode::kShared, &table).ok());
      // Writes the mode, the folder with the separator under test, and a lower-case format name.
      QVERIFY(app::WriteReportCommand(*table, {"Print", folder + separator, "15cags.frx"}).ok());
      QVERIFY(table->Close().ok());
    }
    const QString out = dir.filePath(QStringLiteral("orden.pdf"));
    QProcessEnvironment env = Offscreen();
    // The variable sends the print to this PDF instead of a printer.
    env.insert(QString::fromLatin1(kPrintToPdfVariable), out);
    // No arguments: the command record in the working directory's Report.dbf says what to do.
    const Run run = RunRunner({}, dir.path(), env);
    QCOMPARE(run.status, 0);
    const QStringList lines = PdfLines(out);
    for (const QString& expected : kSellerLines) {
      QVERIFY2(lines.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + lines.join('\n')));
    }
  }
}

}  // namespace vadrel::ui

QTEST_MAIN(vadrel::ui::TstReportRunner)
#include "tst_report_runner.moc"
