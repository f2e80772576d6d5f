// Land and construction sold together, driven as a user would: both menus
// with their windows and pages, an 80/20 case with both deductions families
// calculated, saved and reopened, and an exempt home bought apart whose
// land excess goes through the surfaces and its notice to the land-only
// window.

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/base/date.h"
#include "core/base/picture.h"
#include "ui/sale/buyers_page.h"
#include "ui/sale/calc_window.h"
#include "ui/sale/combined_general_pages.h"
#include "ui/sale/construction_general_page.h"
#include "app/sale/deductions.h"
#include "ui/sale/deductions_page.h"
#include "ui/sale/land_general_page.h"
#include "ui/sale/sale_commands.h"
#include "app/sale/same_date_sale.h"
#include "ui/sale/sale_menu.h"
#include "ui/sale/sale_window.h"
#include "ui/sale/sellers_page.h"
#include "ui/sale/surface_dialog.h"
#include "field_driver.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/folder_pages.h"
#include "ui/kit/masked_field.h"
#include "ui/interaction/qt_ui.h"
#include "modal_driver.h"
#include "app/saved/calc_files.h"
#include "sale_fixture.h"
#include "sale_window_driver.h"
#include "ui/shell/bitmaps.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::ui {
namespace {

using app::DeductionFamily;
using app::ExpenseKind;
using vadrel::testing::AnswerBox;
using vadrel::testing::AnswerFileDialog;
using vadrel::testing::BoxSeen;
using vadrel::testing::Calculate;
using vadrel::testing::CalculationSeen;
using vadrel::testing::Choose;
using vadrel::testing::CloseWindow;
using vadrel::testing::Money;
using vadrel::testing::NoticeSeen;
using vadrel::testing::PageOf;
using vadrel::testing::PageTitles;
using vadrel::testing::ReadNoticeOnce;
using vadrel::testing::RunWindow;
using vadrel::testing::Show;
using vadrel::testing::TypeAndLeave;
using vadrel::testing::TypeInCell;
using vadrel::testing::WhenShown;

// What a menu showed and the windows its buttons opened.
struct MenuSeen {
  QString title;
  QStringList captions, tooltips;
  // title, captions and tooltips are rewritten on every opening of the menu, so after the loop
  // they hold what the last opening showed.
  QStringList window_titles;
  // window_titles and pages grow by one entry per button pressed, in button order, and are
  // compared as whole lists.
  QList<QStringList> pages;
  // Each class name is followed by a space, so the joined text always ends in one, as the expected
  // strings do.
  QString general_page;  // the class of each window's "Generales" page, joined
};

}  // namespace

// QtTest runs the private slots in declaration order against the one program, temporary folder and
// command map that initTestCase sets up.
class TstCombinedSaleWindow : public QObject {
  Q_OBJECT

 private:
  // The program is started in this folder, and saved calculations land in its "calculos"
  // subfolder, as the stored-file message checks.
  QTemporaryDir dir_;
  std::unique_ptr<QtUi> ui_;
  std::unique_ptr<app::Program> program_;
  // Filled by AddSaleCommands; calling an entry runs that command, which brings up its menu.
  CommandMap commands_;

