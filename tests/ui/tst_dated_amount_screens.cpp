// The late-payment and referred-appraisal screens driven as a user would:
// typing the amount and the dates recomputes the amounts on leaving each
// field, "Calcular" previews the one-page sheet, the ribbon opens both, and
// their values live only while the screen is open.

#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "core/base/picture.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "ui/interaction/qt_ui.h"
#include "field_driver.h"
#include "modal_driver.h"
#include "ui/tax/late_payment_dialog.h"
#include "ui/tax/tax_commands.h"
#include "ui/tax/referred_appraisal_dialog.h"
#include "pdf_text.h"
#include "app/tax/late_payment.h"
#include "app/tax/referred_appraisal.h"
#include "ui/shell/bitmaps.h"
#include "core/store/catalog.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

using vadrel::testing::Money;
using vadrel::testing::TypeAndLeave;
using vadrel::testing::BoxText;
using vadrel::testing::Press;
using vadrel::testing::WhenModal;

namespace vadrel::ui {
namespace {

// Clicks "Calcular" and reads the preview that opens: its page count and
// print job name; the preview is closed again.
struct PreviewSeen {
  bool shown = false;
  int pages = 0;
  QString title;
};
// The handler is armed before the click so that it is waiting when the modal preview opens. It
// records what it sees, then reject() closes the preview so the click can return with seen filled.
// Modals other than a QPrintPreviewDialog are ignored, and pages stays 0 if the preview has no
// QPrintPreviewWidget child.
PreviewSeen ClickCalculate(UpdateScreen* screen) {
  PreviewSeen seen;
  WhenModal([&](QWidget* w) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
    if (preview == nullptr) return;
    seen.shown = true;
    if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) seen.pages = widget->pageCount();
    seen.title = preview->printer()->docName();
    preview->reject();
  }, screen);
  QTest::mouseClick(screen->calculateButton(), Qt::LeftButton);
  return seen;
}

}  // namespace

// The tests share one program and one temporary data folder. initTestCase must run first, because
// it starts the program, files the index rows and fixes today's date for every screen below.
class TstUpdateScreens : public QObject {
  Q_OBJECT

 private:
  // Holds the program's files and the generated button bitmaps for the life of the test object.
  QTemporaryDir dir_;
  std::unique_ptr<QtUi> ui_;
  std::unique_ptr<app::Program> program_;

  // Returns nullptr when the window never becomes active. Each test's QVERIFY(screen) then stops
  // there instead of typing into a screen that has no focus.
  template <typename Screen>
  std::unique_ptr<Screen> Open() {
    auto screen = std::make_unique<Screen>(*program_);
    screen->show();
    screen->activateWindow();
    if (!QTest::qWaitForWindowActive(screen.get())) return nullptr;
    return screen;
  }
  // Types the three inputs, leaving each one.
  void Enter(UpdateScreen* screen, const QString& amount, const QString& earlier, const QString& later) {
    // Each field is left before the next one is typed, so the screen recomputes after every field,
    // and the last recompute sees all three values.
    TypeAndLeave(screen->amountField(), amount);
    TypeAndLeave(screen->earlierDateField(), earlier);
    TypeAndLeave(screen->laterDateField(), later);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // An empty list from EnsureBitmaps is taken as success; the hasBitmap checks on the screen
    // buttons rely on these files.
    QVERIFY(EnsureBitmaps(dir_.path()).isEmpty());
    ui_ = std::make_unique<QtUi>(nullptr);
    program_ = std::make_unique<app::Program>(*FileSystem::Default(), *ui_);
    QVERIFY(app::StartProgram(*program_, dir_.path().toStdString()));
    // 2011: February 100, April 105, May 106; surcharges 1.2, 1.3, 1.4 %
    // for March, April and May.
    xbase::Table& t = *program_->tables.Get("TIndices");
    // One row per year: Anio holds the year, and each month has its own index field and rate
    // field, named by store::InpcField and store::RateField.
    QVERIFY(t.Append().ok());
    QVERIFY(t.PutNumber("Anio", 2011).ok());
    const std::pair<int, double> inpc[] = {{2, 100}, {4, 105}, {5, 106}};
    for (const auto& [month, value] : inpc) QVERIFY(t.PutNumber(store::InpcField(month), value).ok());
    const std::pair<int, double> rates[] = {{3, 1.2}, {4, 1.3}, {5, 1.4}};
    for (const auto& [month, value] : rates) QVERIFY(t.PutNumber(store::RateField(month), value).ok());
    QVERIFY(t.Commit().ok());
    // 1989: December 9.7877, the older index of every due date before 1990.
    QVERIFY(t.Append().ok());
    QVERIFY(t.PutNumber("Anio", 1989).ok());
    QVERIFY(t.PutNumber(store::InpcField(12), 9.7877).ok());
    QVERIFY(t.Commit().ok());
    // Releases what the setup locked, so no record stays locked while the screens run.
    QVERIFY(t.UnlockAll().ok());
    // The dates start at today: one the tables cover.
    FixToday(Date::FromYmd(2011, 6, 1));
  }
  void cleanupTestCase() {
    // Restores the real date for anything that runs after the tests, then closes every table the
    // program opened.
    UnfixToday();
    QVERIFY(program_->tables.CloseAll().ok());
  }

