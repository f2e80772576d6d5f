// The land-only sale window driven as a user would: menu, pages, the exit
// question, sellers typed in the grid, the calculation with its preview and
// results, the non-taxed percentage applied once, saving and reopening.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/base/date.h"
#include "core/base/picture.h"
#include "ui/sale/address_page.h"
#include "ui/sale/buyers_page.h"
#include "ui/sale/calc_window.h"
#include "app/sale/deductions.h"
#include "ui/sale/deductions_page.h"
#include "ui/sale/improvements_dialog.h"
#include "ui/sale/land_general_page.h"
#include "ui/sale/land_sale_window.h"
#include "ui/sale/sale_commands.h"
#include "ui/sale/sale_menu.h"
#include "app/sale/sale_sheet.h"
#include "ui/sale/sellers_page.h"
#include "ui/sale/state_page.h"
#include "ui/fees/ags_fees_dialog.h"
#include "ui/fees/edomex_duties_dialog.h"
#include "ui/fees/state_chooser_dialog.h"
#include "field_driver.h"
#include "fit_check.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/folder_pages.h"
#include "ui/kit/masked_field.h"
#include "ui/interaction/qt_ui.h"
#include "ui/kit/table_grid.h"
#include "modal_driver.h"
#include "recording_runner.h"
#include "sale_window_driver.h"
#include "app/saved/calc_files.h"
#include "sale_fixture.h"
#include "ui/shell/bitmaps.h"
#include "core/store/catalog.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::ui {
namespace {

using app::DeductionFamily;
using app::ExpenseEntry;
using app::ExpenseKind;
using vadrel::testing::Activate;
using vadrel::testing::AnswerBox;
using vadrel::testing::AnswerFileDialog;
using vadrel::testing::BoxSeen;
using vadrel::testing::Calculate;
using vadrel::testing::CalculationSeen;
using vadrel::testing::Cell;
using vadrel::testing::Choose;
using vadrel::testing::CloseWindow;
using vadrel::testing::Money;
using vadrel::testing::PageOf;
using vadrel::testing::RunWindow;
using vadrel::testing::Show;
using vadrel::testing::TypeAndLeave;
using vadrel::testing::TypeInCell;
using vadrel::testing::WhenShown;

}  // namespace

// Clicks the tab of the page titled title, as a user moves between pages.
void ClickTab(CalcWindow* window, const QString& title) {
  QTabBar* tabs = window->folder()->tabBar();
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->tabText(i) != title) continue;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    QApplication::processEvents();
    return;
  }
  QFAIL(qPrintable("no tab " + title));
}

// Clicks into a grid's cell (its editor is not opened).
void ClickCell(TableGrid* grid, int row, int column) {
  const QPoint center = grid->visualRect(grid->model()->index(row, column)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, center);
  QApplication::processEvents();
}