  // Opens the menu of command once per button, each time pressing that
  // button and closing the window it opens.
  MenuSeen ReadMenu(const char* command, int buttons) {
    MenuSeen seen;
    // One pass per button: each pass runs the command anew and presses only button i, so every
    // window is opened from a fresh menu.
    for (int i = 0; i < buttons; ++i) {
      // Registered before the command runs because the menu comes up inside commands_[command]()
      // and the test only acts through this callback; i is copied so each handler presses its own
      // button.
      WhenShown<SaleMenu>([&, i](SaleMenu* menu) {
        seen.title = menu->windowTitle();
        seen.captions.clear();
        seen.tooltips.clear();
        // Buttons are read until button(b) returns null, so the count of captions comes from the
        // menu itself, not from buttons.
        for (int b = 0; menu->button(b) != nullptr; ++b) {
          seen.captions << menu->button(b)->text();
          seen.tooltips << menu->button(b)->toolTip();
        }
        // Registered with the menu as parent and before the click, so it catches the window that
        // this button opens.
        WhenShown<CalcWindow>(
            [&](CalcWindow* window) {
              seen.window_titles << window->windowTitle();
              seen.pages << PageTitles(window);
              QWidget* general = PageOf<QWidget>(window, "Generales");
              // Only the last part of the qualified class name is kept, e.g.
              // a::b::SameDateGeneralPage gives SameDateGeneralPage.
              seen.general_page += QString(general->metaObject()->className()).section("::", -1) + " ";
              // Closing the window ends this pass; the next pass opens the menu again for the next
              // button.
              CloseWindow(window);
            },
            menu);
        QTest::mouseClick(menu->button(i), Qt::LeftButton);
      });
      // Returns after the handlers above have read the menu and its window; the results come back
      // through seen.
      commands_[command]();
    }
    return seen;
  }

  // One AuxVen row: deductions from DedAct, gain from Ganancia, tax from FPagoPro; the defaulted
  // == compares all three exactly.
  struct SellerResult {
    double deductions, gain, tax;
    bool operator==(const SellerResult&) const = default;
  };
  // Walks AuxVen from the top, one entry per row, stopping at end of file or at the first move
  // that fails.
  std::vector<SellerResult> Sellers() {
    std::vector<SellerResult> out;
    xbase::Table& t = *program_->tables.Get("AuxVen");
    for (Status st = t.GoTop(); st.ok() && !t.Eof(); st = t.Skip(1))
      out.push_back({t.GetNumber("DedAct"), t.GetNumber("Ganancia"), t.GetNumber("FPagoPro")});
    if (!t.GoTop().ok()) out.clear();  // no figures of a table that cannot be read
    return out;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // An empty result is required before any window with bitmap buttons is shown.
    QVERIFY(EnsureBitmaps(dir_.path()).isEmpty());
    ui_ = std::make_unique<QtUi>(nullptr);
    program_ = std::make_unique<app::Program>(*FileSystem::Default(), *ui_);
    // The program must be started in the temporary folder before the sale tables are written or
    // the commands added.
    QVERIFY(app::StartProgram(*program_, dir_.path().toStdString()));
    // Round tables: every INPC factor 1, adjustment 1.0 up to 20 years.
    QVERIFY(vadrel::testing::PutSaleTables(*program_).ok());
    // Registers the sale commands, among them TERRCONSTMISMA and TERRCONST, which the slots run.
    AddSaleCommands(commands_, *program_, nullptr);
    // Today is fixed so that the results do not depend on the real date; cleanupTestCase undoes
    // it.
    FixToday(Date::FromYmd(2010, 6, 1));
  }
  void cleanupTestCase() {
    // Today is unfixed, then screen registrations undone, then every table closed; a failed
    // CloseAll fails the run.
    UnfixToday();
    app::UnregisterCalcScreens();
    QVERIFY(program_->tables.CloseAll().ok());
  }

