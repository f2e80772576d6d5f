// The state fee and duty screens driven as a user would: the ribbon buttons
// and the state chooser, typing amounts and ticking boxes with the totals
// refreshed at once, the boxes that depend on others, the pages, the
// statement asked for a client and shown in the preview, and the exit
// question.

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/fees/ags_fees.h"
#include "ui/fees/ags_fees_dialog.h"
#include "app/fees/edomex_duties.h"
#include "ui/fees/edomex_duties_dialog.h"
#include "app/fees/edomex_fees.h"
#include "ui/fees/edomex_fees_dialog.h"
#include "ui/fees/fee_commands.h"
#include "ui/fees/state_chooser_dialog.h"
#include "field_driver.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/folder_pages.h"
#include "ui/kit/masked_field.h"
#include "ui/interaction/qt_ui.h"
#include "modal_driver.h"
#include "ui/shell/bitmaps.h"
#include "ui/shell/ribbon.h"
#include "app/startup/startup.h"

namespace vadrel::ui {
namespace {

using vadrel::testing::Activate;
using vadrel::testing::BoxSeen;
using vadrel::testing::Money;
using vadrel::testing::TypeAndLeave;
using vadrel::testing::WhenShown;

// Clicks a check box or a radio button on its mark.
void Tick(QAbstractButton* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// Formats with the same picture the fee screens use, so expected amounts compare as displayed
// text, with rounding and separators included.
QString Shown(double amount) { return QString::fromStdString(FormatPicture(amount, app::kFeeAmountPicture)); }

// Answers the exit question with yes and closes the screen through "Salir".
void CloseScreen(FeeScreenDialog* screen) {
  // A screen that is already hidden is left alone, so no handler is left waiting for a question
  // that would never open.
  if (!screen->isVisible()) return;
  // Armed before the click so that the Yes answer is ready when the exit question appears.
  WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
  QTest::mouseClick(screen->quitButton(), Qt::LeftButton);
}

// What "Imprimir" showed: the input box's title and prompt, and the preview.
struct PrintSeen {
  // "-" means no input box was shown; a box with an empty title sets this to empty.
  QString title = "-";
  QString prompt;
  bool preview = false;
  int pages = 0;
};

// Presses "Imprimir", answers the client box with client and closes the
// preview.
PrintSeen Print(FeeScreenDialog* screen, const QString& client) {
  // Held by a shared pointer so that each handler, capturing by value, writes into the same record
  // that is returned.
  auto seen = std::make_shared<PrintSeen>();
  WhenShown<QDialog>(
      [seen, client](QDialog* box) {
        seen->title = box->windowTitle();
        if (auto* label = box->findChild<QLabel*>()) seen->prompt = label->text();
        // The preview handler is armed inside the box handler, before Aceptar is clicked, so it is
        // waiting when the preview opens after the box.
        WhenShown<QPrintPreviewDialog>([seen](QPrintPreviewDialog* preview) {
          seen->preview = true;
          if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) seen->pages = widget->pageCount();
          preview->reject();
        });
        // The line edit is filled before Aceptar is clicked, so the client reaches the statement.
        // Only a button labelled Aceptar is pressed.
        if (auto* edit = box->findChild<QLineEdit*>()) edit->setText(client);
        for (QPushButton* b : box->findChildren<QPushButton*>())
          if (b->text() == QStringLiteral("Aceptar")) b->click();
      },
      screen);
  QTest::mouseClick(screen->printButton(), Qt::LeftButton);
  return *seen;
}

}  // namespace

// The tests share one program and data folder started in initTestCase. The values a screen puts in
// the store are expected to be gone again once it closes.
class TstFeeScreens : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<QtUi> ui_;
  std::unique_ptr<app::Program> program_;

  // Returns nullptr if the window never becomes active, which each test's QVERIFY(screen) turns
  // into a failure.
  template <class Screen>
  std::unique_ptr<Screen> Open() {
    auto screen = std::make_unique<Screen>(*program_);
    screen->show();
    screen->activateWindow();
    if (!QTest::qWaitForWindowActive(screen.get())) return nullptr;
    return screen;
  }

