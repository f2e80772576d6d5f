// The stand-alone Art. 154 screen driven as a user would: choosing a table,
// typing the amount and leaving the fields recompute the tax; "Calcular"
// gives the detailed sheet's lines and opens and closes its preview.

#include <QComboBox>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "core/base/picture.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/masked_field.h"
#include "ui/interaction/qt_ui.h"
#include "field_driver.h"
#include "modal_driver.h"
#include "ui/tax/art154_dialog.h"
#include "ui/tax/tax_commands.h"
#include "pdf_text.h"
#include "ui/shell/bitmaps.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

using vadrel::testing::Money;
using vadrel::testing::TypeAndLeave;
using vadrel::testing::BoxText;
using vadrel::testing::Press;
using vadrel::testing::WhenModal;

namespace vadrel::ui {
namespace {

// One bracket, written to the LInf, LSup, Cuota and Porc columns of Con_Tab.
struct Row {
  double linf, lsup, cuota, porc;
};

// Chooses an entry of the list and leaves it with Tab.
void ChooseAndLeave(QComboBox* list, int index) {
  list->setFocus();
  list->setCurrentIndex(index);
  QTest::keyClick(list, Qt::Key_Tab);
}

}  // namespace

// init empties Tablas and Con_Tab before each slot, so every slot builds only the tariffs it
// needs.
class TstArt154Dialog : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<QtUi> ui_;
  std::unique_ptr<app::Program> program_;