  void latePaymentRecomputesOnLeaving() {
    auto screen = Open<LatePaymentDialog>();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Pagos Extemporaneos"));
    // Both dates default to the fixed today of 1 June 2011.
    QCOMPARE(screen->earlierDateField()->text(), QStringLiteral("01/06/2011"));
    QCOMPARE(screen->laterDateField()->text(), QStringLiteral("01/06/2011"));
    QCOMPARE(screen->netField()->text(), Money(0));
    QVERIFY(screen->quitButton()->hasBitmap());
    QVERIFY(screen->calculateButton()->hasBitmap());

    Enter(screen.get(), "1000", "17/03/2011", "18/05/2011");
    QCOMPARE(screen->originalField()->text(), Money(1000));
    // Update 50.00 means a factor of 1.05, and the only ratio of the filed indices that gives it
    // is April's 105 over February's 100: 1,000.00 × 1.05 = 1,050.00.
    QCOMPARE(screen->updateField()->text(), Money(50));
    QCOMPARE(screen->updatedField()->text(), Money(1050));
    QCOMPARE(screen->surchargesField()->text(), Money(40.95));  // 3.9 % of 1,050.00
    // Net is the updated amount plus the surcharges: 1,050.00 + 40.95.
    QCOMPARE(screen->netField()->text(), Money(1090.95));
    // paid on the due day of May: only March and April count
    TypeAndLeave(screen->laterDateField(), "17/05/2011");
    // 1.2 + 1.3 = 2.5 % of 1,050.00 gives 26.25; the updated amount is the same after the one-day
    // shift.
    QCOMPARE(screen->surchargesField()->text(), Money(26.25));
    QCOMPARE(screen->netField()->text(), Money(1076.25));

    const PreviewSeen seen = ClickCalculate(screen.get());
    QVERIFY(seen.shown);
    // The sheet fits on one page, and the print job takes the screen's title as its name.
    QCOMPARE(seen.pages, 1);
    QCOMPARE(seen.title, QStringLiteral("Pagos Extemporaneos"));
  }

  void sheetLinesSitAtTheirNumberedRows() {
    auto screen = Open<LatePaymentDialog>();
    QVERIFY(screen);
    Enter(screen.get(), "1000", "17/03/2011", "18/05/2011");
    const PositionedPage page =
        UpdateSheetPage(kLatePaymentSheetTitle, app::LatePaymentSheetLines(*program_), 1200);
    // 25.4 / 5 is 5.08 mm, and 165 dots at 1200 dpi are 3.4925 mm, giving 8.5725 mm. The same
    // margin holds from the left and from the top.
    const double margin = 25.4 / 5 + 165 * 25.4 / 1200;
    const double row = RowHeightMm(10);
    bool total_seen = false;
    for (const PositionedLine& line : page.lines) {
      QVERIFY(qAbs(line.left_mm - margin) < 1e-9);
      // Inverts top = margin + (number − 1) × row; a fractional result means a line is off its
      // numbered row.
      const double number = (line.top_mm - margin) / row + 1;
      QVERIFY(qAbs(number - qRound(number)) < 1e-9);
      // Row 31 carries the total for 1,000.00 from 17 March to 18 May, the same 1,090.95 the
      // screen showed.
      if (qRound(number) == 31) {
        total_seen = true;
        QCOMPARE(QString::fromStdString(line.text),
                 QStringLiteral("       Total a Pagar:                         1,090.95"));
      }
    }
    QVERIFY(total_seen);
    // The page's font size is the 10 points the row height above was computed from.
    QCOMPARE(page.font_points, 10.0);
  }