  // Every input and result of the screen has its control, named for the
  // people who cannot see it.
  static void EveryValueHasItsControl(FeeScreenDialog* screen, const app::FeeScreenSpec& spec) {
    // Element i of an array value carries an _i suffix; i == 0 stands for a plain value with no
    // suffix. For example, ("WNTOTALART", 8) gives WNTOTALART_8.
    const auto name = [](const std::string& n, int i) {
      return QString::fromStdString(n) + (i > 0 ? "_" + QString::number(i) : QString());
    };
    for (const app::FeeInput& input : spec.inputs) {
      // A number input with a length is an array, checked from element 1 up to its length; every
      // other input is a single control at i = 0. For example, a length of 3 gives name_1, name_2
      // and name_3.
      for (int i = input.length > 0 && input.kind == app::FeeInput::Kind::kNumber ? 1 : 0;
           i <= (input.kind == app::FeeInput::Kind::kNumber ? input.length : 0); ++i) {
        QWidget* control = nullptr;
        // Logical inputs are check boxes, inputs with choices are radio groups, and the rest are
        // masked fields.
        if (input.kind == app::FeeInput::Kind::kLogical)
          control = screen->box(name(input.name, i));
        else if (input.choices > 0)
          control = screen->choice(name(input.name, i));
        else
          control = screen->field(name(input.name, i));
        QVERIFY2(control != nullptr, qPrintable(name(input.name, i)));
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(name(input.name, i)));
      }
    }
    for (const app::FeeResult& result : spec.results) {
      if (result.name == "WNTOTAL") continue;  // the totals box shows it
      // Result arrays run from element 1 to elements, while a plain result is checked once; each
      // must be a read-only field.
      for (int i = result.elements > 0 ? 1 : 0; i <= result.elements; ++i) {
        MaskedField* f = screen->field(name(result.name, i));
        QVERIFY2(f != nullptr && f->isReadOnly(), qPrintable(name(result.name, i)));
      }
    }
    // Beyond the spec, every named line edit and button must carry an accessible name. Unnamed
    // widgets and Qt's own qt_-prefixed ones are skipped.
    for (QWidget* w : screen->findChildren<QWidget*>()) {
      if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)) {
        if (w->objectName().startsWith(QLatin1String("qt_")) || w->objectName().isEmpty()) continue;
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
      }
    }
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(EnsureBitmaps(dir_.path()).isEmpty());
    ui_ = std::make_unique<QtUi>(nullptr);
    program_ = std::make_unique<app::Program>(*FileSystem::Default(), *ui_);
    QVERIFY(app::StartProgram(*program_, dir_.path().toStdString()));
    // The start-up value checked here. Several expected fees below are exact multiples of it; for
    // example, 1,134.00 is 20 × 56.70.
    QCOMPARE(program_->values.GetNumber("W_NSALMINZONA"), 56.70);
  }
  void cleanupTestCase() { QVERIFY(program_->tables.CloseAll().ok()); }

  void ribbonButtonsOpenTheChooserAndTheScreens() {
    CommandMap commands;
    AddFeeCommands(commands, *program_, nullptr);
    // The ribbon buttons are wired from the same command map that the direct call below uses.
    Ribbon ribbon(MainRibbonSpec(), commands, dir_.path());
    QToolButton* fees = ribbon.button("Aranceles notariales");
    QToolButton* duties = ribbon.button("Derechos de registro");
    QVERIFY(fees != nullptr && fees->isEnabled());
    QVERIFY(duties != nullptr && duties->isEnabled());

    // "Aranceles notariales": the chooser offers both states; "Edo. Mex."
    // chosen opens its screen.
    QString chooser_title = "-", tooltip, screen_title;
    QStringList states;
    int preselected = -1;
    // The screen handler is armed inside the chooser handler, so it waits for the screen that
    // accepting the chooser opens.
    WhenShown<StateChooserDialog>([&](StateChooserDialog* chooser) {
      chooser_title = chooser->windowTitle();
      for (int i = 0; i < chooser->stateList()->count(); ++i) states << chooser->stateList()->itemText(i);
      preselected = chooser->stateList()->currentIndex();
      tooltip = chooser->acceptButton()->toolTip();
      QVERIFY(chooser->acceptButton()->hasBitmap());
      WhenShown<EdomexFeesDialog>([&](EdomexFeesDialog* screen) {
        screen_title = screen->windowTitle();
        CloseScreen(screen);
      });
      // Index 1 is "Edo. Mex." in the list read just above, replacing the preselected index 0.
      chooser->stateList()->setCurrentIndex(1);
      QTest::mouseClick(chooser->acceptButton(), Qt::LeftButton);
    });
    commands["CALCULAARANCELES"]();
    // The chooser has no window title.
    QCOMPARE(chooser_title, QString());
    QCOMPARE(states, QStringList({"Aguascalientes", "Edo. Mex."}));
    QCOMPARE(preselected, 0);
    QCOMPARE(tooltip, QStringLiteral("Acepta Seleccion"));
    QCOMPARE(screen_title, QStringLiteral("Calculo de Aranceles Edo. Mex."));

    // Closed with the close box, the state shown still opens: Aguascalientes.
    screen_title.clear();
    // The chooser is closed without accepting, yet the state it shows, index 0, still opens its
    // screen.
    WhenShown<StateChooserDialog>([&](StateChooserDialog* chooser) {
      WhenShown<AgsFeesDialog>([&](AgsFeesDialog* screen) {
        screen_title = screen->windowTitle();
        CloseScreen(screen);
      });
      chooser->close();
    });
    // This time the ribbon button is clicked instead of calling the command directly.
    QTest::mouseClick(fees, Qt::LeftButton);
    QCOMPARE(screen_title, QStringLiteral("Calculo de Aranceles Aguascalientes"));

    // "Derechos de registro": the chooser with "Edo. Mex." alone.
    states.clear();
    screen_title.clear();
    WhenShown<StateChooserDialog>([&](StateChooserDialog* chooser) {
      for (int i = 0; i < chooser->stateList()->count(); ++i) states << chooser->stateList()->itemText(i);
      WhenShown<EdomexDutiesDialog>([&](EdomexDutiesDialog* screen) {
        screen_title = screen->windowTitle();
        CloseScreen(screen);
      });
      QTest::mouseClick(chooser->acceptButton(), Qt::LeftButton);
    });
    QTest::mouseClick(duties, Qt::LeftButton);
    QCOMPARE(states, QStringList({"Edo. Mex."}));
    QCOMPARE(screen_title, QStringLiteral("Calculo de derechos de registro Edo. Mex."));
    QVERIFY(!program_->values.Has("WNTOTAL"));  // the screens' values go with them
  }

  void agsScreenEndToEnd() {
    auto screen = Open<AgsFeesDialog>();
    QVERIFY(screen);
    EveryValueHasItsControl(screen.get(), app::AgsFeeScreen());
    FolderPages* folder = screen->folder();
    QCOMPARE(folder->count(), 2);
    QCOMPARE(folder->tabText(0), QStringLiteral("Aranceles 1"));
    QCOMPARE(folder->tabText(1), QStringLiteral("Aranceles 2"));
    QCOMPARE(screen->printButton()->toolTip(), QStringLiteral("Imprimir Calculo"));
    QCOMPARE(screen->nextButton()->toolTip(), QStringLiteral("SIguiente paso"));
    QCOMPARE(screen->previousButton()->toolTip(), QStringLiteral("Anterior paso"));
    QVERIFY(screen->quitButton()->hasBitmap() && screen->printButton()->hasBitmap());
    QCOMPARE(screen->subtotalField()->text(), Shown(0));

    // Two 7-IV rows: the larger whole, the other by half.
    TypeAndLeave(screen->field("WNART71"), "100000");
    TypeAndLeave(screen->field("WNART72"), "200000");
    // The 200,000 act is charged whole at 1,850.50, the 100,000 act at half at 675.25, and the
    // subtotal is their sum.
    QCOMPARE(screen->field("WNNETOART71")->text(), Shown(675.25));
    QCOMPARE(screen->field("WNNETOART72")->text(), Shown(1850.50));
    QCOMPARE(screen->subtotalField()->text(), Shown(2525.75));
    // 16 % of 2,525.75 is 404.12, and the total is 2,525.75 + 404.12.
    QCOMPARE(screen->vatField()->text(), Shown(404.12));  // 404.12
    QCOMPARE(screen->totalField()->text(), Shown(2929.87));

    // Act 11 by 3: the night box waits for outside hours.
    TypeAndLeave(screen->field("WNART11"), "3");
    BoundCheckBox* hours = screen->box("WLART11FUERAHORA");
    BoundCheckBox* night = screen->box("WLART11DE20A8");
    QVERIFY(!night->isEnabled());
    // Outside hours adds half of the 2,551.50 base: 2,551.50 + 1,275.75 = 3,827.25.
    Tick(hours);
    QVERIFY(night->isEnabled());
    QCOMPARE(screen->field("WNNETOART11")->text(), Shown(2551.50 + 1275.75));
    // With the night box, the act comes to 5,103.00, twice 2,551.50.
    Tick(night);
    QCOMPARE(screen->field("WNNETOART11")->text(), Shown(5103.00));
    // This box adds 283.50 to 5,103.00.
    Tick(screen->box("WLFUERANOTART11"));
    QCOMPARE(screen->field("WNNETOART11")->text(), Shown(5386.50));
    Tick(hours);  // unticking outside hours clears the night box
    QVERIFY(!night->isChecked() && !night->isEnabled());
    QVERIFY(!program_->values.GetLogical("WLART11DE20A8"));
    // Back to 2,551.50 plus the 283.50 from WLFUERANOTART11, which stays ticked.
    QCOMPARE(screen->field("WNNETOART11")->text(), Shown(2835.00));
    QCOMPARE(screen->subtotalField()->text(), Shown(2525.75 + 2835.00));

    // Page 2 by its button, a sheet act, and back.
    QTest::mouseClick(screen->nextButton(), Qt::LeftButton);
    QCOMPARE(folder->currentIndex(), 1);
    TypeAndLeave(screen->field("WNART17FOJAS"), "4");
    TypeAndLeave(screen->field("WNART17"), "1");
    QCOMPARE(screen->field("WNNETOART17")->text(), Shown(680.40));
    TypeAndLeave(screen->field("WNART26TRANHOSPALIM"), "500");
    // The 500 is counted in the subtotal as typed, next to the earlier acts.
    QCOMPARE(screen->subtotalField()->text(), Shown(2525.75 + 2835.00 + 680.40 + 500));
    QTest::mouseClick(screen->previousButton(), Qt::LeftButton);
    QCOMPARE(folder->currentIndex(), 0);

    // An other concept's text; a negative amount is refused.
    Activate(screen.get());
    TypeAndLeave(screen->field("WCOTROCONC1"), "Gastos de gestoria");
    // kept at the width the value was declared with, as typed into a fixed-width field
    const std::string other = program_->values.GetText("WCOTROCONC1");
    // Trailing spaces are cut before comparing; an all-space value gives npos + 1 = 0, and so an
    // empty string.
    QCOMPARE(other.substr(0, other.find_last_not_of(' ') + 1), std::string("Gastos de gestoria"));
    TypeAndLeave(screen->field("WNOTROCONC1"), "-5");
    // The refused -5 leaves zero in the store.
    QCOMPARE(program_->values.GetNumber("WNOTROCONC1"), 0.0);

    // "Imprimir": the client box, then the preview.
    const PrintSeen seen = Print(screen.get(), "Juan Perez");
    // The client box has no title; its label reads Cliente.
    QCOMPARE(seen.title, QString());
    QCOMPARE(seen.prompt, QStringLiteral("Cliente"));
    QVERIFY(seen.preview);
    QCOMPARE(seen.pages, 1);

    // The exit question: no keeps the screen, yes closes it.
    BoxSeen box;
    // The answer is armed before the click, and box receives the text and title of the question it
    // answers.
    vadrel::testing::AnswerBox(&box, QMessageBox::No);
    QTest::mouseClick(screen->quitButton(), Qt::LeftButton);
    QCOMPARE(box.text, QStringLiteral("¿Desea Salir del Calculo?"));
    QCOMPARE(box.title, QStringLiteral("Salir"));
    QVERIFY(screen->isVisible());
    // Reset so that the second question's text is read fresh.
    box = {};
    vadrel::testing::AnswerBox(&box, QMessageBox::Yes);
    screen->close();  // the close box asks too
    QCOMPARE(box.text, QStringLiteral("¿Desea Salir del Calculo?"));
    QVERIFY(!screen->isVisible());
  }

  void edomexScreenEndToEnd() {
    auto screen = Open<EdomexFeesDialog>();
    QVERIFY(screen);
    EveryValueHasItsControl(screen.get(), app::EdomexFeeScreen());
    QCOMPARE(screen->folder()->count(), 1);
    QCOMPARE(screen->folder()->tabText(0), QStringLiteral("Aranceles 1"));

    TypeAndLeave(screen->field("WNMONTOART1"), "10000");
    QCOMPARE(screen->field("WNTOTALART_1")->text(), Shown(2060.60));

    // Item 8: its two boxes wait for it, and keep their values without it.
    BoundCheckBox* simplified = screen->box("WLSIMPLART8");
    QVERIFY(!simplified->isEnabled());
    Tick(screen->box("WLART8"));
    QVERIFY(simplified->isEnabled());
    QCOMPARE(screen->field("WNTOTALART_8")->text(), Shown(1134.00));
    Tick(simplified);
    QCOMPARE(screen->field("WNTOTALART_8")->text(), Shown(567.00));
    Tick(screen->box("WLART8"));
    // Unticking item 8 closes the simplified box but leaves it ticked, and the item's total drops
    // to 0.
    QVERIFY(!simplified->isEnabled() && simplified->isChecked());
    QCOMPARE(screen->field("WNTOTALART_8")->text(), Shown(0));

    // Item 9: the amount is closed while the start box is ticked.
    Tick(screen->box("WLART9"));
    Tick(screen->box("WLINICIOART9"));
    // The start box closes the amount field, and the item's total is 1,644.30 without an amount.
    QVERIFY(!screen->field("WNMONTOART9")->isEnabled());
    QCOMPARE(screen->field("WNTOTALART_9")->text(), Shown(1644.30));

    // Item 16: "A. Parroquial" by 2 sheets; "sin valor" closes the choice.
    BoundRadioGroup* kind = screen->choice("WNTDOCTOART16");
    // The radio group starts at value 1.
    QCOMPARE(kind->value(), 1);
    TypeAndLeave(screen->field("WNNUMHOJASART16"), "2");
    QCOMPARE(screen->field("WNTOTALART_16")->text(), Shown(113.40));
    // The option at index 1 stores value 2 and raises the item to 1,134.00.
    Tick(kind->options().at(1));
    QCOMPARE(program_->values.GetNumber("WNTDOCTOART16"), 2.0);
    QCOMPARE(screen->field("WNTOTALART_16")->text(), Shown(1134.00));
    Tick(screen->box("WLSINVALORART16"));
    QVERIFY(!kind->isEnabled() && !screen->field("WNNUMHOJASART16")->isEnabled());
    // "Sin valor" closes the choice and the sheet count, and the item costs 170.10.
    QCOMPARE(screen->field("WNTOTALART_16")->text(), Shown(170.10));

    // 2,060.5999 + 1,644.30 + 170.10
    QCOMPARE(screen->subtotalField()->text(), Shown(3874.9999));
    // 16 % of 3,874.9999 is 619.99998, shown as 620.00.
    QCOMPARE(screen->vatField()->text(), Shown(620.00));
    QCOMPARE(screen->totalField()->text(), Shown(4494.9999));

    // An empty client still reaches the preview.
    const PrintSeen seen = Print(screen.get(), "");
    QCOMPARE(seen.prompt, QStringLiteral("Cliente"));
    QVERIFY(seen.preview);
    CloseScreen(screen.get());
    QVERIFY(!screen->isVisible());
  }

  void dutiesScreenEndToEnd() {
    auto screen = Open<EdomexDutiesDialog>();
    QVERIFY(screen);
    EveryValueHasItsControl(screen.get(), app::EdomexDutyScreen());
    QCOMPARE(screen->folder()->tabText(0), QStringLiteral("Derechos 1"));

    TypeAndLeave(screen->field("WNMONTOART77"), "196562.01");
    // 196,562.01 gives a whole duty of 3,966.
    QCOMPARE(screen->field("WNIMPART77")->text(), Shown(3966));

    // 83-d: the sub-boxes wait for it and exclude each other.
    BoundCheckBox* acquisition = screen->box("WLADQUI83D");
    BoundCheckBox* land = screen->box("WLTERR83D");
    QVERIFY(!acquisition->isEnabled() && !land->isEnabled());
    Tick(screen->box("WLART83D"));
    // Ticking 83-d alone puts 717 in element 4 of WAIMP83.
    QCOMPARE(screen->field("WAIMP83_4")->text(), Shown(717));
    Tick(acquisition);
    QCOMPARE(screen->field("WAIMP83_4")->text(), Shown(125));
    // Ticking land unticks acquisition, both on screen and in the store.
    Tick(land);
    QVERIFY(land->isChecked() && !acquisition->isChecked());
    QVERIFY(!program_->values.GetLogical("WLADQUI83D"));
    QCOMPARE(screen->field("WAIMP83_4")->text(), Shown(311));

    // Art. 88 VII by 5: once.
    TypeAndLeave(screen->field("WACANT88_7"), "5");
    // Element 7 of the field is index 6 of the zero-based WACANT88 list.
    QCOMPARE(program_->values.Find("WACANT88")->list().at(6).number(), 5.0);
    QCOMPARE(screen->field("WAIMP88_7")->text(), Shown(1035));
    // 3,966 + 311 + 1,035 = 5,312; 16 % of that is 849.92, and the total is 6,161.92.
    QCOMPARE(screen->subtotalField()->text(), Shown(3966 + 311 + 1035));
    QCOMPARE(screen->vatField()->text(), Shown(849.92));
    QCOMPARE(screen->totalField()->text(), Shown(6161.92));

    const PrintSeen seen = Print(screen.get(), "Ana");
    QVERIFY(seen.preview);
    CloseScreen(screen.get());
    QVERIFY(!screen->isVisible());
  }
};

}  // namespace vadrel::ui

QTEST_MAIN(vadrel::ui::TstFeeScreens)
#include "tst_fee_screens.moc"