  void menusOpenEachCase() {
    QVERIFY(commands_.contains("TERRCONSTMISMA"));
    QVERIFY(commands_.contains("TERRCONST"));
    // sin is the page list of the cases without deductions; con adds the land and construction
    // deductions pages right after Generales.
    const QStringList sin = {"Generales", "Vendedores", "Adquirientes", "Estado", "Domicilio"};
    const QStringList con = {"Generales", "Deducciones Terreno", "Deducciones Construccion", "Vendedores",
                             "Adquirientes", "Estado", "Domicilio"};

    // Four buttons: the two 80-20 cases open ConstructionGeneralPage, the other two
    // SameDateGeneralPage.
    MenuSeen same = ReadMenu("TERRCONSTMISMA", 4);
    QCOMPARE(same.title, QStringLiteral("Enajenacion terreno y construccion misma fecha"));
    QCOMPARE(same.captions, QStringList({"TERR. Y CONST. 80-20 SIN DEDUCCIONES", "TERR. Y CONST. 80-20 CON DEDUCCIONES",
                                         "TERR. Y CONST. SIN DEDUCCIONES", "TERR. Y CONST. CON DEDUCCIONES"}));
    QCOMPARE(same.tooltips, QStringList({"Venta de terreno y construccion 80-20 sin deducciones",
                                         "Venta de terreno y construccion 80-20 con deducciones",
                                         "Venta de terreno y construccion sin deducciones",
                                         "Venta de terreno y construccion con deducciones"}));
    QCOMPARE(same.window_titles,
             QStringList({"Terreno y construccion 80-20 sin deducciones", "Terreno y construccion 80-20 con deducciones",
                          "Terreno y construccion sin deducciones", "Terreno y construccion con deducciones"}));
    QCOMPARE(same.pages, QList<QStringList>({sin, con, sin, con}));
    QCOMPARE(same.general_page, QStringLiteral("ConstructionGeneralPage ConstructionGeneralPage SameDateGeneralPage "
                                               "SameDateGeneralPage "));

    MenuSeen apart = ReadMenu("TERRCONST", 2);
    QCOMPARE(apart.title, QStringLiteral("Enajenacion terreno y construccion diferente fecha"));
    QCOMPARE(apart.captions, QStringList({"TERR. Y CONST. SIN DEDUCCIONES", "TERR. Y CONST. CON DEDUCCIONES"}));
    QCOMPARE(apart.window_titles,
             QStringList({"Terreno y construccion sin deducciones", "Terreno y construccion con deducciones"}));
    QCOMPARE(apart.pages, QList<QStringList>({sin, con}));
    QCOMPARE(apart.general_page, QStringLiteral("SeparateDatesGeneralPage SeparateDatesGeneralPage "));
    // Neither value may be left set once the windows have closed, so merely opening a case leaves
    // no kind or purchase date behind.
    QVERIFY(!program_->values.Has("WM_CTIPOCALCULO"));
    QVERIFY(!program_->values.Has("WM_DCFCOMPRA"));
  }

  void sameDatePagesCarryTheHomeControls() {
    QVERIFY(RunWindow([this] { vadrel::ui::RunSaleCase(*program_, app::kTerrConstMismaSin, ""); },
                      [this](CalcWindow* window) {
                        auto* page = PageOf<SameDateGeneralPage>(window, "Generales");
                        Show(window, page);
                        // Leaving the sale date copies it into the payment date.
                        TypeAndLeave(page->saleDateField(), "20/05/2010");
                        QCOMPARE(page->paymentDateField()->text(), QStringLiteral("20/05/2010"));
                        QCOMPARE(page->exemptBox()->text(), QStringLiteral("Derecho a excentar"));
                        QVERIFY(page->noteLabel()->text().startsWith(QStringLiteral("Si es Casa Habitacion.")));
                        // The exempt box stays off until the home box is ticked.
                        QVERIFY(!page->exemptBox()->isEnabled());
                        Choose(page->houseBox());
                        // Ticking the home box locks the calculation kind and moves focus to the
                        // exempt box; ticking that moves focus on to the UDI field.
                        QVERIFY(!page->calculationKindGroup()->isEnabled());
                        QCOMPARE(QApplication::focusWidget(), page->exemptBox());
                        Choose(page->exemptBox());
                        QCOMPARE(QApplication::focusWidget(), page->udiField());
                        // Leaving the UDI value runs the check: a price of 0
                        // is exempt, so the surfaces are asked for; closing
                        // their dialog without "Aceptar" sends nothing on.
                        NoticeSeen notice;
                        ReadNoticeOnce(&notice);
                        bool surfaces_asked = false;
                        WhenShown<SurfaceDialog>([&](SurfaceDialog* surfaces) {
                          surfaces_asked = true;
                          surfaces->reject();
                        });
                        Choose(page->houseBox());  // unticked: the right to exempt goes with it
                        QCOMPARE(notice.times, 1);
                        QVERIFY(surfaces_asked);
                        // After the rejected surfaces no calculation is flagged, WM_NDIF stays 0
                        // and the window stays open, so nothing is handed on to a land-only
                        // calculation.
                        QVERIFY(!program_->values.GetLogical("WLSALECALCULO"));
                        QCOMPARE(program_->values.GetNumber("WM_NDIF"), 0.0);
                        QVERIFY(window->isVisible());
                        // Unticking the home also clears WM_LEXENT, disables the UDI field and
                        // frees the calculation kind again.
                        QVERIFY(!program_->values.GetLogical("WM_LEXENT"));
                        QVERIFY(!page->udiField()->isEnabled());
                        QVERIFY(page->calculationKindGroup()->isEnabled());
                      }));
  }

