// The construction-only sale window driven as a user would: the menu, the
// home exemption controls and how they open one another, the UDI notice,
// a calculation reduced by the housing proportion, saving and reopening.

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/base/date.h"
#include "core/base/picture.h"
#include "ui/sale/calc_window.h"
#include "ui/sale/construction_general_page.h"
#include "app/sale/construction_sale.h"
#include "ui/sale/construction_sale_window.h"
#include "app/sale/deductions.h"
#include "ui/sale/deductions_page.h"
#include "ui/sale/sale_commands.h"
#include "ui/sale/sale_menu.h"
#include "ui/sale/sellers_page.h"
#include "ui/sale/udi_notice_dialog.h"
#include "field_driver.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/folder_pages.h"
#include "ui/kit/masked_field.h"
#include "ui/interaction/qt_ui.h"
#include "modal_driver.h"
#include "sale_window_driver.h"
#include "app/saved/calc_files.h"
#include "sale_fixture.h"
#include "ui/shell/bitmaps.h"
#include "core/store/catalog.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::ui {
namespace {

using app::ExpenseEntry;
using app::ExpenseKind;
using vadrel::testing::Activate;
using vadrel::testing::AnswerFileDialog;
using vadrel::testing::BoxText;
using vadrel::testing::Calculate;
using vadrel::testing::CalculationSeen;
using vadrel::testing::Choose;
using vadrel::testing::CloseWindow;
using vadrel::testing::Money;
using vadrel::testing::NoticeSeen;
using vadrel::testing::PageOf;
using vadrel::testing::PageTitles;
using vadrel::testing::Press;
using vadrel::testing::ReadNoticeOnce;
using vadrel::testing::RunWindow;
using vadrel::testing::TypeAndLeave;
using vadrel::testing::WhenModal;
using vadrel::testing::WhenShown;

// Makes Generales the current page and lets pending events run, so its fields are shown and can
// take focus before the caller types into them.
ConstructionGeneralPage* Generales(CalcWindow* window) {
  auto* page = PageOf<ConstructionGeneralPage>(window, "Generales");
  window->folder()->setCurrentWidget(page);
  QApplication::processEvents();
  return page;
}

// Formats with the same $999,999,999.99 picture the notice uses, so a test can search the notice
// text for the figure.
QString Amount(double value) { return QString::fromStdString(FormatPicture(value, "$999,999,999.99")); }

}  // namespace

