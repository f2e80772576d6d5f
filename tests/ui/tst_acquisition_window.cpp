// The acquisition window driven end to end as a user would: opened from its
// ribbon command, the amounts typed, three acquirers with equal and then
// individual shares typed in the grid, "Calcular" with its preview and
// results, a seller, the two Declaranot files, the exit question answered
// no, "Grabar" and the calculation reopened by "Abrir calculo almacenado".

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/acquisition/acquisition_case.h"
#include "app/saved/calc_files.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"
#include "field_driver.h"
#include "modal_driver.h"
#include "sale_window_driver.h"
#include "ui/acquisition/acquisition_commands.h"
#include "ui/acquisition/acquisition_window.h"
#include "ui/interaction/qt_ui.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/folder_pages.h"
#include "ui/kit/masked_field.h"
#include "ui/kit/table_grid.h"
#include "ui/shell/bitmaps.h"

namespace vadrel::ui {
namespace {

using vadrel::testing::AnswerBox;
using vadrel::testing::AnswerFileDialog;
using vadrel::testing::BoxSeen;
using vadrel::testing::Cell;
using vadrel::testing::Choose;
using vadrel::testing::Money;
using vadrel::testing::Press;
using vadrel::testing::TypeAndLeave;
using vadrel::testing::TypeInCell;
using vadrel::testing::WhenModal;
using vadrel::testing::WhenShown;

// Answers the exit question with yes and closes the window through "Salir".
void CloseWindow(AcquisitionWindow* window) {
  // The early return leaves a window that has already closed itself alone, so no poll is armed for
  // a box that will never come. The Yes answer is armed before the click because the click does
  // not return until the exit question's own event loop ends, and the poll runs from that loop.
  if (!window->isVisible()) return;
  WhenModal([](QWidget* box) { Press(box, QMessageBox::Yes); }, window);
  QTest::mouseClick(window->quitButton(), Qt::LeftButton);
}

// Runs start, which opens an acquisition window and returns when it has
// closed; act drives the window, which is closed after it when still open.
bool RunWindow(const std::function<void()>& start, const std::function<void(AcquisitionWindow*)>& act) {
  // The callback is armed before start because start returns only once the window has closed, so
  // the window is found and driven from inside start's event loop. seen stays false when no window
  // is found or it never becomes active, and a window still open after act is closed with a Yes.
  bool seen = false;
  WhenShown<AcquisitionWindow>([&](AcquisitionWindow* window) {
    seen = QTest::qWaitForWindowActive(window);
    if (seen) act(window);
    CloseWindow(window);
  });
  start();
  return seen;
}

// Presses "Calcular": boxes are read and accepted, the preview closed.
struct CalculationSeen {
  QStringList boxes;
  bool preview = false;
};
// The watcher polls every 20 ms from the event loops that the calculation's boxes and preview run
// while the click is in progress. Each box's text is kept and OK pressed, and the preview is
// rejected. The watcher lives on the stack, so it stops when the function returns.
CalculationSeen Calculate(AcquisitionWindow* window) {
  CalculationSeen seen;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&seen] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.boxes << box->text();
      box->button(QMessageBox::Ok)->click();
    } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
      seen.preview = true;
      preview->reject();
    }
  });
  watcher.start(20);
  // The click returns only after every modal loop it started has ended, so seen is complete when
  // it is returned.
  QTest::mouseClick(window->calculateButton(), Qt::LeftButton);
  return seen;
}

// Tab captions in the folder's order, compared after the window has closed.
QStringList Titles(AcquisitionWindow* window) {
  QStringList titles;
  for (int i = 0; i < window->folder()->count(); ++i) titles << window->folder()->tabText(i);
  return titles;
}

}  // namespace