  // Printed to PDF as the screens place them (in the units of the printer
  // the preview draws on), the sheets' last lines are on the page: one font
  // height (10 points) from each line to the next puts the 73rd line of the
  // late-payment sheet, printed for a due date before 1990, 266 mm down a
  // Letter page of 279 mm.
  void sheetsPrintWholeOnTheirPage_data() {
    QTest::addColumn<bool>("late_payment");
    QTest::addColumn<QList<int>>("last_lines");
    QTest::newRow("late payment due in 1985") << true << QList<int>{68, 70, 73};
    QTest::newRow("referred appraisal") << false << QList<int>{52, 54, 56};
  }
  void sheetsPrintWholeOnTheirPage() {
    QFETCH(bool, late_payment);
    QFETCH(QList<int>, last_lines);
    std::unique_ptr<UpdateScreen> screen;
    if (late_payment)
      screen = Open<LatePaymentDialog>();
    else
      screen = Open<ReferredAppraisalDialog>();
    QVERIFY(screen);
    // The figures as a calculation leaves them; the sheet only reads them.
    store::ValueStore& v = program_->values;
    // The values go straight into the store, bypassing the screen's fields and its recomputation.
    // WNFACT 10.2169 × WNCANTIDAD 5,000.00 gives the WNCANACT of 51,084.50.
    v.SetNumber("WNCANTIDAD", 5000);
    v.SetDate("WDFINI", Date::FromYmd(1985, 7, 10));
    v.SetDate("WDFFIN", Date::FromYmd(2011, 3, 15));
    v.SetNumber("WNFACT", 10.2169);
    v.SetNumber("WNCANACT", 51084.50);
    v.SetNumber("WNINTERES", 0);
    const std::vector<app::SheetLine> lines = late_payment ? app::LatePaymentSheetLines(*program_) : app::ReferredAppraisalSheetLines(*program_);
    // The last line number must match the data row, so a sheet that gains or loses lines fails
    // here, before the PDF is read.
    QCOMPARE(lines.back().number, last_lines.back());

    // The printer is only asked for its resolution, so the page is laid out in the units the
    // preview draws in.
    const QPrinter printer(QPrinter::HighResolution);
    const char* title = late_payment ? kLatePaymentSheetTitle : kReferredAppraisalSheetTitle;
    const PositionedPage page = UpdateSheetPage(title, lines, printer.resolution());
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString pdf = out.filePath(QStringLiteral("hoja.pdf"));
    const Status st = ExportPositionedPdf(page, pdf.toStdString());
    QVERIFY2(st.ok(), st.ToString().c_str());
    const QStringList text = testing::PdfLines(pdf);
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    for (int number : last_lines) {
      auto line = std::find_if(lines.begin(), lines.end(),
                               [number](const app::SheetLine& l) { return l.number == number; });
      QVERIFY(line != lines.end());
      // simplified() collapses runs of spaces, so the padding in a sheet line does not have to
      // match the spacing the PDF text comes back with.
      const QString wanted = QString::fromStdString(line->text).simplified();
      QVERIFY2(text.contains(wanted), qPrintable(QStringLiteral("line %1 missing: %2").arg(number).arg(wanted)));
    }
  }

  void missingYearShowsTheBoxAndZero() {
    auto screen = Open<LatePaymentDialog>();
    QVERIFY(screen);
    TypeAndLeave(screen->amountField(), "1000");
    QStringList messages;
    // The handler registers itself again after the first box so that the second box is answered
    // too. The std::function is captured by reference so the lambda can name itself.
    std::function<void(QWidget*)> answer = [&](QWidget* w) {
      messages << BoxText(w);
      Press(w, QMessageBox::Ok);
      if (messages.size() < 2) WhenModal(answer, screen.get());
    };
    WhenModal(answer, screen.get());
    // 2010 is not on file: the factor and the surcharges each say so
    TypeAndLeave(screen->earlierDateField(), "17/03/2010");
    // QTRY_COMPARE keeps processing events until both boxes have been answered, or it times out.
    QTRY_COMPARE(messages.size(), 2);
    QCOMPARE(messages, QStringList({"NO EXISTE LA TABLA DE INPC", "NO EXISTE LA TABLA DE INPC"}));
    // With no factor for 2010, the updated amount and the surcharges both show zero.
    QCOMPARE(screen->updatedField()->text(), Money(0));
    QCOMPARE(screen->surchargesField()->text(), Money(0));
  }