// QtTest runs the private slots in declaration order against the one program, temporary folder and
// command map set up in initTestCase.
class TstConstructionSaleWindow : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<QtUi> ui_;
  std::unique_ptr<app::Program> program_;
  CommandMap commands_;

  // kSoloConstruccionCon opens through the with-deductions opener and any other code through the
  // plain one; act then runs on the window, and RunWindow's result is returned.
  bool RunCase(const char* code, const std::function<void(CalcWindow*)>& act) {
    return RunWindow(
        [&] {
          if (QString(code) == app::kSoloConstruccionCon)
            OpenConstructionSaleWithDeductions(*program_, "");
          else
            OpenConstructionSale(*program_, "");
        },
        act);
  }

  // A home of the seller with the right to exempt, at a UDI value of 4.5;
  // the notice that leaving the UDI value brings is read into notice.
  static void TypeHomeSale(ConstructionGeneralPage* page, const QString& price, NoticeSeen* notice) {
    TypeAndLeave(page->purchaseDateField(), "15/03/2005");
    TypeAndLeave(page->purchaseCostField(), "1000000");
    TypeAndLeave(page->saleDateField(), "15/03/2010");
    TypeAndLeave(page->salePriceField(), price);
    // Home then exempt must be ticked in this order, since the exempt box is enabled only by the
    // home box and the UDI field only by the exempt box.
    Choose(page->houseBox());
    Choose(page->exemptBox());
    // Armed before the UDI field is left, because leaving it is what brings the notice up.
    ReadNoticeOnce(notice);
    TypeAndLeave(page->udiField(), "4.5");
  }

  // ContraPre, DedAct, Ganancia and FPagoPro of the first AuxVen row; the defaulted == compares
  // all four exactly.
  struct SellerResult {
    double consideration, deductions, gain, tax;
    bool operator==(const SellerResult&) const = default;
  };
  SellerResult FirstSeller() {
    xbase::Table& t = *program_->tables.Get("AuxVen");
    // The -1 figures can never equal a real result, so a failed read fails every comparison.
    if (!t.GoTop().ok()) return {-1, -1, -1, -1};  // no figures of a table that cannot be read
    return {t.GetNumber("ContraPre"), t.GetNumber("DedAct"), t.GetNumber("Ganancia"), t.GetNumber("FPagoPro")};
  }


 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(EnsureBitmaps(dir_.path()).isEmpty());
    ui_ = std::make_unique<QtUi>(nullptr);
    program_ = std::make_unique<app::Program>(*FileSystem::Default(), *ui_);
    // The program must be started in the temporary folder before the tables are written or the
    // commands added.
    QVERIFY(app::StartProgram(*program_, dir_.path().toStdString()));
    // Round tables: every INPC factor 1, adjustment 1.0 up to 20 years, and
    // a tariff where 3,000.00 a year pays 220.00.
    QVERIFY(vadrel::testing::PutSaleTables(*program_).ok());
    AddSaleCommands(commands_, *program_, nullptr);
    // Today is fixed so that the results do not depend on the real date.
    FixToday(Date::FromYmd(2010, 6, 1));
  }
  void cleanupTestCase() {
    UnfixToday();
    app::UnregisterCalcScreens();
    QVERIFY(program_->tables.CloseAll().ok());
  }

  void menuOpensEachCase() {
    QVERIFY(commands_.contains("SOLOCONST"));
    // Each pass runs SOLOCONST anew and presses one button: 0 without deductions, 1 with.
    for (int choice = 0; choice < 2; ++choice) {
      QString menu_title, window_title, note;
      QStringList captions, tooltips, pages;
      bool construction_deductions = false;
      WhenShown<SaleMenu>([&](SaleMenu* menu) {
        menu_title = menu->windowTitle();
        for (BitmapButton* b : {menu->withoutButton(), menu->withButton()}) {
          captions << b->text();
          tooltips << b->toolTip();
        }
        WhenShown<CalcWindow>([&](CalcWindow* window) {
          window_title = window->windowTitle();
          pages = PageTitles(window);
          note = Generales(window)->noteLabel()->text();
          // Only the with-deductions window has a Deducciones page; without it the flag stays
          // false.
          if (auto* deductions = PageOf<DeductionsPage>(window, "Deducciones"))
            construction_deductions = deductions->family() == app::DeductionFamily::kConstruction;
          CloseWindow(window);
        });
        QTest::mouseClick(choice == 0 ? menu->withoutButton() : menu->withButton(), Qt::LeftButton);
      });
      commands_["SOLOCONST"]();  // returns once the menu has closed

      QCOMPARE(menu_title, QStringLiteral("Enajenacion Solo Construccion"));
      QCOMPARE(captions, QStringList({"SOLO CONSTRUCCION SIN DEDUCCIONES", "SOLO CONSTRUCCION CON DEDUCCIONES"}));
      QCOMPARE(tooltips, QStringList({"Venta de solo construccion sin deducciones",
                                      "Venta de solo construccion con deducciones"}));
      QCOMPARE(note, QStringLiteral("Si es Casa Habitacion. con derecho de exencion y el precio de venta es menor "
                                    "a 1,500,000 udis se pasara automaticamente al calculo del exedente del terreno"));
      if (choice == 0) {
        QCOMPARE(window_title, QStringLiteral("Solo construccion sin deducciones"));
        QCOMPARE(pages, QStringList({"Generales", "Vendedores", "Adquirientes", "Estado", "Domicilio"}));
      } else {
        QCOMPARE(window_title, QStringLiteral("Solo construccion con deducciones"));
        QCOMPARE(pages,
                 QStringList({"Generales", "Deducciones", "Vendedores", "Adquirientes", "Estado", "Domicilio"}));
        QVERIFY(construction_deductions);
      }
      // Neither value may be left set once the window has closed.
      QVERIFY(!program_->values.Has("WM_CTIPOCALCULO"));
      QVERIFY(!program_->values.Has("WM_NCACOSTOCOMPRACONST"));
    }
  }

  void homeControlsOpenOneAnother() {
    QVERIFY(RunCase(app::kSoloConstruccionSin, [this](CalcWindow* window) {
      ConstructionGeneralPage* page = Generales(window);
      BoundRadioGroup* types = page->calculationKindGroup();
      // At the start only the kind and the home box are open; the exempt box and the UDI field
      // wait for the boxes before them.
      QVERIFY(types->isEnabled());
      QVERIFY(page->houseBox()->isEnabled());
      QVERIFY(!page->exemptBox()->isEnabled());
      QVERIFY(!page->udiField()->isEnabled());

      // a foreign seller has no home exemption
      Choose(types->options().at(1));
      QVERIFY(!page->houseBox()->isEnabled());
      Choose(types->options().at(0));
      QVERIFY(page->houseBox()->isEnabled());

      Choose(page->houseBox());
      // Ticking the home sets WM_LESCASA, locks the kind and opens the exempt box with focus on
      // it.
      QVERIFY(program_->values.GetLogical("WM_LESCASA"));
      QVERIFY(!types->isEnabled());
      QVERIFY(page->exemptBox()->isEnabled());
      QCOMPARE(QApplication::focusWidget(), page->exemptBox());
      QVERIFY(!page->udiField()->isEnabled());

      Choose(page->exemptBox());
      QVERIFY(page->udiField()->isEnabled());
      QCOMPARE(QApplication::focusWidget(), page->udiField());

      // Leaving the UDI value, even unchanged, brings the notice.
      NoticeSeen notice;
      ReadNoticeOnce(&notice);
      Choose(page->houseBox());  // unticked: the right to exempt goes with it
      QCOMPARE(notice.times, 1);
      // Unticking the home clears both values, unticks and disables the exempt box, disables the
      // UDI field and frees the kind again.
      QVERIFY(!program_->values.GetLogical("WM_LESCASA"));
      QVERIFY(!page->exemptBox()->isChecked());
      QVERIFY(!program_->values.GetLogical("WM_LEXENT"));
      QVERIFY(!page->exemptBox()->isEnabled());
      QVERIFY(!page->udiField()->isEnabled());
      QVERIFY(types->isEnabled());
    }));
  }

  void leavingTheUdiValueShowsTheNotice() {
    QVERIFY(RunCase(app::kSoloConstruccionSin, [this](CalcWindow* window) {
      ConstructionGeneralPage* page = Generales(window);
      NoticeSeen notice;
      // 10,000,000.00 at a UDI value of 4.5: the limit is 4.5 × 1,500,000 = 6,750,000.00, the
      // excess 3,250,000.00, which is 32.5 % of the price, shown rounded as 33 %.
      TypeHomeSale(page, "10000000", &notice);
      QCOMPARE(notice.times, 1);
      QCOMPARE(notice.caption, QStringLiteral("Articulo 109-15 a) de L.I.S.R."));
      QCOMPARE(notice.formula, QStringLiteral("Excedente= Precio de enajenacion - (Valor Udi X 1,500,000)"));
      QVERIFY(notice.price.startsWith(QStringLiteral("Excedente=")));
      QVERIFY2(notice.price.contains(Amount(10000000)), qPrintable(notice.price));
      QVERIFY2(notice.price.contains(Amount(6750000)), qPrintable(notice.price));
      QVERIFY(notice.difference.startsWith(QStringLiteral("Excedente=")));
      QVERIFY2(notice.difference.contains(Amount(3250000)), qPrintable(notice.difference));
      QCOMPARE(notice.message,
               QStringLiteral("Los valores de Adquisicion, venta y otras deducciones se ajustaran al     33%"));
      QCOMPARE(notice.message_color, QColor(Qt::red));
      QCOMPARE(notice.accept_tooltip, QStringLiteral("Acepta Seleccion"));
      QVERIFY(notice.accept_bitmap);
      QCOMPARE(program_->values.GetNumber("WM_NVALUDI"), 4.5);

      // Within 1,500,000 UDIs; the UDI value left again without a change.
      TypeAndLeave(page->salePriceField(), "5000000");
      NoticeSeen exempt;
      ReadNoticeOnce(&exempt);
      // The field is activated, focused and then left with Tab, so it is left with the value
      // unchanged.
      Activate(page->udiField());
      page->udiField()->setFocus(Qt::TabFocusReason);
      QTest::keyClick(page->udiField(), Qt::Key_Tab);
      QCOMPARE(exempt.times, 1);
      QVERIFY2(exempt.difference.contains(Amount(-1750000)), qPrintable(exempt.difference));
      QCOMPARE(exempt.message, QStringLiteral("Exedente menor o igual a cero. El calculo esta excento por "
                                              "articulo 109-15 a) de L.I.S.R."));
      QCOMPARE(program_->values.GetNumber("WM_NVALUDI"), 4.5);
      // an exempt home: no sheet, cost and price as typed
      const CalculationSeen calculation = Calculate(window);
      QCOMPARE(calculation.boxes, QStringList({"El precio de venta es menor a 1500000 udis. El calculo esta "
                                               "excento por articulo 109-15 a) de L.I.S.R."}));
      // An exempt home gives only the message box and no preview; cost and price keep their typed
      // values and the home box stays open.
      QVERIFY(!calculation.preview);
      // Generales is made current again before its fields are read.
      page = Generales(window);
      QCOMPARE(page->salePriceField()->text(), Money(5000000));
      QCOMPARE(page->purchaseCostField()->text(), Money(1000000));
      QVERIFY(page->houseBox()->isEnabled());
    }));
  }

  // The notice comes up with "Aceptar" focused, and Enter closes it.
  void noticeClosesOnEnter() {
    QVERIFY(RunCase(app::kSoloConstruccionSin, [](CalcWindow* window) {
      ConstructionGeneralPage* page = Generales(window);
      TypeAndLeave(page->salePriceField(), "10000000");
      Choose(page->houseBox());
      Choose(page->exemptBox());
      bool focused = false, closed_by_enter = false;
      WhenShown<UdiNoticeDialog>([&](UdiNoticeDialog* notice) {
        // The key goes to the notice's own focus widget, the one that takes
        // the keys once it is active; never to the window underneath, whose
        // UDI field would open the notice again.
        focused = notice->focusWidget() == notice->acceptButton();
        if (focused) QTest::keyClick(notice->acceptButton(), Qt::Key_Return);
        closed_by_enter = !notice->isVisible() && notice->result() == QDialog::Accepted;
        if (notice->isVisible()) notice->acceptButton()->click();  // let the test end
      });
      TypeAndLeave(page->udiField(), "4.5");
      QVERIFY(focused);
      QVERIFY(closed_by_enter);
      QVERIFY(window->isVisible());
    }));
  }

  void homeSaleIsReducedOnceAndReopensReduced() {
    // The GNA entry with index 0, used for both typing and reading back.
    const ExpenseEntry notarial{ExpenseKind::kGNA, 0};
    SellerResult first{};
    QVERIFY(RunCase(app::kSoloConstruccionCon, [&](CalcWindow* window) {
      NoticeSeen notice;
      TypeHomeSale(Generales(window), "10000000", &notice);
      QCOMPARE(notice.times, 1);
      auto* deductions = PageOf<DeductionsPage>(window, "Deducciones");
      window->folder()->setCurrentWidget(deductions);
      TypeAndLeave(deductions->dateField(notarial), "15/03/2005");
      TypeAndLeave(deductions->amountField(notarial), "100000");

      const CalculationSeen calculation = Calculate(window);
      // The proportion is 3,250,000.00 / 10,000,000.00 = 32.5 %.
      QCOMPARE(calculation.boxes, QStringList({"Los valores se ajustaran a  32.5000%"}));
      QVERIFY(calculation.preview);
      first = FirstSeller();
      QCOMPARE(first.consideration, 10000000.0);  // on the price as typed

      ConstructionGeneralPage* page = Generales(window);
      // Cost 1,000,000.00 × 32.5 % = 325,000.00, price 3,250,000.00, and the notarial 100,000.00
      // becomes 32,500.00.
      QCOMPARE(page->purchaseCostField()->text(), Money(325000));
      QCOMPARE(page->salePriceField()->text(), Money(3250000));
      QVERIFY(page->houseBox()->isChecked());
      // After the reduction the home, exempt, UDI and kind controls are all locked.
      QVERIFY(!page->houseBox()->isEnabled());
      QVERIFY(!page->exemptBox()->isEnabled());
      QVERIFY(!page->udiField()->isEnabled());
      QVERIFY(!page->calculationKindGroup()->isEnabled());
      window->folder()->setCurrentWidget(deductions);
      QCOMPARE(deductions->amountField(notarial)->text(), Money(32500));

      QString stored;
      // The first box after the file name is the stored-file message, answered Ok; the next one,
      // the exit question, is answered Yes, and then the window closes.
      AnswerFileDialog("casa1", [&stored, window] {
        WhenModal([&stored, window](QWidget* box) {
          stored = BoxText(box);
          Press(box, QMessageBox::Ok);
          WhenModal([](QWidget* exit) { Press(exit, QMessageBox::Yes); }, window);
        }, window);
      });
      QTest::mouseClick(window->saveButton(), Qt::LeftButton);
      // QTRY_VERIFY waits, because the window closes only once both boxes have been answered.
      QTRY_VERIFY(!window->isVisible());
      QCOMPARE(stored, "El archivo fue almacenado en " + QDir(dir_.filePath("calculos")).filePath("CASA1.MEC"));
    }));

    const bool opened = RunWindow(
        [&] {
          AnswerFileDialog("CASA1.MEC");
          app::OpenSaleCalculation(*program_);
        },
        [&](CalcWindow* window) {
          QCOMPARE(window->windowTitle(), QStringLiteral("Solo construccion con deducciones"));
          ConstructionGeneralPage* page = Generales(window);
          QCOMPARE(page->purchaseCostField()->text(), Money(325000));
          QCOMPARE(page->salePriceField()->text(), Money(3250000));
          // The reopened case keeps the reduced figures, the UDI value and both ticks, with the
          // controls still locked.
          QCOMPARE(page->udiField()->number(), 4.5);
          QVERIFY(page->houseBox()->isChecked());
          QVERIFY(page->exemptBox()->isChecked());
          QVERIFY(!page->houseBox()->isEnabled());
          QVERIFY(!page->udiField()->isEnabled());

          // calculated again: not reduced a second time, the same results
          const CalculationSeen calculation = Calculate(window);
          // Calculating again brings no proportion box: the 32.5 % is not applied a second time,
          // and the seller row must match the first run.
          QCOMPARE(calculation.boxes, QStringList());
          QVERIFY(calculation.preview);
          QVERIFY(FirstSeller() == first);
          page = Generales(window);
          QCOMPARE(page->salePriceField()->text(), Money(3250000));
          auto* deductions = PageOf<DeductionsPage>(window, "Deducciones");
          window->folder()->setCurrentWidget(deductions);
          QCOMPARE(deductions->amountField(notarial)->text(), Money(32500));
        });
    QVERIFY(opened);
  }
};

}  // namespace vadrel::ui

QTEST_MAIN(vadrel::ui::TstConstructionSaleWindow)
#include "tst_construction_sale_window.moc"