// All slots share one program started over the temporary directory, with its acquisition commands
// registered once.
class TstAcquisitionWindow : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<QtUi> ui_;
  // Declared after ui_ so that it is destroyed first, since it is built over *ui_.
  std::unique_ptr<app::Program> program_;
  // Filled in initTestCase and keyed by ribbon command name, each entry opening its window.
  CommandMap commands_;

  // A path under the calculos folder of the temporary directory, e.g. Calculos("ADQ1.MED") gives
  // <dir>/calculos/ADQ1.MED.
  QString Calculos(const QString& name) const { return QDir(dir_.filePath("calculos")).filePath(name); }

  // One row of AuxAdqA: Nombre, AProp, ContraPre, Avaluo and FPagoPro, in that order.
  struct Acquirer {
    QString name;
    double share, consideration, appraisal, tax;
  };
  // Reads AuxAdqA from its top until Eof or a failed move. It then returns to the first row so
  // that the grid over the same table is not left at Eof. qFail is used because QVERIFY cannot
  // return from a function that returns a value.
  std::vector<Acquirer> Acquirers() {
    std::vector<Acquirer> out;
    xbase::Table& t = *program_->tables.Get("AuxAdqA");
    for (Status st = t.GoTop(); st.ok() && !t.Eof(); st = t.Skip(1)) {
      out.push_back({QString::fromStdString(t.GetString("Nombre")), t.GetNumber("AProp"), t.GetNumber("ContraPre"),
                     t.GetNumber("Avaluo"), t.GetNumber("FPagoPro")});
    }
    if (!t.GoTop().ok()) static_cast<void>(QTest::qFail("AuxAdqA did not go back to its first row", __FILE__, __LINE__));
    return out;
  }

 private slots:
  // Bitmaps are written into the directory before the program starts there. Commands are added
  // only after StartProgram has succeeded.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(EnsureBitmaps(dir_.path()).isEmpty());
    ui_ = std::make_unique<QtUi>(nullptr);
    program_ = std::make_unique<app::Program>(*FileSystem::Default(), *ui_);
    QVERIFY(app::StartProgram(*program_, dir_.path().toStdString()));
    AddAcquisitionCommands(commands_, *program_, nullptr);
  }
  void cleanupTestCase() {
    app::UnregisterCalcScreens();
    QVERIFY(program_->tables.CloseAll().ok());
  }

  // Results are gathered into locals inside act and compared after RunWindow returns, because a
  // failing check inside the lambda would only leave the lambda.
  void art153FromTheRibbonToTheReopenedCalculation() {
    for (const char* command : {"DONACION", "PRESCRIPCION", "CONSTMEJ", "ART153", "ART189", "ART190"})
      QVERIFY2(commands_.contains(command), command);

    BoxSeen refused, notice, stored, question;
    QString title;
    QStringList titles;
    CalculationSeen calculation;
    std::vector<Acquirer> equal, typed;
    bool kept_open = false;
    // ART153 opens the window modally, so RunWindow's start returns only after the window has
    // closed.
    QVERIFY(RunWindow([&] { commands_["ART153"](); }, [&](AcquisitionWindow* window) {
      title = window->windowTitle();
      titles = Titles(window);
      QVERIFY(window->considerationField() != nullptr);
      QCOMPARE(window->folder()->currentWidget(), window->generalPage());
      // A new case: one acquirer at 100 %.
      QCOMPARE(Cell(window->acquirersGrid(), 0, 1), QStringLiteral("100.0000%"));

      // "Grabar" before "Calcular" is refused.
      AnswerFileDialog("antes", [&] { AnswerBox(&refused, QMessageBox::Ok); });
      // The name is asked for first and the refusal follows, so the box answer is armed only once
      // the file dialog has been handled.
      QTest::mouseClick(window->saveButton(), Qt::LeftButton);
      QTRY_COMPARE(refused.text, QStringLiteral("No se ha efectuado calculo"));
      QVERIFY(window->isVisible());

      // Tab confirms each amount; the appraisal then shows in the Money picture.
      TypeAndLeave(window->considerationField(), "900000");
      TypeAndLeave(window->appraisalField(), "1200000");
      QCOMPARE(window->appraisalField()->text(), Money(1200000));
      QTest::mouseClick(window->generalNextButton(), Qt::LeftButton);
      QCOMPARE(window->folder()->currentWidget(), window->acquirersPage());

      // Three acquirers, equal shares: 100 / 3 to 4 decimals each.
      TypeAndLeave(window->acquirerCountField(), "3");
      // Checking equal shares with three acquirers sets the logical value and gives each row
      // 33.3333, which is 100 / 3 to four decimals.
      QVERIFY(window->equalSharesBox()->isEnabled());
      Choose(window->equalSharesBox());
      QVERIFY(program_->values.GetLogical("WM_LPORCIGUALES"));
      equal = Acquirers();
      // Unchecked: every share 0; then the shares and names typed.
      Choose(window->equalSharesBox());
      // The shares 50 + 30 + 20 make 100. Row 1 is left without a name, and that keeps it out of
      // the Declaranot file.
      TypeInCell(window->acquirersGrid(), 0, 1, "50");
      TypeInCell(window->acquirersGrid(), 1, 1, "30");
      TypeInCell(window->acquirersGrid(), 2, 1, "20");
      TypeInCell(window->acquirersGrid(), 0, 2, "Ana");
      TypeInCell(window->acquirersGrid(), 2, 2, "Luis");

      // The move to the sellers page may come after the click returns, hence the wait.
      calculation = Calculate(window);
      QTRY_COMPARE(window->folder()->currentWidget(), window->sellersPage());
      // Read after Calcular, so each row now holds its computed consideration, appraisal and tax.
      typed = Acquirers();

      TypeAndLeave(window->sellerCountField(), "1");
      TypeInCell(window->sellersGrid(), 0, 1, "Jose");
      // A file name is asked for, then a box gives the folder of the generated files.
      AnswerFileDialog("nota", [&] { AnswerBox(&notice, QMessageBox::Ok); });
      QTest::mouseClick(window->declaranotButton(), Qt::LeftButton);
      QTRY_VERIFY(!notice.text.isEmpty());

      // No to the exit question keeps everything typed.
      WhenModal([](QWidget* box) { Press(box, QMessageBox::No); }, window);
      // The No answer armed above leaves the window open with WM_NAVALUO still 1200000.
      QTest::mouseClick(window->quitButton(), Qt::LeftButton);
      kept_open = window->isVisible() && program_->values.GetNumber("WM_NAVALUO") == 1200000;

      // "Grabar" asks for a name, reports the stored file and then asks the exit question. Yes
      // closes the window, so RunWindow's close returns at once.
      AnswerFileDialog("adq1", [&] {
        AnswerBox(&stored, QMessageBox::Ok, [&] { AnswerBox(&question, QMessageBox::Yes); });
      });
      QTest::mouseClick(window->saveButton(), Qt::LeftButton);
      QTRY_VERIFY(!window->isVisible());
    }));
    QCOMPARE(title, QStringLiteral("Adquisicion por ARTICULO 153 L.I.S.R."));
    QCOMPARE(titles, (QStringList{"Generales", "Adquirientes", "Vendedores"}));
    QVERIFY(kept_open);
    QCOMPARE(equal.size(), size_t{3});
    for (const Acquirer& a : equal) QCOMPARE(a.share, 33.3333);
    QVERIFY(calculation.preview);
    QVERIFY(calculation.boxes.isEmpty());
    // 50 %: 450,000.00 and 600,000.00, above 495,000: 150,000 x 0.2 = 30,000;
    // 30 %: 270,000 and 360,000: 90,000 -> 18,000; 20 %: 60,000 -> 12,000.
    QCOMPARE(typed.size(), size_t{3});
    // Consideration and appraisal are 900,000 and 1,200,000 times the share, e.g. 30 % gives
    // 270,000 and 360,000.
    const double expected[3][4] = {{50, 450000, 600000, 30000}, {30, 270000, 360000, 18000}, {20, 180000, 240000, 12000}};
    for (size_t i = 0; i < 3; ++i) {
      QCOMPARE(typed[i].share, expected[i][0]);
      QCOMPARE(typed[i].consideration, expected[i][1]);
      QCOMPARE(typed[i].appraisal, expected[i][2]);
      QCOMPARE(typed[i].tax, expected[i][3]);
    }
    QCOMPARE(notice.text, "Los archivo se generaron en: " + dir_.filePath("declaranot/nota"));
    // Each line holds the name, the share to four decimals, consideration, appraisal, their
    // difference (600,000 - 450,000 = 150,000 for Ana) and tax, ended with CRLF.
    QFile acquirers(dir_.filePath("declaranot/NOTA_AdquirientesA.TXT"));
    QVERIFY(acquirers.open(QIODevice::ReadOnly));
    // The acquirer without a name is left out.
    QCOMPARE(acquirers.readAll(), QByteArray("1|||Ana|| 50.0000|450000|600000|150000|30000|\r\n"
                                             "1|||Luis|| 20.0000|180000|240000|60000|12000|\r\n"));
    QFile sellers(dir_.filePath("declaranot/NOTA_EnajenantesA.TXT"));
    QVERIFY(sellers.open(QIODevice::ReadOnly));
    QCOMPARE(sellers.readAll(), QByteArray("1|||Jose||\r\n"));
    // The name typed as "adq1" is stored upper-cased with the MED extension, beside two dbf
    // tables.
    QCOMPARE(stored.text, "El archivo fue almacenado en " + Calculos("ADQ1.MED"));
    QCOMPARE(question.text, QStringLiteral("¿Desea Salir del Calculo?"));
    QCOMPARE(question.title, QStringLiteral("Salir"));
    for (const char* name : {"ADQ1.MED", "ADQ1AE.dbf", "ADQ1AA.dbf"}) QVERIFY2(QFile::exists(Calculos(name)), name);

    // Other parties in the tables before opening: the file brings its own.
    QVERIFY(app::ResetAcquirers(*program_, 1, false).ok());
    QString reopened_title, consideration, appraisal, count, name;
    // The file dialog answer is armed before OpenAcquisitionCalculation, whose call blocks in that
    // dialog and then in the reopened window.
    QVERIFY(RunWindow(
        [&] {
          AnswerFileDialog("ADQ1.MED");
          app::OpenAcquisitionCalculation(*program_);
        },
        [&](AcquisitionWindow* window) {
          reopened_title = window->windowTitle();
          consideration = window->considerationField()->text();
          appraisal = window->appraisalField()->text();
          // Trimmed because the count field's text may carry padding.
          count = window->acquirerCountField()->text().trimmed();
          name = Cell(window->acquirersGrid(), 2, 2);
        }));
    QCOMPARE(reopened_title, QStringLiteral("Adquisicion por ARTICULO 153 L.I.S.R."));
    QCOMPARE(consideration, Money(900000));
    QCOMPARE(appraisal, Money(1200000));
    QCOMPARE(count, QStringLiteral("3"));
    QCOMPARE(name, QStringLiteral("Luis"));
    // The window's values are gone with it.
    QVERIFY(!program_->values.Has("WM_NAVALUO"));

    // The donation asks for the appraisal only.
    bool appraisal_only = false;
    // In the donation window the consideration field is absent and only the appraisal is asked
    // for.
    QVERIFY(RunWindow([&] { commands_["DONACION"](); }, [&](AcquisitionWindow* window) {
      appraisal_only = window->considerationField() == nullptr && window->appraisalField() != nullptr &&
                       window->windowTitle() == QStringLiteral("Adquisicion por donacion");
    }));
    QVERIFY(appraisal_only);
  }
};

}  // namespace vadrel::ui

// QTEST_MAIN creates the QApplication and runs the private slots in the order they are declared.
QTEST_MAIN(vadrel::ui::TstAcquisitionWindow)
#include "tst_acquisition_window.moc"