  // Button 1 of the TERRCONSTMISMA menu, the 80-20 case with deductions, bought in 2005 and sold
  // in 2010, five years apart.
  void eightyTwentyWithDeductionsCalculatedSavedAndReopened() {
    std::vector<SellerResult> first;
    BoxSeen stored, question;
    bool window_seen = false;
    WhenShown<SaleMenu>([&](SaleMenu* menu) {
      WhenShown<CalcWindow>(
          [&](CalcWindow* window) {
            // Checked only after the command returns, since a failing QVERIFY in this handler
            // would leave the handler and not the slot.
            window_seen = QTest::qWaitForWindowActive(window);
            auto* general = PageOf<ConstructionGeneralPage>(window, "Generales");
            Show(window, general);
            TypeAndLeave(general->purchaseDateField(), "15/03/2005");
            TypeAndLeave(general->purchaseCostField(), "1000000");
            TypeAndLeave(general->saleDateField(), "15/03/2010");
            TypeAndLeave(general->salePriceField(), "2000000");
            auto* land = PageOf<DeductionsPage>(window, "Deducciones Terreno");
            QCOMPARE(land->family(), DeductionFamily::kLand);
            Show(window, land);
            // The GNA entry with index 0, on the land deductions page.
            TypeAndLeave(land->dateField({ExpenseKind::kGNA, 0}), "15/03/2005");
            TypeAndLeave(land->amountField({ExpenseKind::kGNA, 0}), "10000");
            auto* construction = PageOf<DeductionsPage>(window, "Deducciones Construccion");
            QCOMPARE(construction->family(), DeductionFamily::kConstruction);
            Show(window, construction);
            TypeAndLeave(construction->improvementDateField(), "10/01/2008");
            TypeAndLeave(construction->improvementAmountField(), "100000");
            SellersPage* sellers = window->sellersPage();
            Show(window, sellers);
            // Two sellers take 60 and 40 in column 1 of the grid, so each seller's figures are
            // that share of the totals, e.g. 60 % of 984,000.00 is 590,400.00 and 40 % is
            // 393,600.00.
            TypeAndLeave(sellers->countField(), "2");
            TypeInCell(sellers->grid(), 0, 1, "60");
            TypeInCell(sellers->grid(), 1, 1, "40");

            // The calculation shows a preview with no message boxes and leaves the buyers page
            // current, index 4 in the con page list.
            const CalculationSeen calculation = Calculate(window);
            QVERIFY(calculation.preview);
            QCOMPARE(calculation.boxes, QStringList());
            QCOMPARE(window->folder()->currentWidget(), window->buyersPage());
            QCOMPARE(window->folder()->currentIndex(), 4);
            // The seller rows are read while the window is still open, before saving closes it.
            first = Sellers();

            // Answers are queued before the click: the file name, then the stored-file box with
            // Ok, then the question that follows with Yes, after which the window closes.
            AnswerFileDialog("misma1", [&] {
              AnswerBox(&stored, QMessageBox::Ok, [&] { AnswerBox(&question, QMessageBox::Yes); });
            });
            QTest::mouseClick(window->saveButton(), Qt::LeftButton);
            // QTRY_VERIFY waits, because the window closes only once the queued boxes have been
            // answered.
            QTRY_VERIFY(!window->isVisible());
          },
          menu);
      QTest::mouseClick(menu->button(1), Qt::LeftButton);
    });
    commands_["TERRCONSTMISMA"]();
    QVERIFY(window_seen);
    // 984,000.00 of deductions: 880,000.00 of costs, 10,000.00 of the land's
    // expense, 94,000.00 of the improvement less 6 %; a gain of 1,016,000.00
    // over 5 years: 121,920.00 and 81,280.00 a year.
    QCOMPARE(first.size(), size_t(2));
    QVERIFY((first[0] == SellerResult{590400, 609600, 119020}));
    QVERIFY((first[1] == SellerResult{393600, 406400, 78380}));
    // The typed name "misma1" comes back upper-cased with the .MEC ending inside the calculos
    // subfolder.
    QCOMPARE(stored.text,
             "El archivo fue almacenado en " + QDir(dir_.filePath("calculos")).filePath("MISMA1.MEC"));

    const bool opened = RunWindow(
        [&] {
          AnswerFileDialog("MISMA1.MEC");
          app::OpenSaleCalculation(*program_);
        },
        [&](CalcWindow* window) {
          // Opening the saved file brings back the same case, title and page classes included.
          QCOMPARE(window->windowTitle(), QStringLiteral("Terreno y construccion 80-20 con deducciones"));
          auto* general = PageOf<ConstructionGeneralPage>(window, "Generales");
          Show(window, general);
          QCOMPARE(general->purchaseDateField()->text(), QStringLiteral("15/03/2005"));
          QCOMPARE(general->purchaseCostField()->text(), Money(1000000));
          auto* land = PageOf<DeductionsPage>(window, "Deducciones Terreno");
          Show(window, land);
          QCOMPARE(land->amountField({ExpenseKind::kGNA, 0})->text(), Money(10000));
          auto* construction = PageOf<DeductionsPage>(window, "Deducciones Construccion");
          Show(window, construction);
          QCOMPARE(construction->improvementAmountField()->text(), Money(100000));
          QVERIFY(Calculate(window).preview);
          // Calculating the reopened case must give exactly the seller rows of the first run.
          QVERIFY(Sellers() == first);
        });
    QVERIFY(opened);
  }