  // The scope is cleared so that every row is reached. After each delete the loop goes back to the
  // top and ends once GoTop lands on Eof or fails. Locks are released at the end.
  void Clear() {
    for (const char* alias : {"Tablas", "Con_Tab"}) {
      xbase::Table* t = program_->tables.Get(alias);
      t->ClearScope();
      for (Status st = t->GoTop(); st.ok() && !t->Eof(); st = t->GoTop()) {
        QVERIFY(t->Delete().ok());
        QVERIFY(t->Commit().ok());
      }
      QVERIFY(t->UnlockAll().ok());
    }
  }
  // Writes one Tablas header with the number, its date and Rengs as the bracket count, committed
  // before its brackets. It then writes one Con_Tab row per bracket, joined to the header by
  // Numero.
  void Table(int numero, Date vigencia, const std::vector<Row>& rows) {
    xbase::Table& h = *program_->tables.Get("Tablas");
    QVERIFY(h.Append().ok());
    QVERIFY(h.PutNumber("Numero", numero).ok());
    QVERIFY(h.PutDate("Vigencia", vigencia).ok());
    QVERIFY(h.PutNumber("Rengs", static_cast<double>(rows.size())).ok());
    QVERIFY(h.Commit().ok());
    QVERIFY(h.UnlockAll().ok());
    xbase::Table& r = *program_->tables.Get("Con_Tab");
    for (const Row& row : rows) {
      QVERIFY(r.Append().ok());
      QVERIFY(r.PutNumber("Numero", numero).ok());
      QVERIFY(r.PutNumber("LInf", row.linf).ok());
      QVERIFY(r.PutNumber("LSup", row.lsup).ok());
      QVERIFY(r.PutNumber("Cuota", row.cuota).ok());
      QVERIFY(r.PutNumber("Porc", row.porc).ok());
      QVERIFY(r.Commit().ok());
    }
    QVERIFY(r.UnlockAll().ok());
  }
  // Table 3 is the three-bracket table of round figures; table 5, a later
  // one, taxes everything at a flat 1 %.
  void TwoTables() {
    // For 3000 under table 3 the second bracket applies: (3000 - 1000.01) x 10 % = 199.999, shown
    // as 200.00, plus the fixed 20.00 gives 220.00.
    Table(3, Date::FromYmd(2012, 1, 1),
          {{0.01, 1000.00, 0.00, 2.00}, {1000.01, 5000.00, 20.00, 10.00}, {5000.01, 99999999.99, 420.00, 20.00}});
    Table(5, Date::FromYmd(2014, 1, 1), {{0.01, 99999999.99, 0.00, 1.00}});
  }
  // Rebuilds Tablas' index with its number tag alone, as an older or foreign
  // index comes; the Vigencia tag is added back at the end of the test.
  void NumberTagOnly() {
    // Tablas is closed in the program and its cdx is found case-insensitively and removed. The
    // table is then opened exclusively while the single "numero" tag is built, and reopened shared
    // under the Tablas alias that the dialog reads.
    FileSystem& fs = *FileSystem::Default();
    const std::string path = program_->tables.Get("Tablas")->path();
    QVERIFY(program_->tables.Close("Tablas").ok());
    std::string cdx;
    QVERIFY(ResolvePathNoCase(fs, ReplaceExtension(path, ".cdx"), &cdx).ok());
    QVERIFY(!cdx.empty());
    QVERIFY(fs.Remove(cdx).ok());
    std::unique_ptr<xbase::Table> table;
    QVERIFY(xbase::Table::Open(fs, path, xbase::ShareMode::kExclusive, &table).ok());
    QVERIFY(table->AddTag("numero", "strZero(Numero,3)").ok());
    QVERIFY(table->Close().ok());
    QVERIFY(program_->tables.Use(path, "Tablas", xbase::ShareMode::kShared).ok());
    QVERIFY(program_->tables.Get("Tablas")->AttachIndex().ok());
  }
  // nullptr when the dialog never becomes active, which every caller checks with QVERIFY(dialog).
  std::unique_ptr<Art154Dialog> Open() {
    auto dialog = std::make_unique<Art154Dialog>(*program_);
    dialog->show();
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog.get())) return nullptr;
    return dialog;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(EnsureBitmaps(dir_.path()).isEmpty());
    ui_ = std::make_unique<QtUi>(nullptr);
    program_ = std::make_unique<app::Program>(*FileSystem::Default(), *ui_);
    QVERIFY(app::StartProgram(*program_, dir_.path().toStdString()));
  }
  void cleanupTestCase() { QVERIFY(program_->tables.CloseAll().ok()); }
  void init() { Clear(); }

  void screenShowsTheListAndNamesEveryControl() {
    TwoTables();
    auto dialog = Open();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Calculo ISR art. 154"));
    QCOMPARE(dialog->tableList()->count(), 2);
    // Each entry is the number zero-padded to four, then the date as day/month/year.
    QCOMPARE(dialog->tableList()->itemText(0), QStringLiteral("0003  FECHA:01/01/2012"));
    QCOMPARE(dialog->tableList()->itemText(1), QStringLiteral("0005  FECHA:01/01/2014"));
    QCOMPARE(dialog->tableList()->currentIndex(), 0);
    QCOMPARE(dialog->chosenDate(), Date::FromYmd(2012, 1, 1));
    QCOMPARE(dialog->amountField()->text(), Money(0));
    QCOMPARE(dialog->taxField()->text(), Money(0));
    QCOMPARE(dialog->quitButton()->toolTip(), QStringLiteral("Acepta Seleccion"));
    QCOMPARE(dialog->calculateButton()->toolTip(), QStringLiteral("Presenta calculo detallado"));
    QVERIFY(dialog->quitButton()->hasBitmap());
    QVERIFY(dialog->calculateButton()->hasBitmap());
    // Every combo box, line edit and button needs an accessible name. The parts inside a combo box
    // and Qt's own "qt_" widgets are skipped.
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
      if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)) {
        if (w->parent() != nullptr && qobject_cast<QComboBox*>(w->parentWidget())) continue;
        if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
      }
    }
  }

  void amountRecomputesAndSheetPrints() {
    TwoTables();
    auto dialog = Open();
    QVERIFY(dialog);
    TypeAndLeave(dialog->amountField(), "3000");
    QCOMPARE(program_->values.GetNumber("WNINGGRAV"), 3000.0);
    QCOMPARE(dialog->amountField()->text(), Money(3000));
    QCOMPARE(dialog->taxField()->text(), Money(220));

    // The sheet laid out for a 1200 dpi device.
    const std::optional<PositionedPage> page = Art154Page(*program_, 1200);
    QVERIFY(page);
    QCOMPARE(page->title, std::string("Cálculo de ISR"));
    QCOMPARE(page->font_points, 10.0);
    QCOMPARE(page->lines.size(), size_t{13});
    QCOMPARE(page->lines[0].text, std::string("Calculo del Impuesto"));
    // Each pair is the prefix a line starts with and the text from column 56 on.
    const std::string figures[][2] = {
        {"    Base del Impuesto:", "$      3,000.00"}, {"(-) Limite Inferior:", "       1,000.01"},
        {"(=) Excedente del Limite Inferior:", "$      1,999.99"},
        {"(X) Porcentaje para aplicarse sobre el limite inferior:", "          10.00%"},
        {"(=) Impuesto marginal:", "$        200.00"}, {"(+) Cuota fija:", "          20.00"},
        {"(=) Impuesto:", "$        220.00"}};
    const int at[] = {2, 3, 5, 6, 8, 9, 11};
    for (int i = 0; i < 7; ++i) {
      const std::string& text = page->lines[static_cast<size_t>(at[i])].text;
      QVERIFY2(text.rfind(figures[i][0], 0) == 0, text.c_str());
      QCOMPARE(text.substr(56), figures[i][1]);
    }
    QCOMPARE(page->lines[12].text, std::string(75, '-'));
    // One fifth of an inch plus 15 (top) and 150 (left) units of 1/1200 inch.
    QVERIFY(qAbs(page->lines[0].top_mm - (25.4 / 5 + 15 * 25.4 / 1200)) < 1e-9);
    for (const PositionedLine& line : page->lines) {
      QVERIFY(qAbs(line.left_mm - (25.4 / 5 + 150 * 25.4 / 1200)) < 1e-9);
    }
    const double row = RowHeightMm(10);
    QVERIFY(qAbs(page->lines[12].top_mm - page->lines[0].top_mm - 12 * row) < 1e-9);

    bool shown = false;
    int pages = 0;
    QString title;
    // The dialog itself is passed as the exception, so only a widget opened over it is taken.
    WhenModal([&](QWidget* w) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
      if (preview == nullptr) return;
      shown = true;
      if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) pages = widget->pageCount();
      title = preview->printer()->docName();
      preview->reject();
    }, dialog.get());
    // The click returns after the preview's loop ends, so shown, pages and title are already set.
    QTest::mouseClick(dialog->calculateButton(), Qt::LeftButton);
    QVERIFY(shown);
    QCOMPARE(pages, 1);
    QCOMPARE(title, QStringLiteral("Cálculo de ISR"));
    QVERIFY(QApplication::activeModalWidget() == nullptr || QApplication::activeModalWidget() == dialog.get());
    QVERIFY(dialog->isVisible());
  }

  // Printed to PDF as the screen places it, the sheet's last lines are on
  // the page.
  void sheetPrintsWholeOnItsPage() {
    TwoTables();
    auto dialog = Open();
    QVERIFY(dialog);
    TypeAndLeave(dialog->amountField(), "3000");
    // Laid out at the resolution a high-resolution print uses, so the PDF places lines as a print
    // would.
    const QPrinter printer(QPrinter::HighResolution);
    const std::optional<PositionedPage> page = Art154Page(*program_, printer.resolution());
    QVERIFY(page);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString pdf = out.filePath(QStringLiteral("isr154.pdf"));
    const Status st = ExportPositionedPdf(*page, pdf.toStdString());
    QVERIFY2(st.ok(), st.ToString().c_str());
    const QStringList text = testing::PdfLines(pdf);
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    // PdfLines collapses runs of blanks, so the padded figure reads as "$ 220.00".
    QVERIFY(text.contains(QStringLiteral("(=) Impuesto: $ 220.00")));  // line 12
    QVERIFY(text.contains(QString(75, QLatin1Char('-'))));            // line 13, the last
  }

  void changingTheTableRecomputes() {
    TwoTables();
    auto dialog = Open();
    QVERIFY(dialog);
    TypeAndLeave(dialog->amountField(), "3000");
    QCOMPARE(dialog->taxField()->text(), Money(220));
    // Table 5 taxes 1 % of 3000 - 0.01 = 29.9999, shown as 30.00.
    ChooseAndLeave(dialog->tableList(), 1);
    QCOMPARE(dialog->chosenDate(), Date::FromYmd(2014, 1, 1));
    QCOMPARE(dialog->taxField()->text(), Money(30));  // 1 % of 2,999.99
    ChooseAndLeave(dialog->tableList(), 0);
    QCOMPARE(dialog->taxField()->text(), Money(220));
  }

  void zeroAmountPrintsNothing() {
    TwoTables();
    auto dialog = Open();
    QVERIFY(dialog);
    TypeAndLeave(dialog->amountField(), "3000");
    // With the amount at zero no sheet is built, and "Calcular" opens nothing during the 100 ms
    // wait.
    TypeAndLeave(dialog->amountField(), "0");
    QCOMPARE(dialog->taxField()->text(), Money(0));
    QVERIFY(!Art154Page(*program_, 1200));
    QTest::mouseClick(dialog->calculateButton(), Qt::LeftButton);
    QTest::qWait(100);
    QVERIFY(QApplication::activeModalWidget() == nullptr || QApplication::activeModalWidget() == dialog.get());
  }

  void tariffThatCannotBeReadShowsWhyAndNoSheet() {
    TwoTables();
    // With only the number tag the list still fills, but working out the tax fails and a box says
    // why.
    NumberTagOnly();
    auto dialog = Open();
    QVERIFY(dialog);
    QCOMPARE(dialog->tableList()->count(), 2);  // the list needs the number order only
    QString message;
    // Armed before typing, because the box comes while the field is being left.
    WhenModal([&](QWidget* w) {
      message = BoxText(w);
      Press(w, QMessageBox::Ok);
    }, dialog.get());
    TypeAndLeave(dialog->amountField(), "3000");
    QTRY_VERIFY(!message.isEmpty());
    QVERIFY2(message.contains("no tag named Vigencia"), qPrintable(message));
    QCOMPARE(dialog->taxField()->text(), Money(0));  // not 57.60 of another table

    // "Calcular" tries again, says why again, and previews nothing.
    message.clear();
    bool preview = false;
    WhenModal([&](QWidget* w) {
      if (qobject_cast<QPrintPreviewDialog*>(w) != nullptr) {
        preview = true;
        w->close();
        return;
      }
      message = BoxText(w);
      Press(w, QMessageBox::Ok);
    }, dialog.get());
    QTest::mouseClick(dialog->calculateButton(), Qt::LeftButton);
    QTRY_VERIFY(!message.isEmpty());
    QVERIFY(!preview);
    // The dialog is destroyed before the Vigencia tag is added back, so later slots find the full
    // index; init clears only rows.
    dialog.reset();
    QVERIFY(program_->tables.Get("Tablas")->AddTag("Vigencia", "dToS(Vigencia)").ok());
  }

  // No tariff rows at all, so the list is empty and leaving the amount field gives the message.
  void noTablesShowsTheMessage() {
    auto dialog = Open();
    QVERIFY(dialog);
    QCOMPARE(dialog->tableList()->count(), 0);
    QString message;
    WhenModal([&](QWidget* w) {
      message = BoxText(w);
      Press(w, QMessageBox::Ok);
    }, dialog.get());
    TypeAndLeave(dialog->amountField(), "3000");
    QTRY_COMPARE(message, QStringLiteral("No existe la tabla de isr seleccionada"));
    QCOMPARE(dialog->taxField()->text(), Money(0));
  }

  // The values are checked after the dialog is destroyed at the end of the block.
  void valuesLastWhileTheScreenIsOpen() {
    TwoTables();
    QVERIFY(!program_->values.Has("WNINGGRAV"));
    {
      auto dialog = Open();
      QVERIFY(dialog);
      TypeAndLeave(dialog->amountField(), "3000");
      QCOMPARE(program_->values.GetNumber("WNIMPUESTO"), 220.0);
      QTest::mouseClick(dialog->quitButton(), Qt::LeftButton);
      QVERIFY(!dialog->isVisible());
    }
    QVERIFY(!program_->values.Has("WNINGGRAV"));
    QVERIFY(!program_->values.Has("WNIMPUESTO"));
  }

  // No exception widget is given, since the command's dialog is the first modal widget. Pressing
  // quit ends its loop, so the command call returns.
  void ribbonCommandOpensTheScreen() {
    TwoTables();
    CommandMap commands;
    AddTaxCommands(commands, *program_, nullptr);
    QVERIFY(commands.contains(QStringLiteral("CALCULOISR154")));
    QString caption;
    WhenModal([&](QWidget* w) {
      caption = w->windowTitle();
      if (auto* dialog = qobject_cast<Art154Dialog*>(w)) dialog->quitButton()->click();
    });
    commands[QStringLiteral("CALCULOISR154")]();
    QCOMPARE(caption, QStringLiteral("Calculo ISR art. 154"));
  }
};

}  // namespace vadrel::ui

QTEST_MAIN(vadrel::ui::TstArt154Dialog)
#include "tst_art154_dialog.moc"
