// The table screens driven as a user would, for the tariff and the
// adjustment tables: the editor's fields, rows and buttons, its refusals,
// the list's search, print and workbook export, and the ribbon commands.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "xlsx_cells.h"
#include "core/base/picture.h"
#include "app/messages/error_messages.h"
#include "fit_check.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "ui/interaction/qt_ui.h"
#include "ui/kit/table_grid.h"
#include "modal_driver.h"
#include "ui/shell/bitmaps.h"
#include "ui/reference/tariff_commands.h"
#include "ui/reference/tariff_editor.h"
#include "ui/reference/tariff_list_dialog.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

using vadrel::testing::BoxText;
using vadrel::testing::Press;
using vadrel::testing::WhenModal;

namespace vadrel::ui {
namespace {

// Maps the data column "which" to a family: 0 selects the tariff tables and any other value
// selects the adjustment tables.
const app::TableFamily& FamilyOf(int which) {
  return which == 0 ? app::TariffFamily() : app::AdjustmentFamily();
}

// The focused widget is looked up again for every character. If the first key moves focus to an
// editor that the grid opens, the later keys follow it.
void Type(const QString& text) {
  for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// Types into a header field and confirms it with Enter.
void Enter(MaskedField* field, const QString& text) {
  // Selecting all and erasing before typing makes the new text replace whatever the field already
  // held instead of being added to it.
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace

// The tests share one program and one UI, both built in initTestCase. Because init empties both
// families before each test function, every test starts with no tables on file.
class TestTariffScreens : public QObject {
  Q_OBJECT

 private:
  // Holds the bitmaps and the program's data opened by StartProgram, and is handed to every editor
  // and list as their directory.
  QTemporaryDir dir_;
  // Declared before program_, so it is destroyed after it; program_ is built from a reference to
  // *ui_ and must not outlive it.
  std::unique_ptr<QtUi> ui_;
  std::unique_ptr<app::Program> program_;

  // Builds a new operations object over the shared program on each call, so no cursor state is
  // kept between helpers.
  app::TariffTables Ops(int which) { return app::TariffTables(*program_, FamilyOf(which)); }
  // The record numbers of a table's rows, which must be readable here.
  static std::vector<uint32_t> RowsOf(app::TariffTables& ops, int number) {
    std::vector<uint32_t> recnos;
    const Status st = ops.RowsOf(number, &recnos);
    // A failure is only warned about. The caller then gets whatever was collected, possibly
    // nothing, and its own checks fail instead of this helper.
    if (!st.ok()) qWarning("%s", st.ToString().c_str());
    return recnos;
  }

  // Puts a table on file through the operations: rows whose lower limit is
  // 100 times their position.
  void OnFile(int which, int number, const std::string& name, int rows) {
    app::TariffTables ops = Ops(which);
    // Rows are made and numbered under number order, and RowsOf then returns them in that order.
    // For rows = 3 the loop writes LInf 100, 200 and 300.
    QVERIFY(ops.UseNumberOrder());
    QVERIFY(ops.MakeRows(rows, number));
    int i = 0;
    for (uint32_t recno : RowsOf(ops, number)) {
      QVERIFY(ops.rows()->GoTo(recno).ok());
      QVERIFY(ops.rows()->PutNumber("LInf", 100.0 * ++i).ok());
      // Each row is committed on its own, so every value is on file before Save runs.
      QVERIFY(ops.rows()->Commit().ok());
    }
    // Save shows a confirmation box, so the handler must be queued first; pressing Ok lets Save
    // return instead of blocking the test.
    WhenModal([](QWidget* w) { Press(w, QMessageBox::Ok); });  // "Alta Efectuada"
    QVERIFY(ops.Save(app::EditMode::kAlta, app::TableHeader{number, name, Date::FromYmd(2012, 1, 1), rows, 0}));
  }
  // Returns one numeric field from every row of a table, in row order. An empty result means the
  // table has no rows on file, or a row could not be reached.
  std::vector<double> Field(int which, int number, const char* field) {
    app::TariffTables ops = Ops(which);
    std::vector<double> out;
    for (uint32_t recno : RowsOf(ops, number)) {
      if (!ops.rows()->GoTo(recno).ok()) return {};
      out.push_back(ops.rows()->GetNumber(field));
    }
    return out;
  }
  int HeaderCount(int which) {
    xbase::Table* t = Ops(which).headers();
    int n = 0;
    // Counts header records from the top until Eof or a failed Skip.
    for (Status st = t->GoTop(); st.ok() && !t->Eof(); st = t->Skip(1)) ++n;
    return n;
  }
  // Clears both families.
  void Clear() {
    for (int which : {0, 1}) {
      for (const std::string& alias : {FamilyOf(which).headers, FamilyOf(which).rows}) {
        xbase::Table* t = program_->tables.Get(alias);
        // Clearing the scope makes every record reachable before deleting.
        t->ClearScope();
        // The loop goes back to the top after each delete instead of skipping forward, so it never
        // depends on where the cursor lands after a deletion.
        for (Status st = t->GoTop(); st.ok() && !t->Eof(); st = t->GoTop()) {
          QVERIFY(t->Delete().ok());
          QVERIFY(t->Commit().ok());
        }
        // Releases any locks that the previous test's editors left on these tables.
        QVERIFY(t->UnlockAll().ok());
      }
    }
  }
  // Returns null if Prepare fails or the window never becomes active. The tests need an active
  // window because their key clicks go to the focused widget.
  std::unique_ptr<TariffEditor> Editor(int which, app::EditMode mode) {
    auto editor = std::make_unique<TariffEditor>(*program_, FamilyOf(which), mode, dir_.path());
    if (!editor->Prepare()) return nullptr;
    editor->show();
    editor->activateWindow();
    if (!QTest::qWaitForWindowActive(editor.get())) return nullptr;
    return editor;
  }
  // Stores text into a row cell with Enter (or another ending key).
  void Store(TableGrid* grid, int row, int column, const QString& text, Qt::Key ending = Qt::Key_Return) {
    // Makes the cell current, then types into it. Only the ending key decides whether the value is
    // stored: Enter stores it, while Tab is used below to show that nothing is written.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    Type(text);
    QTest::keyClick(QApplication::focusWidget(), ending);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // An empty result from EnsureBitmaps is required before the program starts.
    QVERIFY(EnsureBitmaps(dir_.path()).isEmpty());
    ui_ = std::make_unique<QtUi>(nullptr);
    program_ = std::make_unique<app::Program>(*FileSystem::Default(), *ui_);
    QVERIFY(app::StartProgram(*program_, dir_.path().toStdString()));
  }
  // Closes every table the program opened, after the last test.
  void cleanupTestCase() { QVERIFY(program_->tables.CloseAll().ok()); }
  // Qt Test calls this before each test function, so both families start empty each time.
  void init() { Clear(); }

  // Shared data table with one row per family. The other _data functions reuse it.
  void families_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("tariff") << 0;
    QTest::newRow("adjustment") << 1;
  }

  void rowsThenCancelLeavesNothing_data() { families_data(); }
  // Each way of leaving a new-table editor without accepting must take back rows that were already
  // written. The rows exist on file as soon as the row count is confirmed, yet afterwards no row
  // and no header may remain.
  void rowsThenCancelLeavesNothing() {
    QFETCH(int, which);
    struct Case {
      const char* ending;
      std::function<void(TariffEditor*)> leave;
    };
    const std::vector<Case> cases = {
        {"Cancelar", [](TariffEditor* e) { e->cancelButton()->click(); }},
        {"close box", [](TariffEditor* e) { e->close(); }},
        {"Escape", [](TariffEditor* e) { QTest::keyClick(e, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
      auto editor = Editor(which, app::EditMode::kAlta);
      QVERIFY(editor != nullptr);
      QCOMPARE(editor->windowTitle(), QString::fromStdString(FamilyOf(which).editor_caption));
      QVERIFY(!editor->removeButton()->isEnabled());
      QCOMPARE(editor->grid()->model()->rowCount(), 0);
      Enter(editor->numberField(), "5");
      Enter(editor->rowsField(), "3");
      Enter(editor->rowsField(), "3");  // leaving "Renglones" again
      // Confirming the same count twice still gives 3 rows, not 6.
      QCOMPARE(editor->grid()->model()->rowCount(), 3);
      QCOMPARE(Field(which, 5, "Numero").size(), size_t{3});
      c.leave(editor.get());
      QVERIFY2(!editor->isVisible(), c.ending);
      QVERIFY2(Field(which, 5, "Numero").empty(), c.ending);
      QCOMPARE(HeaderCount(which), 0);
    }
  }

  void usedNumberIsRefusedAsTyped_data() { families_data(); }
  // Table 7 already exists with lower limits 100 and 200. Typing 7 must show the text of message 7
  // at once and reset the field to 0.
  void usedNumberIsRefusedAsTyped() {
    QFETCH(int, which);
    OnFile(which, 7, "Original", 2);
    auto editor = Editor(which, app::EditMode::kAlta);
    QVERIFY(editor != nullptr);
    QString shown;
    WhenModal([&](QWidget* w) {
      shown = BoxText(w);
      Press(w, QMessageBox::Ok);
    });
    Enter(editor->numberField(), "7");
    QCOMPARE(shown.toStdString(), app::ErrorMessageFor(7).text);
    QCOMPARE(editor->numberField()->number(), 0.0);
    Enter(editor->rowsField(), "4");
    editor->cancelButton()->click();
    // Cancelling leaves the existing table exactly as it was: its rows and its single header
    // remain. The 4 rows confirmed after the refusal are not attached to table 7.
    QCOMPARE(Field(which, 7, "LInf"), (std::vector<double>{100, 200}));
    QCOMPARE(HeaderCount(which), 1);
  }

  // Accepting with only a number entered must show message 8 and keep the editor open.
  void incompleteDataKeepsTheEditorOpen() {
    auto editor = Editor(0, app::EditMode::kAlta);
    QVERIFY(editor != nullptr);
    Enter(editor->numberField(), "4");
    QString shown;
    WhenModal([&](QWidget* w) {
      shown = BoxText(w);
      Press(w, QMessageBox::Ok);
    });
    editor->acceptButton()->click();
    QCOMPARE(shown.toStdString(), app::ErrorMessageFor(8).text);
    QVERIFY(editor->isVisible());
    editor->cancelButton()->click();
  }

  void newTableIsSaved_data() { families_data(); }
  void newTableIsSaved() {
    QFETCH(int, which);
    auto editor = Editor(which, app::EditMode::kAlta);
    QVERIFY(editor != nullptr);
    Enter(editor->numberField(), "12");
    Enter(editor->nameField(), "Tarifa 2012");
    // The date is typed as bare digits, day then month then year, and the test checks it is stored
    // as 1 January 2012.
    Enter(editor->dateField(), "01012012");
    Enter(editor->rowsField(), "2");
    QString shown;
    WhenModal([&](QWidget* w) {
      shown = BoxText(w);
      Press(w, QMessageBox::Ok);
    });
    editor->acceptButton()->click();
    QCOMPARE(shown, QString("Alta Efectuada"));
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    xbase::Table* t = Ops(which).headers();
    QVERIFY(t->GoTop().ok());
    QCOMPARE(t->GetString("Nombre"), std::string("Tarifa 2012"));
    QCOMPARE(t->GetNumber("Rengs"), 2.0);
    QCOMPARE(t->GetDate("Vigencia"), Date::FromYmd(2012, 1, 1));
    QCOMPARE(Field(which, 12, "Numero").size(), size_t{2});
    // After a successful save, the new header record must not be left locked.
    QVERIFY(!t->IsLocked(t->RecNo()));
  }

  // Existing table 1 has lower limits 100, 200 and 300. In edit mode the number cannot change, and
  // removal is allowed.
  void tariffLowerLimitCarries() {
    OnFile(0, 1, "Tarifa", 3);
    QVERIFY(Ops(0).headers()->GoTop().ok());
    auto editor = Editor(0, app::EditMode::kEdita);
    QVERIFY(editor != nullptr);
    QVERIFY(!editor->numberField()->isEnabled());
    QVERIFY(editor->removeButton()->isEnabled());
    TableGrid* grid = editor->grid();
    QCOMPARE(editor->shownText(0, 0).trimmed(), QString("1"));
    Store(grid, 1, 1, "1000.01");
    // Storing 1000.01 as row 1's lower limit sets row 0's upper limit to 1000.01 - 0.01 = 1000.00.
    QCOMPARE(Field(0, 1, "LSup")[0], 1000.00);
    QCOMPARE(grid->currentIndex().row(), 2);  // one row down
    // The upper limit column shows the carried value through the currency picture.
    QCOMPARE(editor->shownText(0, 2), QString::fromStdString(FormatPicture(1000, "$999,999,999.99")));
    Store(grid, 0, 1, "5");  // the first row carries nothing
    QCOMPARE(Field(0, 1, "LSup"), (std::vector<double>{1000, 0, 0}));
    Store(grid, 2, 1, "777", Qt::Key_Tab);  // not Enter: nothing stored
    QCOMPARE(Field(0, 1, "LInf")[2], 300.0);
    // The upper limit column cannot be edited in a tariff table; it is only set by carrying.
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable));
    editor->cancelButton()->click();
    // Cancelling in edit mode keeps the cells that were already stored: 5, 1000.01, and the
    // untouched 300.
    QCOMPARE(Field(0, 1, "LInf"), (std::vector<double>{5, 1000.01, 300}));  // cells stay
  }

  // Every cell of the rows, "Porc" of 50 pixels included, shows its figure
  // whole at the font in use, before and after a value is stored.
  void everyCellShowsItsFigureWhole_data() { families_data(); }
  // Stores a value in the last column of row 2, then requires every cell to show its text whole.
  // The check runs once at the current font and again 6 points larger, so the column widths must
  // follow the font.
  void everyCellShowsItsFigureWhole() {
    QFETCH(int, which);
    OnFile(which, 1, "Tabla", 3);
    QVERIFY(Ops(which).headers()->GoTop().ok());
    auto editor = Editor(which, app::EditMode::kEdita);
    QVERIFY(editor != nullptr);
    TableGrid* grid = editor->grid();
    const int last = grid->model()->columnCount() - 1;
    Store(grid, 2, last, which == 0 ? "35" : "123456.1234");
    auto all_fit = [grid] {
      for (int row = 0; row < grid->model()->rowCount(); ++row)
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
          // A non-empty result is the cut-off text, and it is reported with its row and column.
          const QString cut = testing::CellCut(grid, grid->model()->index(row, column));
          QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1,%2: %3").arg(row).arg(column).arg(cut)));
        }
    };
    all_fit();
    // The tariff value 35 shows as a percentage with two decimals; the adjustment value shows with
    // six decimals.
    QCOMPARE(grid->model()->data(grid->model()->index(2, last)).toString().trimmed(),
             which == 0 ? QString("35.00%") : QString("123456.123400"));
    QFont larger = editor->font();
    larger.setPointSize(larger.pointSize() + 6);
    editor->setFont(larger);
    all_fit();
    editor->cancelButton()->click();
  }

  // A new adjustment table proposes row r as number r, running from r.00 to r.99.
  void adjustmentRowsProposeYears() {
    auto editor = Editor(1, app::EditMode::kAlta);
    QVERIFY(editor != nullptr);
    Enter(editor->numberField(), "3");
    Enter(editor->rowsField(), "3");
    struct Row {
      const char* number;
      const char* from;
      const char* to;
    };
    const Row rows[] = {{"0", "0.00", "0.99"}, {"1", "1.00", "1.99"}, {"2", "2.00", "2.99"}};
    for (int r = 0; r < 3; ++r) {
      QCOMPARE(editor->shownText(r, 0).trimmed(), QString(rows[r].number));
      QCOMPARE(editor->shownText(r, 1).trimmed(), QString(rows[r].from));
      QCOMPARE(editor->shownText(r, 2).trimmed(), QString(rows[r].to));
    }
    TableGrid* grid = editor->grid();
    Store(grid, 1, 1, "1.5");
    // Storing 1.5 as row 1's lower limit makes row 0's upper limit 1.5 - 0.01 = 1.49.
    QCOMPARE(Field(1, 3, "LSup")[0], 1.49);
    Store(grid, 0, 2, "5");
    // An upper limit stored directly changes only its own row; row 1's lower limit stays at 1.5.
    QCOMPARE(Field(1, 3, "LSup"), (std::vector<double>{5, 1.99, 2.99}));
    QCOMPARE(Field(1, 3, "LInf"), (std::vector<double>{0, 1.5, 2}));
    editor->cancelButton()->click();
    QVERIFY(Field(1, 3, "Numero").empty());
  }

  // The refusal case is tried for the tariff family only.
  void deleteAsksAndRemovesRows_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("yes");
    QTest::newRow("tariff yes") << 0 << true;
    QTest::newRow("tariff no") << 0 << false;
    QTest::newRow("adjustment yes") << 1 << true;
  }
  void deleteAsksAndRemovesRows() {
    QFETCH(int, which);
    QFETCH(bool, yes);
    OnFile(which, 3, "Tres", 3);
    OnFile(which, 4, "Cuatro", 2);
    // The editor opens on the current header, and the assertions rely on table 3 being the top
    // one.
    QVERIFY(Ops(which).headers()->GoTop().ok());
    auto editor = Editor(which, app::EditMode::kEdita);
    QVERIFY(editor != nullptr);
    QString asked;
    WhenModal([&](QWidget* w) {
      asked = BoxText(w);
      Press(w, yes ? QMessageBox::Yes : QMessageBox::No);
    });
    editor->removeButton()->click();
    QCOMPARE(asked, QString("¿Desea borrar el registro?"));
    // The editor closes whether the answer is yes or no. With yes, only table 3's rows and header
    // go, and table 4 is untouched.
    QVERIFY(!editor->isVisible());
    QCOMPARE(Field(which, 3, "Numero").size(), static_cast<size_t>(yes ? 0 : 3));
    QCOMPARE(Field(which, 4, "Numero").size(), size_t{2});
    QCOMPARE(HeaderCount(which), yes ? 1 : 2);
  }

  // The tables are made in the order 12, 7, 30, but the list and the export show them by number:
  // 7, 12, 30.
  void listSearchesPrintsAndExports() {
    OnFile(0, 12, "Doce", 1);
    OnFile(0, 7, "Siete", 1);
    OnFile(0, 30, "Treinta", 1);
    TariffListDialog list(*program_, app::TariffFamily(), dir_.path());
    list.show();
    list.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QCOMPARE(list.windowTitle(), QString("Tablas Art. 154"));
    for (const char* caption : {"Nuevo", "Editar", "Imprimir", "A Excel", "Inicio", "Fin", "Salir"}) {
      QToolButton* b = list.button(caption);
      QVERIFY2(b != nullptr, caption);
      QCOMPARE(b->accessibleName(), QString(caption));
      QCOMPARE(b->size(), QSize(45, 45));
    }
    TableGrid* grid = list.grid();
    QVERIFY(grid->hasFocus());
    QCOMPARE(grid->model()->rowCount(), 3);
    QTest::keyClicks(grid, "12");
    QCOMPARE(list.searchLabel()->text(), QString("Cadena de Busqueda: 12"));
    QCOMPARE(grid->currentIndex().row(), 1);
    // Waiting longer than the keyboard input interval makes the next key start a new search
    // string, "3", instead of extending "12".
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QTest::keyClicks(grid, "3");
    QCOMPARE(list.searchLabel()->text(), QString("Cadena de Busqueda: 3"));
    QCOMPARE(grid->currentIndex().row(), 1);  // no table 003: the cursor stays
    list.button("Fin")->click();
    QCOMPARE(grid->currentIndex().row(), 2);
    list.button("Inicio")->click();
    QCOMPARE(grid->currentIndex().row(), 0);

    bool previewed = false;
    WhenModal([&](QWidget* w) {
      previewed = true;
      w->close();
    });
    list.button("Imprimir")->click();
    QVERIFY(previewed);
    // After printing, the cursor is on the last row, although Inicio had left it on row 0.
    QCOMPARE(grid->currentIndex().row(), 2);

    const QString path = dir_.filePath("tablas.xlsx");
    // The handler fills the file dialog's name field and presses Save, finding both by object
    // name. Any other modal window is closed, and the dialog is rejected if it is still open, so
    // the test cannot hang.
    WhenModal([&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (dialog == nullptr) {
        w->close();
        return;
      }
      auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      edit->setText(path);
      QTest::mouseClick(box->button(QDialogButtonBox::Save), Qt::LeftButton);
      if (dialog->isVisible()) dialog->reject();
    });
    list.button("A Excel")->click();
    QVERIFY(QFile::exists(path));
    const QStringList cells = vadrel::testing::XlsxCells(path);
    // The first row holds the column titles, followed by one row per table in number order.
    QCOMPARE(cells, (QStringList{"A1 #", "B1 Nombre", "A2 7", "B2 Siete", "A3 12", "B3 Doce", "A4 30",
                                 "B4 Treinta"}));
    list.button("Salir")->click();
    QVERIFY(!list.isVisible());
  }

  // The adjustment command must open the adjustment list. The tariff command must open its list,
  // from which Nuevo opens an editor; both window titles are joined into caption.
  void ribbonCommandsOpenTheLists() {
    CommandMap commands;
    AddTariffCommands(commands, *program_, nullptr);
    QVERIFY(commands.contains("BUSCAART154"));
    QVERIFY(commands.contains("BUSCATCONGRES"));
    QString caption;
    WhenModal([&](QWidget* w) {
      caption = w->windowTitle();
      // The cast assumes the modal window is the list that the command opened.
      static_cast<TariffListDialog*>(w)->button("Salir")->click();
    });
    commands["BUSCATCONGRES"]();
    QCOMPARE(caption, QString("Tabla de ajuste"));
    WhenModal([&](QWidget* w) {
      caption = w->windowTitle();
      static_cast<TariffListDialog*>(w)->button("Nuevo")->click();
    });
    // Two handlers are queued, one for the list and one for the editor that Nuevo opens from it.
    WhenModal(
        [&](QWidget* w) {
          caption += " / " + w->windowTitle();
          static_cast<TariffEditor*>(w)->cancelButton()->click();
          // A zero timer defers closing the list until the editor's modal loop has ended and the
          // list is the active modal window again.
          QTimer::singleShot(0, [] {
            if (auto* l = qobject_cast<TariffListDialog*>(QApplication::activeModalWidget()))
              l->button("Salir")->click();
          });
        },
        nullptr);
    commands["BUSCAART154"]();
    QCOMPARE(caption, QString("Tablas Art. 154 / Art. 154 Generales"));
  }
};

}  // namespace vadrel::ui

// Builds the application and runs each private slot as a test; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(vadrel::ui::TestTariffScreens)
#include "tst_tariff_screens.moc"