  // Button 0 of the TERRCONST menu: land bought in 2000 and construction in 2005, both sold on one
  // date.
  void exemptHomeBoughtApartSendsItsLandExcessOn() {
    bool combined_seen = false, land_seen = false;
    NoticeSeen notice;
    QString refused_surface, proposed_cost, proposed_price;
    QStringList excess;
    QString land_date, land_cost, land_sale_date, land_price;
    WhenShown<SaleMenu>([&](SaleMenu* menu) {
      WhenShown<CalcWindow>(
          [&](CalcWindow* window) {
            combined_seen = QTest::qWaitForWindowActive(window);
            auto* page = PageOf<SeparateDatesGeneralPage>(window, "Generales");
            Show(window, page);
            TypeAndLeave(page->landPurchaseDateField(), "15/03/2000");
            TypeAndLeave(page->landCostField(), "200000");
            TypeAndLeave(page->constructionPurchaseDateField(), "15/03/2005");
            TypeAndLeave(page->constructionCostField(), "400000");
            TypeAndLeave(page->saleDateField(), "15/03/2010");
            TypeAndLeave(page->landPriceField(), "1000000");
            // Land 1,000,000.00 plus construction 300,000.00 make the 1,300,000.00 that the notice
            // shows as the whole house.
            TypeAndLeave(page->constructionPriceField(), "300000");
            Choose(page->houseBox());
            Choose(page->exemptBox());

            // The notice, the surfaces dialog, the excess notice and the land-only window come in
            // that order, and every handler is registered before the UDI field is left.
            ReadNoticeOnce(&notice);
            WhenShown<SurfaceDialog>([&](SurfaceDialog* surfaces) {
              QCOMPARE(surfaces->windowTitle(), QStringLiteral("Superficie"));
              QCOMPARE(surfaces->acceptButton()->toolTip(), QStringLiteral("Acepta Seleccion"));
              proposed_cost = surfaces->landCostField()->text();
              proposed_price = surfaces->landPriceField()->text();
              TypeAndLeave(surfaces->constructionSurfaceField(), "-5");  // refused
              // Read right after the refused value, so it shows what was kept: 0.
              refused_surface = QString::number(program_->values.GetNumber("WM_NSUPCONS"));
              TypeAndLeave(surfaces->landSurfaceField(), "500.5");
              // 500.5 of land and 100 of construction give an excess of 500.5 − 3 × 100 = 200.5,
              // shown rounded as 501 − 300 = 201.
              TypeAndLeave(surfaces->constructionSurfaceField(), "100");
              QTest::mouseClick(surfaces->acceptButton(), Qt::LeftButton);
            });
            WhenShown<ExcessNoticeDialog>([&](ExcessNoticeDialog* shown) {
              excess << shown->windowTitle() << shown->surfacesLabel()->text() << shown->excessLabel()->text()
                     << shown->messageLabel()->text() << shown->costLabel()->text() << shown->priceLabel()->text();
              QTest::mouseClick(shown->acceptButton(), Qt::LeftButton);
            });
            // The land-only window that follows the combined one.
            WhenShown<CalcWindow>(
                [&](CalcWindow* land) {
                  // Registered with the combined window as parent; its result is checked after the
                  // command returns.
                  land_seen = QTest::qWaitForWindowActive(land);
                  auto* general = PageOf<LandGeneralPage>(land, "Generales");
                  Show(land, general);
                  land_date = general->purchaseDateField()->text();
                  land_cost = general->purchaseCostField()->text();
                  land_sale_date = general->saleDateField()->text();
                  land_price = general->salePriceField()->text();
                  CloseWindow(land);
                },
                window);
            // leaving the UDI value runs the check; the window then closes
            // by itself, without the exit question
            TypeAndLeave(page->udiField(), "1");
          },
          menu);
      QTest::mouseClick(menu->button(0), Qt::LeftButton);
    });
    commands_["TERRCONST"]();

    QVERIFY(combined_seen);
    QCOMPARE(notice.times, 1);
    // the whole house, land and construction, within 1,500,000 UDIs of 1
    QVERIFY2(notice.price.contains(QString::fromStdString(FormatPicture(1300000, "$999,999,999.99"))),
             qPrintable(notice.price));
    QCOMPARE(notice.message, QStringLiteral("Exedente menor o igual a cero. El calculo esta excento por "
                                            "articulo 109-15 a) de L.I.S.R."));
    // The surfaces dialog proposes the land cost and price just as they were typed on the combined
    // page.
    QCOMPARE(proposed_cost, Money(200000));
    QCOMPARE(proposed_price, Money(1000000));
    QCOMPARE(refused_surface, QStringLiteral("0"));
    // The land share 200.5 / 500.5, taken as 0.400599, turns 200,000.00 into 80,119.80 and
    // 1,000,000.00 into 400,599.00.
    QCOMPARE(excess, QStringList({"Art. 129 RISR", "Excedente=    501 -    300", "Excedente=    201",
                                  "La diferencia es mayor a cero se pasara a calculo de solo terreno con los "
                                  "siguientes valores",
                                  "$     80,119.80", "$    400,599.00"}));
    QVERIFY(land_seen);
    QCOMPARE(land_date, QStringLiteral("15/03/2000"));
    // The land-only window gets the reduced cost and price with the land purchase date and the
    // sale date of the combined case.
    QCOMPARE(land_cost, Money(80119.80));
    QCOMPARE(land_sale_date, QStringLiteral("15/03/2010"));
    QCOMPARE(land_price, Money(400599));
    // the land-only window cleared the hand-over when it closed
    QCOMPARE(program_->values.GetNumber("WM_NDIF"), 0.0);
    QCOMPARE(program_->values.GetNumber("WM_NCONSUP"), 0.0);
    QVERIFY(!program_->values.Has("WLSALECALCULO"));
  }
};

}  // namespace vadrel::ui

QTEST_MAIN(vadrel::ui::TstCombinedSaleWindow)
#include "tst_combined_sale_window.moc"