  void dueBefore1990GoesOnAfterTheBox() {
    // 1985 has no surcharge rates: the box, then the updated amount from
    // December 1989 (100 / 9.7877 cut to 10.2169, times 5,000.00), as the
    // driver's pago-ext prints it.
    auto screen = Open<LatePaymentDialog>();
    QVERIFY(screen);
    TypeAndLeave(screen->amountField(), "5000.00");
    TypeAndLeave(screen->laterDateField(), "15/03/2011");
    QStringList messages;
    // Armed only after the amount and the later date are in, so only boxes raised by leaving the
    // earlier date are counted.
    WhenModal([&](QWidget* w) {
      messages << BoxText(w);
      Press(w, QMessageBox::Ok);
    }, screen.get());
    TypeAndLeave(screen->earlierDateField(), "10/07/1985");
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages, QStringList({"NO EXISTE LA TABLA DE INPC"}));
    QCOMPARE(screen->updatedField()->text(), Money(51084.50));
    // The update is the updated amount minus the original: 51,084.50 − 5,000.00.
    QCOMPARE(screen->updateField()->text(), Money(46084.50));
    QCOMPARE(screen->surchargesField()->text(), Money(0));
    // With no surcharge rates for 1985, net equals the updated amount.
    QCOMPARE(screen->netField()->text(), Money(51084.50));
  }

  void referredAppraisalRecomputesOnLeaving() {
    auto screen = Open<ReferredAppraisalDialog>();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Avaluos referidos"));
    QCOMPARE(screen->calculateButton()->toolTip(), QStringLiteral("Presenta calculo detallado"));
    Enter(screen.get(), "1000000", "15/03/2011", "20/05/2011");
    QCOMPARE(screen->originalField()->text(), Money(1000000));
    // A factor of 1.06 is May's 106 over February's 100, so the update on 1,000,000.00 is
    // 60,000.00.
    QCOMPARE(screen->updateField()->text(), Money(60000));
    QCOMPARE(screen->referredField()->text(), Money(1060000));
    // 80 % of the referred 1,060,000.00.
    QCOMPARE(screen->eightyField()->text(), Money(848000));
    // referred to a date before the appraisal: never below factor 1
    TypeAndLeave(screen->laterDateField(), "15/02/2011");
    QCOMPARE(screen->referredField()->text(), Money(1000000));

    // The forward date is restored so that the preview below is built from the 1.06 factor.
    TypeAndLeave(screen->laterDateField(), "20/05/2011");
    const PreviewSeen seen = ClickCalculate(screen.get());
    QVERIFY(seen.shown);
    QCOMPARE(seen.pages, 1);
    QCOMPARE(seen.title, QStringLiteral("Avaluos referidos"));
  }

  void calculateConfirmsTheFieldBeingTyped() {
    auto screen = Open<ReferredAppraisalDialog>();
    QVERIFY(screen);
    TypeAndLeave(screen->earlierDateField(), "15/03/2011");
    TypeAndLeave(screen->laterDateField(), "20/05/2011");
    // Focus goes into the amount and 500 is typed without leaving the field, so no recompute has
    // run when Calcular is clicked.
    screen->amountField()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(screen->amountField(), "500");
    const PreviewSeen seen = ClickCalculate(screen.get());
    QVERIFY(seen.shown);
    // Calcular took the typed 500 into WNCANTIDAD and recomputed: 500 × 1.06 = 530.00.
    QCOMPARE(program_->values.GetNumber("WNCANTIDAD"), 500.0);
    QCOMPARE(screen->referredField()->text(), Money(530));
  }

  void ribbonOpensBothAndValuesLastWhileOpen() {
    CommandMap commands;
    AddTaxCommands(commands, *program_, nullptr);
    const std::pair<QString, QString> screens[] = {{"PAGOEXT", "Pagos Extemporaneos"},
                                                   {"AVAREF", "Avaluos referidos"}};
    for (const auto& [command, caption] : screens) {
      QVERIFY(commands.contains(command));
      QString seen;
      bool had_values = false;
      // No parent screen is given, since the command opens the screen itself. The handler reads
      // the store while the screen is still open, then quits it through its own button.
      WhenModal([&](QWidget* w) {
        seen = w->windowTitle();
        had_values = program_->values.Has("WNCANTIDAD") && program_->values.Has("WVAR2");
        if (auto* screen = qobject_cast<UpdateScreen*>(w)) screen->quitButton()->click();
      });
      commands[command]();
      QCOMPARE(seen, caption);
      QVERIFY(had_values);
      // Once the screen is gone, its input and its computed factor have both left the store.
      QVERIFY(!program_->values.Has("WNCANTIDAD"));
      QVERIFY(!program_->values.Has("WNFACT"));
    }
  }
};

}  // namespace vadrel::ui

QTEST_MAIN(vadrel::ui::TstUpdateScreens)
#include "tst_dated_amount_screens.moc"