class TstLandSaleWindow : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<QtUi> ui_;
  std::unique_ptr<app::Program> program_;
  CommandMap commands_;

  bool RunCase(const char* code, const std::function<void(CalcWindow*)>& act) {
    return RunWindow(
        [&] {
          if (QString(code) == app::kSoloTerrenoCon)
            OpenLandSaleWithDeductions(*program_, "");
          else
            OpenLandSale(*program_, "");
        },
        act);
  }

  // The purchase and sale of the "Generales" page.
  static void TypeGenerales(CalcWindow* window, const QString& cost, const QString& price) {
    auto* page = PageOf<LandGeneralPage>(window, "Generales");
    Show(window, page);
    TypeAndLeave(page->purchaseDateField(), "15/03/2005");
    TypeAndLeave(page->purchaseCostField(), cost);
    TypeAndLeave(page->saleDateField(), "15/03/2010");
    TypeAndLeave(page->salePriceField(), price);
  }
  // Two sellers of 60 and 40 percent, named in the grid.
  static void TypeTwoSellers(CalcWindow* window) {
    SellersPage* page = window->sellersPage();
    Show(window, page);
    TypeAndLeave(page->countField(), "2");
    TypeInCell(page->grid(), 0, 1, "60");
    TypeInCell(page->grid(), 1, 1, "40");
    TypeInCell(page->grid(), 0, 2, "Ana");
    TypeInCell(page->grid(), 1, 2, "Luis");
  }

  struct SellerResult {
    QString name;
    double share, deductions, gain, tax, state;
  };
  // The names of the buyers in AuxAdq.
  QStringList Buyers() {
    QStringList out;
    xbase::Table& t = *program_->tables.Get("AuxAdq");
    for (Status st = t.GoTop(); st.ok() && !t.Eof(); st = t.Skip(1))
      out << QString::fromStdString(t.GetString("Nombre"));
    if (!t.GoTop().ok()) out.clear();  // no names of a table that cannot be read
    return out;
  }
  std::vector<SellerResult> Sellers() {
    std::vector<SellerResult> out;
    xbase::Table& t = *program_->tables.Get("AuxVen");
    for (Status st = t.GoTop(); st.ok() && !t.Eof(); st = t.Skip(1))
      out.push_back({QString::fromStdString(t.GetString("Nombre")).trimmed(), t.GetNumber("AProp"),
                     t.GetNumber("DedAct"), t.GetNumber("Ganancia"), t.GetNumber("FPagoPro"),
                     t.GetNumber("EntFed")});
    if (!t.GoTop().ok()) out.clear();  // no figures of a table that cannot be read
    return out;
  }


 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(EnsureBitmaps(dir_.path()).isEmpty());
    ui_ = std::make_unique<QtUi>(nullptr);
    program_ = std::make_unique<app::Program>(*FileSystem::Default(), *ui_);
    QVERIFY(app::StartProgram(*program_, dir_.path().toStdString()));
    // Round tables: every INPC factor 1, adjustment 1.0 up to 20 years, and
    // a tariff where 3,000.00 a year pays 220.00.
    QVERIFY(vadrel::testing::PutSaleTables(*program_).ok());
    AddSaleCommands(commands_, *program_, nullptr);
    FixToday(Date::FromYmd(2010, 6, 1));
  }
  void cleanupTestCase() {
    UnfixToday();
    app::UnregisterCalcScreens();
    QVERIFY(program_->tables.CloseAll().ok());
  }

  void menuOpensTheCaseAndClosesWithIt() {
    QVERIFY(commands_.contains("SOLOTERRENO"));
    QString title, code_in_menu;
    QStringList captions, tooltips, pages;
    bool window_seen = false;
    WhenShown<SaleMenu>([&](SaleMenu* menu) {
      title = menu->windowTitle();
      code_in_menu = QString::fromStdString(program_->values.GetText("WM_CTIPOCALCULO"));
      for (BitmapButton* b : {menu->withoutButton(), menu->withButton()}) {
        captions << b->text();
        tooltips << b->toolTip();
      }
      WhenShown<CalcWindow>(
          [&](CalcWindow* window) {
            window_seen = true;
            for (int i = 0; i < window->folder()->count(); ++i) pages << window->folder()->tabText(i);
            title += " / " + window->windowTitle();
            CloseWindow(window);
          },
          menu);
      QTest::mouseClick(menu->withButton(), Qt::LeftButton);
    });
    commands_["SOLOTERRENO"]();  // returns once the menu has closed
    QCOMPARE(title, QStringLiteral("Enajenacion Solo Terreno / Solo terreno con deduccion"));
    QCOMPARE(code_in_menu, QStringLiteral("a"));
    QCOMPARE(captions, QStringList({"SOLO TERRENO SIN DEDUCCIONES", "SOLO TERRENO CON DEDUCCIONES"}));
    QCOMPARE(tooltips, QStringList({"Venta de solo terreno sin deducciones", "Venta de solo terreno con deducciones"}));
    QVERIFY(window_seen);
    QCOMPARE(pages, QStringList({"Generales", "Deducciones", "Vendedores", "Adquirientes", "Estado", "Domicilio"}));
    QVERIFY(!program_->values.Has("WM_CTIPOCALCULO"));
    QVERIFY(!program_->values.Has("WM_NACOSTOCOMPRATERR"));
  }

  void pagesMoveWithTheirButtons() {
    QVERIFY(RunCase(app::kSoloTerrenoSin, [](CalcWindow* window) {
      QCOMPARE(window->windowTitle(), QStringLiteral("Solo terreno sin deduccion"));
      FolderPages* folder = window->folder();
      QStringList pages;
      for (int i = 0; i < folder->count(); ++i) pages << folder->tabText(i);
      QCOMPARE(pages, QStringList({"Generales", "Vendedores", "Adquirientes", "Estado", "Domicilio"}));
      QCOMPARE(folder->currentIndex(), 0);
      auto* general = PageOf<LandGeneralPage>(window, "Generales");
      QVERIFY(general->nextButton()->hasBitmap());
      QTest::mouseClick(general->nextButton(), Qt::LeftButton);
      QCOMPARE(folder->currentWidget(), window->sellersPage());
      QCOMPARE(window->sellersPage()->calculateButton()->toolTip(), QStringLiteral("Efectua el calculo"));
      QTest::mouseClick(window->sellersPage()->previousButton(), Qt::LeftButton);
      QCOMPARE(folder->currentIndex(), 0);
      Show(window, window->buyersPage());
      QTest::mouseClick(window->buyersPage()->nextButton(), Qt::LeftButton);
      QCOMPARE(folder->currentWidget(), window->statePage());
      QTest::mouseClick(window->statePage()->nextButton(), Qt::LeftButton);
      QCOMPARE(folder->currentWidget(), window->addressPage());
      QTest::mouseClick(window->addressPage()->previousButton(), Qt::LeftButton);
      QCOMPARE(folder->currentWidget(), window->statePage());
      AddressPage* address = window->addressPage();
      for (BitmapButton* form : {address->nextButton(), address->editFormatButton()}) QVERIFY(form->isEnabled());
      QCOMPARE(address->editFormatButton()->toolTip(), QStringLiteral("Modifica el formato de la forma 15C"));
      QVERIFY(address->feesButton()->isEnabled());
      QVERIFY(address->dutiesButton()->isEnabled());
      QCOMPARE(address->feesButton()->toolTip(), QStringLiteral("Calculo de aranceles notariales"));
      QCOMPARE(address->dutiesButton()->toolTip(), QStringLiteral("Calculo de derechos de registro"));
      QCOMPARE(window->saveButton()->toolTip(), QStringLiteral("Graba el calculo"));
      QVERIFY(window->saveButton()->hasBitmap());
      QVERIFY(window->quitButton()->hasBitmap());
    }));
  }

  void everyCloseAsksFirst() {
    QVERIFY(RunCase(app::kSoloTerrenoSin, [](CalcWindow* window) {
      BoxSeen seen;
      AnswerBox(&seen, QMessageBox::No);
      QTest::mouseClick(window->quitButton(), Qt::LeftButton);
      QCOMPARE(seen.text, QStringLiteral("¿Desea Salir del Calculo?"));
      QCOMPARE(seen.title, QStringLiteral("Salir"));
      QVERIFY(window->isVisible());
      seen = {};
      AnswerBox(&seen, QMessageBox::No);
      window->close();  // the close box
      QCOMPARE(seen.text, QStringLiteral("¿Desea Salir del Calculo?"));
      QVERIFY(window->isVisible());
      seen = {};
      AnswerBox(&seen, QMessageBox::Yes);
      QTest::keyClick(window, Qt::Key_Escape);
      QCOMPARE(seen.text, QStringLiteral("¿Desea Salir del Calculo?"));
      QVERIFY(!window->isVisible());
    }));
  }

  void addressPageOpensFeesAndDuties() {
    QVERIFY(RunCase(app::kSoloTerrenoSin, [this](CalcWindow* window) {
      AddressPage* address = window->addressPage();
      Show(window, address);
      QStringList seen;
      QWidget* fee_parent = nullptr;
      WhenShown<StateChooserDialog>([&](StateChooserDialog* chooser) {
        seen << chooser->stateList()->currentText();
        WhenShown<AgsFeesDialog>([&](AgsFeesDialog* screen) {
          seen << screen->windowTitle();
          fee_parent = screen->parentWidget();
          WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
          QTest::mouseClick(screen->quitButton(), Qt::LeftButton);
        });
        QTest::mouseClick(chooser->acceptButton(), Qt::LeftButton);
      });
      QTest::mouseClick(address->feesButton(), Qt::LeftButton);
      QCOMPARE(seen, QStringList({"Aguascalientes", "Calculo de Aranceles Aguascalientes"}));
      QCOMPARE(fee_parent, window);

      seen.clear();
      WhenShown<StateChooserDialog>([&](StateChooserDialog* chooser) {
        seen << chooser->stateList()->currentText();
        WhenShown<EdomexDutiesDialog>([&](EdomexDutiesDialog* screen) {
          seen << screen->windowTitle();
          WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
          QTest::mouseClick(screen->quitButton(), Qt::LeftButton);
        });
        QTest::mouseClick(chooser->acceptButton(), Qt::LeftButton);
      });
      QTest::mouseClick(address->dutiesButton(), Qt::LeftButton);
      QCOMPARE(seen, QStringList({"Edo. Mex.", "Calculo de derechos de registro Edo. Mex."}));
      // The sale's own values are still there, the screens' are gone, and
      // the window is still open.
      QVERIFY(window->isVisible());
      QVERIFY(program_->values.Has("WM_CTIPOCALCULO"));
      QVERIFY(!program_->values.Has("WNTOTAL"));
    }));
  }

  void saleDateBecomesThePaymentDate() {
    QVERIFY(RunCase(app::kSoloTerrenoSin, [this](CalcWindow* window) {
      auto* page = PageOf<LandGeneralPage>(window, "Generales");
      QCOMPARE(page->paymentDateField()->text(), QStringLiteral("01/06/2010"));
      TypeAndLeave(page->saleDateField(), "20/05/2010");
      QCOMPARE(page->paymentDateField()->text(), QStringLiteral("20/05/2010"));
      QCOMPARE(page->calculationKindGroup()->value(), 1);
      Choose(page->calculationKindGroup()->options().at(2));
      QCOMPARE(program_->values.GetNumber("WM_NTIPOCA"), 3.0);
      TypeAndLeave(page->deedNumberField(), "ESC-123456789");  // 12 characters kept
      QCOMPARE(program_->values.GetText("WM_CNOFACT"), std::string("ESC-12345678"));
    }));
  }

  void sellerCountAndEqualShares() {
    QVERIFY(RunCase(app::kSoloTerrenoSin, [](CalcWindow* window) {
      SellersPage* page = window->sellersPage();
      Show(window, page);
      QCOMPARE(page->grid()->model()->rowCount(), 1);
      QCOMPARE(Cell(page->grid(), 0, 1), QStringLiteral("100.0000%"));
      TypeAndLeave(page->countField(), "3");
      QCOMPARE(page->grid()->model()->rowCount(), 3);
      QCOMPARE(Cell(page->grid(), 0, 1), QStringLiteral("0.0000%"));
      QVERIFY(page->equalSharesBox()->isEnabled());
      Choose(page->equalSharesBox());
      for (int row = 0; row < 3; ++row) QCOMPARE(Cell(page->grid(), row, 1), QStringLiteral("33.3333%"));
      QCOMPARE(Cell(page->grid(), 2, 0), QStringLiteral("3"));
      Choose(page->equalSharesBox());
      QCOMPARE(Cell(page->grid(), 1, 1), QStringLiteral("0.0000%"));
      TypeAndLeave(page->countField(), "0");
      QCOMPARE(page->grid()->model()->rowCount(), 0);
      QVERIFY(!page->equalSharesBox()->isEnabled());
      TypeAndLeave(page->countField(), "2");
      QVERIFY(page->equalSharesBox()->isEnabled());

      TypeAndLeave(page->vatBaseField(), "1000");
      TypeAndLeave(page->vatRateField(), "16");
      QCOMPARE(page->vatTotalField()->number(), 160.0);
      TypeAndLeave(page->vatBaseField(), "2500");
      QCOMPARE(page->vatTotalField()->number(), 400.0);
    }));
  }

  void gridStoresOnlyWithEnter() {
    QVERIFY(RunCase(app::kSoloTerrenoSin, [](CalcWindow* window) {
      SellersPage* page = window->sellersPage();
      Show(window, page);
      TypeAndLeave(page->countField(), "2");
      TypeInCell(page->grid(), 0, 1, "60");
      QCOMPARE(page->grid()->currentIndex(), page->grid()->model()->index(1, 1));  // one row down
      TypeInCell(page->grid(), 0, 2, "Ana");
      QCOMPARE(page->grid()->currentIndex(), page->grid()->model()->index(0, 3));  // one column right
      // Tab drops what was typed
      page->grid()->setCurrentIndex(page->grid()->model()->index(1, 2));
      for (QChar c : QStringLiteral("Luis")) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(Cell(page->grid(), 1, 2), QString());
      QCOMPARE(Cell(page->grid(), 0, 2), QStringLiteral("Ana"));
      QCOMPARE(Cell(page->grid(), 0, 1), QStringLiteral("60.0000%"));
    }));
  }

  void calculationWithTwoSellersAndADeduction() {
    std::vector<SellerResult> sellers;
    QVERIFY(RunCase(app::kSoloTerrenoCon, [&](CalcWindow* window) {
      TypeGenerales(window, "100000", "125000");
      auto* deductions = PageOf<DeductionsPage>(window, "Deducciones");
      Show(window, deductions);
      const ExpenseEntry first_notarial{ExpenseKind::kGNA, 0};
      TypeAndLeave(deductions->dateField(first_notarial), "15/03/2005");
      TypeAndLeave(deductions->amountField(first_notarial), "5000");
      TypeTwoSellers(window);

      const CalculationSeen preview = Calculate(window);
      QVERIFY(preview.preview);
      QVERIFY(preview.pages >= 1);
      QCOMPARE(window->folder()->currentWidget(), window->buyersPage());
      sellers = Sellers();
      QCOMPARE(Cell(window->sellersPage()->grid(), 1, 2), QStringLiteral("Luis"));
    }));
    // price 125,000.00 less 105,000.00 over 5 years: 2,400.00 and 1,600.00 a year
    QCOMPARE(sellers.size(), size_t(2));
    QCOMPARE(sellers[0].name, QStringLiteral("Ana"));
    QCOMPARE(sellers[0].share, 60.0);
    QCOMPARE(sellers[0].deductions, 63000.0);
    QCOMPARE(sellers[0].gain, 12000.0);
    QCOMPARE(sellers[0].tax, 800.0);  // (20.00 + 140.00) x 5
    QCOMPARE(sellers[0].state, 600.0);
    QCOMPARE(sellers[1].name, QStringLiteral("Luis"));
    QCOMPARE(sellers[1].deductions, 42000.0);
    QCOMPARE(sellers[1].gain, 8000.0);
    QCOMPARE(sellers[1].tax, 400.0);  // (20.00 + 60.00) x 5
  }

  void nonTaxedPercentageIsAppliedOnce() {
    QVERIFY(RunCase(app::kSoloTerrenoSin, [](CalcWindow* window) {
      TypeGenerales(window, "50000", "100000");
      SellersPage* sellers = window->sellersPage();
      Show(window, sellers);
      QVERIFY(sellers->exemptPercentField()->isEnabled());
      TypeAndLeave(sellers->exemptPercentField(), "25");
      QVERIFY(Calculate(window).preview);
      QVERIFY(!sellers->exemptPercentField()->isEnabled());
      auto* general = PageOf<LandGeneralPage>(window, "Generales");
      QCOMPARE(general->salePriceField()->text(), Money(75000));
      QCOMPARE(general->purchaseCostField()->text(), Money(37500));
      Show(window, sellers);
      QVERIFY(Calculate(window).preview);
      QCOMPARE(general->salePriceField()->text(), Money(75000));
    }));
  }

  void savingNeedsACalculation() {
    QVERIFY(RunCase(app::kSoloTerrenoSin, [&](CalcWindow* window) {
      BoxSeen seen;
      AnswerFileDialog("antes", [&] { AnswerBox(&seen, QMessageBox::Ok); });
      QTest::mouseClick(window->saveButton(), Qt::LeftButton);
      QTRY_COMPARE(seen.text, QStringLiteral("No se ha efectuado calculo"));
      QVERIFY(window->isVisible());
    }));
    QVERIFY(!QFile::exists(dir_.filePath("calculos/ANTES.MEC")));
  }

  void savedCaseOpensWithTheSameValues() {
    const QString calculos = dir_.filePath("calculos");
    BoxSeen stored, question;
    std::vector<std::string> sheet_lines;
    QVERIFY(RunCase(app::kSoloTerrenoCon, [&](CalcWindow* window) {
      TypeGenerales(window, "100000", "125000");
      auto* general = PageOf<LandGeneralPage>(window, "Generales");
      TypeAndLeave(general->deedNumberField(), "E-77");
      auto* deductions = PageOf<DeductionsPage>(window, "Deducciones");
      Show(window, deductions);
      TypeAndLeave(deductions->amountField({ExpenseKind::kAV, 1}), "3000");
      TypeAndLeave(deductions->dateField({ExpenseKind::kAV, 1}), "01/01/2009");
      TypeAndLeave(deductions->improvementDateField(), "15/03/2006");
      TypeAndLeave(deductions->improvementAmountField(), "10000");
      Choose(deductions->improvementDepreciateBox());
      WhenShown<ImprovementsDialog>(
          [](ImprovementsDialog* rows) {
            TypeAndLeave(rows->dateField(2), "15/03/2007");
            TypeAndLeave(rows->amountField(2), "20000");
            TypeAndLeave(rows->dateField(3), "15/03/2008");
            TypeAndLeave(rows->amountField(3), "30000");
            Choose(rows->depreciateBox(3));
            QTest::mouseClick(rows->acceptButton(), Qt::LeftButton);
          },
          window);
      QTest::mouseClick(deductions->moreImprovementsButton(), Qt::LeftButton);
      TypeTwoSellers(window);
      StatePage* state = window->statePage();
      Show(window, state);
      state->entityList()->setFocus();
      QTest::keyClick(state->entityList(), Qt::Key_Down);
      QVERIFY(!state->previousAmountField()->isEnabled());
      Choose(state->declarationTypeGroup()->options().at(1));
      QVERIFY(state->previousAmountField()->isEnabled());
      QCOMPARE(state->declarationDateField()->text(), QString());  // emptied by the choice
      TypeAndLeave(state->previousAmountField(), "1500");
      AddressPage* address = window->addressPage();
      Show(window, address);
      TypeAndLeave(address->field(0), "Av. Juarez");
      TypeAndLeave(address->field(7), "2010A");  // digits only: refused
      QCOMPARE(program_->values.GetText("WM_CCP"), std::string(5, ' '));
      TypeAndLeave(address->field(7), "20100");

      QVERIFY(Calculate(window).preview);
      Sheet sheet;
      QVERIFY(app::LandSheet(*program_, true, &sheet).ok());
      sheet_lines = sheet.lines;
      AnswerFileDialog("calc1", [&] {
        AnswerBox(&stored, QMessageBox::Ok, [&] { AnswerBox(&question, QMessageBox::Yes); });
      });
      QTest::mouseClick(window->saveButton(), Qt::LeftButton);
      QTRY_VERIFY(!window->isVisible());
    }));
    QCOMPARE(stored.text, "El archivo fue almacenado en " + QDir(calculos).filePath("CALC1.MEC"));
    QCOMPARE(question.text, QStringLiteral("¿Desea Salir del Calculo?"));
    for (const char* name : {"CALC1.MEC", "CALC1E.dbf", "CALC1A.dbf"})
      QVERIFY2(QFile::exists(QDir(calculos).filePath(name)), name);

    // Other parties in the tables before opening: the file brings its own.
    QVERIFY(app::ResetSellers(*program_, 1, false).ok());
    bool opened = RunWindow(
        [&] {
          AnswerFileDialog("CALC1.MEC");
          app::OpenSaleCalculation(*program_);
        },
        [&](CalcWindow* window) {
          QCOMPARE(window->windowTitle(), QStringLiteral("Solo terreno con deduccion"));
          auto* general = PageOf<LandGeneralPage>(window, "Generales");
          QCOMPARE(general->purchaseDateField()->text(), QStringLiteral("15/03/2005"));
          QCOMPARE(general->purchaseCostField()->text(), Money(100000));
          QCOMPARE(general->saleDateField()->text(), QStringLiteral("15/03/2010"));
          QCOMPARE(general->salePriceField()->text(), Money(125000));
          QCOMPARE(general->deedNumberField()->text().trimmed(), QStringLiteral("E-77"));
          auto* deductions = PageOf<DeductionsPage>(window, "Deducciones");
          Show(window, deductions);
          QCOMPARE(deductions->amountField({ExpenseKind::kAV, 1})->text(), Money(3000));
          QCOMPARE(deductions->dateField({ExpenseKind::kAV, 1})->text(), QStringLiteral("01/01/2009"));
          QCOMPARE(deductions->improvementDateField()->text(), QStringLiteral("15/03/2006"));
          QCOMPARE(deductions->improvementAmountField()->text(), Money(10000));
          QVERIFY(deductions->improvementDepreciateBox()->isChecked());
          QStringList rows;
          WhenShown<ImprovementsDialog>(
              [&rows](ImprovementsDialog* dialog) {
                for (int row = 2; row <= 4; ++row)
                  rows << dialog->dateField(row)->text() + " " + dialog->amountField(row)->text() +
                              (dialog->depreciateBox(row)->isChecked() ? " D" : "");
                dialog->reject();
              },
              window);
          QTest::mouseClick(deductions->moreImprovementsButton(), Qt::LeftButton);
          QCOMPARE(rows, QStringList({"15/03/2007 " + Money(20000), "15/03/2008 " + Money(30000) + " D",
                                        "01/06/2010 " + Money(0)}));

          SellersPage* sellers = window->sellersPage();
          Show(window, sellers);
          QCOMPARE(sellers->countField()->text().trimmed(), QStringLiteral("2"));
          QCOMPARE(Cell(sellers->grid(), 0, 1), QStringLiteral("60.0000%"));
          QCOMPARE(Cell(sellers->grid(), 1, 1), QStringLiteral("40.0000%"));
          QCOMPARE(Cell(sellers->grid(), 1, 2), QStringLiteral("Luis"));
          StatePage* state = window->statePage();
          Show(window, state);
          QCOMPARE(state->entityList()->currentText(), QStringLiteral("Guanajuato"));
          QCOMPARE(state->declarationTypeGroup()->value(), 2);
          QCOMPARE(state->previousAmountField()->text(), QString::fromStdString(FormatPicture(1500, "$999,999,999.99")));
          AddressPage* address = window->addressPage();
          Show(window, address);
          QCOMPARE(address->field(0)->text().trimmed(), QStringLiteral("Av. Juarez"));
          QCOMPARE(address->field(7)->text().trimmed(), QStringLiteral("20100"));
          // opened, not calculated: saving is refused until "Calcular"
          QVERIFY(!program_->values.GetLogical("WLYACALCULADO"));
          // calculated again, the same sheet
          QVERIFY(Calculate(window).preview);
          Sheet again;
          QVERIFY(app::LandSheet(*program_, true, &again).ok());
          QCOMPARE(again.lines, sheet_lines);
        });
    QVERIFY(opened);
  }

  // The count typed again, the same number, rebuilds the list: names and
  // shares typed before are gone. Enter in the count without typing, or
  // the focus passing through it, keeps them.
  void typingTheSameCountAgainRebuildsTheLists() {
    QVERIFY(RunCase(app::kSoloTerrenoSin, [](CalcWindow* window) {
      TypeTwoSellers(window);
      SellersPage* page = window->sellersPage();
      Activate(page->countField());
      page->countField()->setFocus(Qt::TabFocusReason);
      QTest::keyClick(page->countField(), Qt::Key_Return);
      ClickCell(page->grid(), 1, 2);
      QCOMPARE(Cell(page->grid(), 1, 2), QStringLiteral("Luis"));
      QCOMPARE(Cell(page->grid(), 0, 1), QStringLiteral("60.0000%"));
      TypeAndLeave(page->countField(), "2");
      QCOMPARE(page->grid()->model()->rowCount(), 2);
      QCOMPARE(Cell(page->grid(), 0, 2), QString());
      QCOMPARE(Cell(page->grid(), 1, 2), QString());
      QCOMPARE(Cell(page->grid(), 0, 1), QStringLiteral("0.0000%"));

      BuyersPage* buyers = window->buyersPage();
      Show(window, buyers);
      TypeAndLeave(buyers->countField(), "2");
      TypeInCell(buyers->grid(), 0, 1, "Comprador");
      Activate(buyers->countField());
      buyers->countField()->setFocus(Qt::TabFocusReason);
      ClickCell(buyers->grid(), 1, 1);
      QCOMPARE(Cell(buyers->grid(), 0, 1), QStringLiteral("Comprador"));
      TypeAndLeave(buyers->countField(), "2");
      QCOMPARE(buyers->grid()->model()->rowCount(), 2);
      QCOMPARE(Cell(buyers->grid(), 0, 1), QString());
    }));
  }

  // A new case goes to the sellers with "Siguiente"; the click into the
  // grid that follows keeps the one seller at 100 %, who as a foreigner
  // pays 25 % of the price.
  void newCaseKeepsItsWholeShare() {
    std::vector<SellerResult> sellers;
    QVERIFY(RunCase(app::kSoloTerrenoSin, [&](CalcWindow* window) {
      TypeGenerales(window, "100000", "1000000");
      auto* general = PageOf<LandGeneralPage>(window, "Generales");
      Choose(general->calculationKindGroup()->options().at(1));
      QCOMPARE(program_->values.GetNumber("WM_NTIPOCA"), 2.0);
      QTest::mouseClick(general->nextButton(), Qt::LeftButton);
      SellersPage* page = window->sellersPage();
      QCOMPARE(window->folder()->currentWidget(), page);
      ClickCell(page->grid(), 0, 2);
      QCOMPARE(Cell(page->grid(), 0, 1), QStringLiteral("100.0000%"));
      QVERIFY(Calculate(window).preview);
      sellers = Sellers();
    }));
    QCOMPARE(sellers.size(), size_t(1));
    QCOMPARE(sellers[0].share, 100.0);
    QCOMPARE(sellers[0].tax, 250000.0);  // 25 % of 1,000,000.00
  }

  // A saved case of two sellers (60 and 40 %) and two buyers, reopened and
  // moved through as a user does: a field typed, a tab clicked, a click
  // into the grid, "Anterior" and "Siguiente", then "Calcular". The
  // sellers, the buyers and the taxes are those of the saved case.
  void reopenedCaseKeepsItsPartiesThroughTabsAndClicks() {
    BoxSeen stored, question;
    QVERIFY(RunCase(app::kSoloTerrenoSin, [&](CalcWindow* window) {
      TypeGenerales(window, "100000", "125000");
      TypeAndLeave(PageOf<LandGeneralPage>(window, "Generales")->deedNumberField(), "4521");
      TypeTwoSellers(window);
      QVERIFY(Calculate(window).preview);
      BuyersPage* buyers = window->buyersPage();
      TypeAndLeave(buyers->countField(), "2");
      TypeInCell(buyers->grid(), 0, 1, "Carmen");
      TypeInCell(buyers->grid(), 1, 1, "Jorge");
      AnswerFileDialog("sesenta", [&] {
        AnswerBox(&stored, QMessageBox::Ok, [&] { AnswerBox(&question, QMessageBox::Yes); });
      });
      QTest::mouseClick(window->saveButton(), Qt::LeftButton);
      QTRY_VERIFY(!window->isVisible());
    }));
    QVERIFY(stored.text.endsWith(QStringLiteral("SESENTA.MEC")));

    QVERIFY(app::ResetSellers(*program_, 1, false).ok());  // other parties on the tables
    QVERIFY(app::ResetBuyers(*program_, 1).ok());
    std::vector<SellerResult> sellers;
    QStringList buyers_kept;
    std::string deed;
    const bool opened = RunWindow(
        [&] {
          AnswerFileDialog("SESENTA.MEC");
          app::OpenSaleCalculation(*program_);
        },
        [&](CalcWindow* window) {
          deed = program_->values.GetText("WM_CNOFACT");
          auto* general = PageOf<LandGeneralPage>(window, "Generales");
          TypeAndLeave(general->salePriceField(), "125000");
          ClickTab(window, "Vendedores");
          SellersPage* page = window->sellersPage();
          QCOMPARE(window->folder()->currentWidget(), page);
          ClickCell(page->grid(), 1, 2);
          QCOMPARE(Cell(page->grid(), 0, 1), QStringLiteral("60.0000%"));
          QCOMPARE(Cell(page->grid(), 1, 2), QStringLiteral("Luis"));
          ClickTab(window, "Adquirientes");
          ClickCell(window->buyersPage()->grid(), 1, 1);
          QCOMPARE(Cell(window->buyersPage()->grid(), 1, 1), QStringLiteral("Jorge"));
          QTest::mouseClick(window->buyersPage()->previousButton(), Qt::LeftButton);
          QTest::mouseClick(page->previousButton(), Qt::LeftButton);
          QTest::mouseClick(general->nextButton(), Qt::LeftButton);
          QCOMPARE(window->folder()->currentWidget(), page);
          ClickCell(page->grid(), 0, 3);
          QVERIFY(Calculate(window).preview);
          sellers = Sellers();
          buyers_kept = Buyers();
        });
    QVERIFY(opened);
    // a deed number typed as 4521 is kept at the 12 characters declared
    QCOMPARE(deed, std::string("4521        "));
    // price 125,000.00 less 100,000.00 over 5 years: 3,000.00 and 2,000.00 a year
    QCOMPARE(sellers.size(), size_t(2));
    QCOMPARE(sellers[0].name, QStringLiteral("Ana"));
    QCOMPARE(sellers[0].share, 60.0);
    QCOMPARE(sellers[0].gain, 15000.0);
    QCOMPARE(sellers[0].tax, 1100.0);   // 220.00 x 5
    QCOMPARE(sellers[0].state, 750.0);  // 5 % of the gain
    QCOMPARE(sellers[1].name, QStringLiteral("Luis"));
    QCOMPARE(sellers[1].share, 40.0);
    QCOMPARE(sellers[1].gain, 10000.0);
    QCOMPARE(sellers[1].tax, 600.0);  // (20.00 + 100.00) x 5
    QCOMPARE(sellers[1].state, 500.0);
    QCOMPARE(buyers_kept, QStringList({"Carmen", "Jorge"}));
  }

  // The figures and texts of the pages show whole: an improvement of
  // 120,000,000.00 on "Deducciones", 13-character RFCs and a long address
  // in the seller grid, on one line each.
  void pagesShowTheirFiguresAndTextsWhole() {
    QVERIFY(RunCase(app::kSoloTerrenoCon, [](CalcWindow* window) {
      auto* deductions = PageOf<DeductionsPage>(window, "Deducciones");
      Show(window, deductions);
      TypeAndLeave(deductions->improvementAmountField(), "120000000");
      QCOMPARE(deductions->improvementAmountField()->text(), Money(120000000));
      QString cut = testing::FieldCut(deductions->improvementAmountField());
      QVERIFY2(cut.isEmpty(), qPrintable(cut));
      for (const ExpenseEntry& entry : app::kEntriesByKind) {
        TypeAndLeave(deductions->amountField(entry), "99999999999.99");
        cut = testing::FieldCut(deductions->amountField(entry));
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        cut = testing::FieldCut(deductions->dateField(entry), QStringLiteral("28/08/2008"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
      }

      SellersPage* page = window->sellersPage();
      Show(window, page);
      TypeAndLeave(page->countField(), "2");
      TypeInCell(page->grid(), 0, 4, "MAWW800808M00");
      TypeInCell(page->grid(), 1, 4, "LOPA750101AB1");
      TypeInCell(page->grid(), 0, 3, "Avenida Independencia 1234 Interior 5, Colonia Jardines de la Asuncion");
      TableGrid* grid = page->grid();
      QCOMPARE(Cell(grid, 0, 4), QStringLiteral("MAWW800808M00"));
      QVERIFY(!grid->wordWrap());
      for (int row = 0; row < 2; ++row)
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
          cut = testing::CellCut(grid, grid->model()->index(row, column));
          QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1,%2: %3").arg(row).arg(column).arg(cut)));
        }
      const QString widest_vat = QString::fromStdString(FormatPicture(-99999999.99, "999,999,999.99"));
      cut = testing::FieldCut(page->vatBaseField(), widest_vat);
      QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }));
  }

  void declarationFilesAfterACalculation() {
    const QString folder = dir_.filePath("declaranot");
    QVERIFY(RunCase(app::kSoloTerrenoSin, [&](CalcWindow* window) {
      TypeGenerales(window, "100000", "125000");
      TypeTwoSellers(window);
      QVERIFY(Calculate(window).preview);
      BuyersPage* buyers = window->buyersPage();
      QCOMPARE(window->folder()->currentWidget(), buyers);
      TypeAndLeave(buyers->countField(), "2");
      QCOMPARE(buyers->grid()->model()->rowCount(), 2);
      TypeInCell(buyers->grid(), 1, 1, "Comprador");
      QCOMPARE(buyers->declarationButton()->toolTip(),
               QStringLiteral("Genera los archivos de Enajenantes y Adquirientes para Declaranot"));
      BoxSeen seen;
      AnswerFileDialog("caso7", [&] { AnswerBox(&seen, QMessageBox::Ok); });
      QTest::mouseClick(buyers->declarationButton(), Qt::LeftButton);
      QTRY_VERIFY(!seen.text.isEmpty());
      QVERIFY(seen.text.startsWith(QStringLiteral("Los archivo se generaron en: ")));
      QCOMPARE(buyers->grid()->currentIndex().row(), 0);
      QCOMPARE(window->sellersPage()->grid()->currentIndex().row(), 0);
    }));
    QFile sellers(QDir(folder).filePath("CASO7_Enajenantes.TXT"));
    QVERIFY(sellers.open(QIODevice::ReadOnly));
    QCOMPARE(sellers.readAll().count("\r\n"), 2);
    QFile buyers(QDir(folder).filePath("CASO7_Adquirientes.TXT"));
    QVERIFY(buyers.open(QIODevice::ReadOnly));
    QCOMPARE(buyers.readAll(), QByteArray("1|||Comprador||\r\n"));
  }

  void nextOnTheAddressPagePrintsForm15cPerSeller() {
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    vadrel::testing::RecordingRunner runner(bin.path().toStdString(), dir_.path().toStdString());
    BoxSeen fronts, reverses;
    bool stayed = false, enabled_again = false;
    QVERIFY(RunCase(app::kSoloTerrenoSin, [&](CalcWindow* window) {
      // Gains of 15,000.00 and 10,000.00: the state's 5 % is 750.00 and
      // 500.00, below each seller's tax (1,100.00 and 600.00), paid on the
      // sale date (no update, no surcharges).
      TypeGenerales(window, "100000", "125000");
      TypeTwoSellers(window);
      QVERIFY(Calculate(window).preview);
      AddressPage* address = window->addressPage();
      Show(window, address);
      TypeAndLeave(address->field(0), "Av. Juarez");
      AnswerBox(&fronts, QMessageBox::Yes, [&] { AnswerBox(&reverses, QMessageBox::Yes); });
      QTest::mouseClick(address->nextButton(), Qt::LeftButton);
      stayed = window->folder()->currentWidget() == address;
      enabled_again = window->isEnabled();
    }));
    QCOMPARE(fronts.text, QStringLiteral("Se imprimira una Caratula por cada enajenante"));
    QCOMPARE(fronts.title, QStringLiteral("FORMA 15C"));
    QCOMPARE(reverses.text, QStringLiteral("Se imprimira un Reverso por cada enajenante"));
    QVERIFY(stayed);
    QVERIFY(enabled_again);
    // One front per seller, then the reverses over the last seller's record,
    // each with F15CAgs free for the runner.
    QCOMPARE(runner.Runs(), (std::vector<std::string>{"free", "free", "free", "free"}));
    const char* reports[] = {"15CAGS.FRX", "15CAGS.FRX", "15CAGSR.FRX", "15CAGSR.FRX"};
    const char* sellers[] = {"Ana", "Luis", "Luis", "Luis"};
    const double due[] = {750, 500, 500, 500};
    for (int n = 0; n < 4; ++n) {
      QCOMPARE(runner.Command(n, "MODE"), std::string("Print"));
      QCOMPARE(runner.Command(n, "PATH"), dir_.path().toStdString() + "/");
      QCOMPARE(runner.Command(n, "REPORT"), std::string(reports[n]));
      QCOMPARE(runner.Form(n, "NomEna"), std::string(sellers[n]));
      QCOMPARE(runner.Form(n, "CalleIn"), std::string("Av. Juarez"));
      QCOMPARE(runner.FormNumber(n, "dIPagar"), due[n]);
      QCOMPARE(runner.FormNumber(n, "ETotal"), due[n]);
    }
    QVERIFY(program_->tables.Get("F15CAgs") != nullptr);
  }

  // The whole way with the real runner: "Siguiente" writes the command
  // record, starts vadrel-report from the program's side and the runner
  // prints the shipped front over F15CAgs (to a PDF, through its test door,
  // instead of the preview). With no reverses the last print is the second
  // seller's front: 5 % of a 10,000.00 gain, 500 to pay.
  void nextPrintsTheShippedFrontThroughTheRealRunner() {
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString pdf = out.filePath(QStringLiteral("forma.pdf"));
    ::setenv("VADREL_REPORT_RUNNER", VADREL_REPORT_PATH, 1);
    ::setenv("VADREL_REPORT_PDF", pdf.toLocal8Bit().constData(), 1);
    BoxSeen fronts, reverses;
    QVERIFY(RunCase(app::kSoloTerrenoSin, [&](CalcWindow* window) {
      TypeGenerales(window, "100000", "125000");
      TypeTwoSellers(window);
      QVERIFY(Calculate(window).preview);
      AddressPage* address = window->addressPage();
      Show(window, address);
      TypeAndLeave(address->field(0), "Av. Juarez");
      AnswerBox(&fronts, QMessageBox::Yes, [&] { AnswerBox(&reverses, QMessageBox::No); });
      QTest::mouseClick(address->nextButton(), Qt::LeftButton);
    }));
    ::unsetenv("VADREL_REPORT_RUNNER");
    ::unsetenv("VADREL_REPORT_PDF");
    QCOMPARE(reverses.text, QStringLiteral("Se imprimira un Reverso por cada enajenante"));
    QVERIFY2(QFileInfo::exists(pdf), "the runner wrote no PDF");
    QProcess text;
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("Luis")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("Av. Juarez")), qPrintable(printed));
    QVERIFY2(QRegularExpression(QStringLiteral("\\$\\s*500\\b")).match(printed).hasMatch(), qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("Ana")), qPrintable(printed));
    QVERIFY(program_->tables.Get("F15CAgs") != nullptr);
  }
};

}  // namespace vadrel::ui

QTEST_MAIN(vadrel::ui::TstLandSaleWindow)
#include "tst_land_sale_window.moc"
