// Table grid tests over real DBF tables in a temporary folder: pictures,
// Enter-only storing into the record on disk and the move after it, edits
// dropped by every other ending, frozen columns, row colours by position.

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include "core/base/file_system.h"
#include "core/base/picture.h"
#include "fit_check.h"
#include "ui/kit/party_key_columns.h"
#include "ui/kit/table_grid.h"
#include "core/xbase/table.h"

using vadrel::FileSystem;
using vadrel::xbase::FieldDef;
using vadrel::xbase::ShareMode;
using vadrel::xbase::Table;
using namespace vadrel::ui;

namespace {

// The month names serve as both the field names of the table and the column headers of the grid.
const QStringList kMonths = {"Enero",  "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                             "Julio",  "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
// Five integer places and twelve decimals, 18 characters in all, so 103.551 is shown as "
// 103.551000000000".
const char kIndexPicture[] = "99999.999999999999";
const QColor kEven(224, 236, 255);
const QColor kOdd(189, 211, 253);

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Types text as a user would: every key goes to the widget that has the
// focus at that moment (the grid for the first key, then its cell editor).
void Type(const QString& text) {
  // Focus is read again before every key because the first key opens the cell editor, which takes
  // the focus from the grid; toLatin1 limits the text to Latin-1 characters.
  for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// The INPC table: a year and twelve monthly indices, plus one rate column.
std::vector<FieldDef> IndexFields() {
  // The year is four digits with no decimals; each month takes 20 characters with 7 decimals.
  std::vector<FieldDef> fields = {{"Anio", 'N', 4, 0}};
  for (const QString& m : kMonths) fields.push_back({m.toStdString(), 'N', 20, 7});
  fields.push_back({"EneInt", 'N', 20, 7});
  return fields;
}

// Columns as the INPC editor lays them out: the year (frozen) and the months.
std::vector<GridColumn> IndexColumns() {
  std::vector<GridColumn> columns;
  // Fields in order: header, field name, display picture, edit picture, minimum width, editable,
  // alignment; the year has no edit picture and cannot be edited.
  columns.push_back({"Año", "Anio", "9999", "", 50, false, Qt::AlignRight | Qt::AlignVCenter});
  for (const QString& m : kMonths)
    columns.push_back({m, m.toStdString(), kIndexPicture, kIndexPicture, 110, true,
                       Qt::AlignRight | Qt::AlignVCenter});
  return columns;
}

class GridFixture {
 public:
  // Years are appended in the order given; the grid shows them by year.
  explicit GridFixture(const std::vector<int>& years) {
    // dir_ is declared before table_, so the table is destroyed before the temporary folder is
    // removed.
    path_ = dir_.filePath(QStringLiteral("TIndices.dbf")).toStdString();
    FileSystem& fs = *FileSystem::Default();
    // Each step runs only while ok_ is still true; the first failure leaves ok_ false and ok()
    // reports it.
    ok_ = Table::Create(fs, path_, IndexFields()).ok();
    if (!ok_) return;
    std::unique_ptr<Table> t;
    ok_ = Table::Open(fs, path_, ShareMode::kShared, &t).ok();
    if (!ok_) return;
    for (int y : years) {
      // 2011 gets fixed indices (103.551 and 104); any other year gets y − 1910.1234567 in
      // January, so 2010 gets 99.8765433, and 0 in February.
      ok_ = ok_ && t->Append().ok() && t->PutNumber("Anio", y).ok() &&
            t->PutNumber("Enero", y == 2011 ? 103.551 : y - 1910.1234567).ok() &&
            t->PutNumber("Febrero", y == 2011 ? 104.0 : 0).ok();
    }
    ok_ = ok_ && t->Commit().ok();
    if (!ok_) return;
    // The tag on strZero(Anio,4) orders records by year; the table is closed so it can be reopened
    // with the index.
    ok_ = t->AddTag("Anio", "strZero(Anio,4)").ok() && t->Close().ok();
    if (!ok_) return;
    // Reopened with the index attached, so the grid shows rows in year order: years appended as
    // 2012, 2010, 2011 appear as 2010, 2011, 2012.
    ok_ = Table::Open(fs, path_, ShareMode::kShared, &table_).ok() && table_->AttachIndex().ok();
  }

  bool ok() const { return ok_; }
  Table* table() { return table_.get(); }
  const std::string& path() const { return path_; }

  // The number in field of the record of year, read back from the file by a
  // fresh open of the table.
  double OnDisk(int year, const char* field) {
    // A separate open reads the value from the file, so it proves the store reached the disk and
    // not only the grid's table.
    std::unique_ptr<Table> t;
    if (!Table::Open(*FileSystem::Default(), path_, ShareMode::kShared, &t).ok()) return -1;
    // Walks every record in table order; returns −1 when the file cannot be opened or the year is
    // missing.
    for (vadrel::Status st = t->GoTop(); st.ok() && !t->Eof(); st = t->Skip(1))
      if (t->GetNumber("Anio") == year) return t->GetNumber(field);
    return -1;
  }

 private:
  QTemporaryDir dir_;
  std::string path_;
  bool ok_ = false;
  std::unique_ptr<Table> table_;
};

// A window holding one grid (and a line edit to take the focus elsewhere).
struct GridWindow {
  QWidget window;
  TableGrid* grid;
  QLineEdit* other;
  GridWindow() {
    // The layout is given the window, so the grid and line edit end up owned by the window.
    auto* layout = new QVBoxLayout(&window);
    grid = new TableGrid;
    grid->setAccessibleName(QStringLiteral("Tablas de INPC"));
    other = new QLineEdit;
    other->setAccessibleName(QStringLiteral("Otro"));
    layout->addWidget(grid);
    layout->addWidget(other);
    // 600 pixels is narrower than the thirteen columns, which makes the grid scroll sideways.
    window.resize(600, 300);
  }
  bool Open() {
    window.show();
    window.activateWindow();
    // Keys are sent to the focus widget, so the window must be active and the grid focused before
    // typing.
    if (!QTest::qWaitForWindowActive(&window)) return false;
    grid->setFocus();
    return grid->hasFocus();
  }
  QModelIndex Index(int row, int column) const { return grid->model()->index(row, column); }
  // Null when the focus is not on a line edit, that is, when no cell editor is open.
  QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
};

}  // namespace

class TableGridTest : public QObject {
  Q_OBJECT

 private slots:
  void showsRowsInTableOrderWithPictures_data();
  void showsRowsInTableOrderWithPictures();
  void enterStoresIntoRecordOnDiskAndMovesRight();
  void otherEndingsStoreNothing_data();
  void otherEndingsStoreNothing();
  void moveAfterStoreFollowsColumnThenGrid_data();
  void moveAfterStoreFollowsColumnThenGrid();
  void valueRecordRefusesIsNotStoredAndCursorStays();
  void onStoreCallbackMayChangeOtherRows();
  void frozenColumnStaysWhenScrollingSideways();
  void frozenEditableColumnIsEditedInPlace();
  void alternatingColoursByPosition();
  void cursorFollowsTableAndRefreshKeepsRecord();
  void indexColumnsShowEveryFigureWhole_data();
  void indexColumnsShowEveryFigureWhole();
  void partyColumnsShowEveryTextWholeOnOneLine();
  void badPartyKeysAreMarkedNotRefused();
};

void TableGridTest::showsRowsInTableOrderWithPictures_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("shown");
  QTest::newRow("first year") << 0 << 0 << "2010";
  QTest::newRow("last year") << 2 << 0 << "2012";
  // Row 1 is 2011 after sorting, so column 1 shows its January index in the 18-character picture.
  QTest::newRow("index") << 1 << 1 << "  103.551000000000";
  // Row 0 is 2010, whose January index was computed as 2010 − 1910.1234567.
  QTest::newRow("index of a computed year") << 0 << 1 << "   99.876543300000";
  QTest::newRow("zero") << 0 << 2 << "    0.000000000000";
}

void TableGridTest::showsRowsInTableOrderWithPictures() {
  QFETCH(int, row);
  QFETCH(int, column);
  QFETCH(QString, shown);
  GridFixture f({2012, 2010, 2011});
  QVERIFY(f.ok());
  TableGrid grid;
  grid.SetTable(f.table(), IndexColumns());
  QCOMPARE(grid.model()->rowCount(), 3);
  QCOMPARE(grid.model()->columnCount(), 13);
  QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Año"));
  QCOMPARE(grid.model()->data(grid.model()->index(row, column)).toString(), shown);
  // The screen's widths are the least; the figure always fits.
  QVERIFY(grid.columnWidth(0) >= 50);
  QVERIFY(grid.columnWidth(5) >= 110);
  // CellCut returns the part of the shown text that does not fit the cell, so an empty result
  // means the text is shown whole.
  const QString cut = vadrel::testing::CellCut(&grid, grid.model()->index(row, column));
  QVERIFY2(cut.isEmpty(), qPrintable(cut));
  QCOMPARE(grid.model()->data(grid.model()->index(row, column), Qt::TextAlignmentRole).toInt(),
           static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
}

void TableGridTest::enterStoresIntoRecordOnDiskAndMovesRight() {
  GridFixture f({2010, 2011, 2012});
  QVERIFY(f.ok());
  GridWindow w;
  w.grid->SetTable(f.table(), IndexColumns());
  w.grid->SetFrozenColumns(1);
  std::vector<std::pair<int, int>> stored;
  w.grid->SetOnStore([&](int row, int column) {
    stored.emplace_back(row, column);
    // The callback runs while the record of the stored row (2011) is current in the table.
    QCOMPARE(f.table()->GetNumber("Anio"), 2011.0);  // the record is current
  });
  QSignalSpy signal(w.grid, &TableGrid::cellStored);
  QVERIFY(w.Open());

  // Row 1 is 2011 and column 1 is January.
  w.grid->setCurrentIndex(w.Index(1, 1));
  Type(QStringLiteral("104.5"));  // typing opens the editor with the key
  QVERIFY(w.Editor() != nullptr);
  QCOMPARE(w.Editor()->text(), QStringLiteral("104.5"));
  // Before Enter, the typed value is only in the editor and the file still holds the old one.
  QCOMPARE(f.OnDisk(2011, "Enero"), 103.551);
  QTest::keyClick(w.Editor(), Qt::Key_Return);

  QCOMPARE(f.OnDisk(2011, "Enero"), 104.5);
  QCOMPARE(w.grid->model()->data(w.Index(1, 1)).toString(),
           Q(vadrel::FormatPicture(104.5, kIndexPicture)));
  QCOMPARE(w.grid->currentIndex(), w.Index(1, 2));  // one column to the right
  QVERIFY(w.grid->hasFocus());
  QCOMPARE(stored, (std::vector<std::pair<int, int>>{{1, 1}}));
  QCOMPARE(signal.count(), 1);

  // Enter on a cell opens its editor with the value; Enter again stores it.
  QTest::keyClick(w.grid, Qt::Key_Return);
  QVERIFY(w.Editor() != nullptr);
  // The editor shows the stored 104 without the picture's trailing zeros.
  QCOMPARE(w.Editor()->text(), QStringLiteral("104"));
  QVERIFY(w.Editor()->hasSelectedText());  // typing would replace it
  // End, then Backspace removes the "4", and "5.25" turns "10" into "105.25".
  QTest::keyClick(w.Editor(), Qt::Key_End);
  QTest::keyClick(w.Editor(), Qt::Key_Backspace);
  QTest::keyClicks(w.Editor(), "5.25");
  // The keypad's Enter stores just as Return does.
  QTest::keyClick(w.Editor(), Qt::Key_Enter);
  QCOMPARE(f.OnDisk(2011, "Febrero"), 105.25);
  QCOMPARE(w.grid->currentIndex(), w.Index(1, 3));
}

void TableGridTest::otherEndingsStoreNothing_data() {
  QTest::addColumn<QString>("ending");
  QTest::addColumn<int>("row_after");
  QTest::addColumn<int>("column_after");
  // Tab moves one column right and Shift+Tab one left without storing; Escape and a focus change
  // leave the cursor; a click moves it to the clicked cell.
  QTest::newRow("tab") << "tab" << 1 << 2;
  QTest::newRow("shift tab") << "backtab" << 1 << 0;
  QTest::newRow("escape") << "escape" << 1 << 1;
  QTest::newRow("click on another cell") << "click" << 2 << 3;
  QTest::newRow("focus to another control") << "focus" << 1 << 1;
}

void TableGridTest::otherEndingsStoreNothing() {
  QFETCH(QString, ending);
  QFETCH(int, row_after);
  QFETCH(int, column_after);
  GridFixture f({2010, 2011, 2012});
  QVERIFY(f.ok());
  GridWindow w;
  w.grid->SetTable(f.table(), IndexColumns());
  QSignalSpy signal(w.grid, &TableGrid::cellStored);
  QVERIFY(w.Open());

  w.grid->setCurrentIndex(w.Index(1, 1));
  Type(QStringLiteral("999"));
  QLineEdit* editor = w.Editor();
  QVERIFY(editor != nullptr);
  QCOMPARE(editor->text(), QStringLiteral("999"));
  QVERIFY(w.grid->isEditing());
  if (ending == "tab") {
    QTest::keyClick(editor, Qt::Key_Tab);
  } else if (ending == "backtab") {
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
  } else if (ending == "escape") {
    QTest::keyClick(editor, Qt::Key_Escape);
  } else if (ending == "click") {
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {},
                      w.grid->visualRect(w.Index(2, 3)).center());
  } else {
    QTest::mouseClick(w.other, Qt::LeftButton);
    // The focus moves through the event loop, so this waits for it.
    QTRY_VERIFY(w.other->hasFocus());
  }
  // The editor closes through the event loop, so the test waits for editing to end before looking
  // at the disk.
  QTRY_VERIFY(!w.grid->isEditing());
  QCOMPARE(f.OnDisk(2011, "Enero"), 103.551);
  QCOMPARE(w.grid->model()->data(w.Index(1, 1)).toString(),
           Q(vadrel::FormatPicture(103.551, kIndexPicture)));
  QCOMPARE(signal.count(), 0);
  QCOMPARE(w.grid->currentIndex(), w.Index(row_after, column_after));

  // Neither does a later move of the cursor or Enter elsewhere commit it.
  w.grid->setFocus();
  // Moving the cursor after the editor closed must not write the dropped value either.
  w.grid->setCurrentIndex(w.Index(0, 1));
  QCOMPARE(f.OnDisk(2011, "Enero"), 103.551);
}

void TableGridTest::moveAfterStoreFollowsColumnThenGrid_data() {
  QTest::addColumn<int>("grid_move");
  QTest::addColumn<int>("column_move");
  QTest::addColumn<int>("start_row");
  QTest::addColumn<int>("start_column");
  QTest::addColumn<int>("end_row");
  QTest::addColumn<int>("end_column");
  // Passed as int because the data table stores plain types; the test casts them back to GridMove.
  const int right = static_cast<int>(GridMove::kRight), down = static_cast<int>(GridMove::kDown),
            stay = static_cast<int>(GridMove::kStay), none = static_cast<int>(GridMove::kDefault);
  // After Enter the grid's move applies: down from (0,1) reaches (1,1), while on the last row or
  // last column the cursor stays.
  QTest::newRow("grid down") << down << none << 0 << 1 << 1 << 1;
  QTest::newRow("grid down, last row stays") << down << none << 2 << 1 << 2 << 1;
  QTest::newRow("grid right, last column stays") << right << none << 0 << 12 << 0 << 12;
  QTest::newRow("grid stay") << stay << none << 1 << 4 << 1 << 4;
  // A column's own move wins over the grid's: column 3 set to down goes from (0,3) to (1,3) even
  // though the grid moves right.
  QTest::newRow("column down over grid right") << right << down << 0 << 3 << 1 << 3;
  QTest::newRow("column right over grid down") << down << right << 1 << 3 << 1 << 4;
}

void TableGridTest::moveAfterStoreFollowsColumnThenGrid() {
  QFETCH(int, grid_move);
  QFETCH(int, column_move);
  QFETCH(int, start_row);
  QFETCH(int, start_column);
  QFETCH(int, end_row);
  QFETCH(int, end_column);
  GridFixture f({2010, 2011, 2012});
  QVERIFY(f.ok());
  GridWindow w;
  std::vector<GridColumn> columns = IndexColumns();
  // Only column 3 gets its own move; in the first four rows it is kDefault, so the grid's move
  // applies there.
  columns[3].move = static_cast<GridMove>(column_move);
  w.grid->SetTable(f.table(), columns);
  w.grid->SetMoveAfterStore(static_cast<GridMove>(grid_move));
  QVERIFY(w.Open());
  w.grid->setCurrentIndex(w.Index(start_row, start_column));
  Type(QStringLiteral("7"));
  QVERIFY(w.Editor() != nullptr);
  QTest::keyClick(w.Editor(), Qt::Key_Return);
  // EditRole gives the stored number, not the picture text, so 7 compares as 7.0.
  QCOMPARE(w.grid->model()->data(w.Index(start_row, start_column), Qt::EditRole).toDouble(), 7.0);
  QCOMPARE(w.grid->currentIndex(), w.Index(end_row, end_column));
}

void TableGridTest::valueRecordRefusesIsNotStoredAndCursorStays() {
  GridFixture f({2010, 2011});
  QVERIFY(f.ok());
  GridWindow w;
  std::vector<GridColumn> columns = IndexColumns();
  columns[0].editable = true;  // Anio is N4: six digits do not fit
  // The edit picture lets six digits be typed, so the value reaches the table, which refuses it.
  columns[0].edit_picture = "999999";
  w.grid->SetTable(f.table(), columns);
  QSignalSpy refused(w.grid, &TableGrid::storeRefused);
  QSignalSpy stored(w.grid, &TableGrid::cellStored);
  QVERIFY(w.Open());
  w.grid->setCurrentIndex(w.Index(0, 0));
  Type(QStringLiteral("123456"));
  QVERIFY(w.Editor() != nullptr);
  QTest::keyClick(w.Editor(), Qt::Key_Return);
  // A refused store emits storeRefused once and no cellStored, leaves the file and the cursor
  // unchanged, and keeps the error in lastError.
  QCOMPARE(refused.count(), 1);
  QCOMPARE(stored.count(), 0);
  QCOMPARE(f.OnDisk(2010, "Anio"), 2010.0);
  QCOMPARE(w.grid->currentIndex(), w.Index(0, 0));
  QVERIFY(!w.grid->gridModel()->lastError().ok());
}

void TableGridTest::onStoreCallbackMayChangeOtherRows() {
  // As a bracket table carries a stored lower limit to the previous row.
  GridFixture f({2010, 2011, 2012});
  QVERIFY(f.ok());
  GridWindow w;
  std::vector<GridColumn> columns = IndexColumns();
  w.grid->SetTable(f.table(), columns);
  w.grid->SetMoveAfterStore(GridMove::kDown);
  Table* table = f.table();
  TableGrid* grid = w.grid;
  // The first row has no previous row; for others the callback reads the January just stored,
  // moves the table to the previous row's record and writes February as that value less 0.01.
  w.grid->SetOnStore([table, grid](int row, int /*column*/) {
    if (row == 0) return;
    const double stored = table->GetNumber("Enero");
    // RecNoAt gives the record number shown in a row, since rows follow the index order and not
    // record numbers.
    QVERIFY(table->GoTo(grid->gridModel()->RecNoAt(row - 1)).ok());
    QVERIFY(table->PutNumber("Febrero", stored - 0.01).ok());
    QVERIFY(table->Commit().ok());
  });
  QVERIFY(w.Open());
  w.grid->setCurrentIndex(w.Index(2, 1));
  Type(QStringLiteral("1000.01"));
  QTest::keyClick(w.Editor(), Qt::Key_Return);
  QCOMPARE(f.OnDisk(2012, "Enero"), 1000.01);
  // 1000.01 stored for 2012 puts 1000.00 into February of 2011.
  QCOMPARE(f.OnDisk(2011, "Febrero"), 1000.0);
  // The grid shows the other row's new value without a Refresh, so it reads again after the
  // callback.
  QCOMPARE(w.grid->model()->data(w.Index(1, 2)).toString(),
           Q(vadrel::FormatPicture(1000.0, kIndexPicture)));
  QCOMPARE(w.grid->currentIndex(), w.Index(2, 1));  // last row: stays
  QCOMPARE(table->GetNumber("Anio"), 2012.0);       // the table follows the cursor
}

void TableGridTest::frozenColumnStaysWhenScrollingSideways() {
  GridFixture f({2010, 2011, 2012});
  QVERIFY(f.ok());
  GridWindow w;
  w.grid->SetTable(f.table(), IndexColumns());
  w.grid->SetFrozenColumns(1);
  QVERIFY(w.Open());
  // The frozen view lies over the left edge of the grid and shows only the frozen columns.
  QTableView* frozen = w.grid->frozenView();
  QVERIFY(frozen->isVisible());
  // Exactly as wide as the 50-pixel year column.
  QCOMPARE(frozen->width(), 50);
  QVERIFY(!frozen->isColumnHidden(0));
  QVERIFY(frozen->isColumnHidden(1));
  // Named after the grid's accessible name with a suffix, so the two views can be told apart.
  QCOMPARE(frozen->accessibleName(), QStringLiteral("Tablas de INPC (columnas fijas)"));

  QScrollBar* sideways = w.grid->horizontalScrollBar();
  // Thirteen columns are wider than the 600-pixel window, so there is room to scroll.
  QVERIFY(sideways->maximum() > 0);
  sideways->setValue(sideways->maximum());
  QVERIFY(w.grid->columnViewportPosition(0) < 0);          // scrolled away underneath
  QCOMPARE(frozen->columnViewportPosition(0), 0);          // still in place on top
  // The frozen view starts just inside the grid's frame, covering the grid's own year column.
  QCOMPARE(frozen->mapTo(w.grid, QPoint(0, 0)).x(), w.grid->frameWidth());
  QCOMPARE(frozen->model()->data(frozen->model()->index(1, 0)).toString(), QStringLiteral("2011"));
  const QRect year_cell = frozen->visualRect(frozen->model()->index(1, 0));
  QVERIFY(frozen->viewport()->rect().contains(year_cell));

  // Moving left to the first month brings it out from under the frozen year.
  w.grid->setCurrentIndex(w.Index(1, 12));
  // Eleven Left presses go from column 12 to column 1, and the grid scrolls until column 1 starts
  // at 50 pixels, just right of the frozen year.
  for (int i = 0; i < 11; ++i) QTest::keyClick(w.grid, Qt::Key_Left);
  QCOMPARE(w.grid->currentIndex(), w.Index(1, 1));
  QCOMPARE(w.grid->columnViewportPosition(1), 50);

  // Vertical scrolling moves both views together.
  w.grid->verticalScrollBar()->setValue(w.grid->verticalScrollBar()->maximum());
  // The frozen view's vertical scroll bar follows the grid's, so the years stay beside their rows.
  QCOMPARE(frozen->verticalScrollBar()->value(), w.grid->verticalScrollBar()->value());
}

void TableGridTest::frozenEditableColumnIsEditedInPlace() {
  // The seller list: position, share and name frozen; share moves down.
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("AuxVen.dbf")).toStdString();
  FileSystem& fs = *FileSystem::Default();
  QVERIFY(Table::Create(fs, path,
                        {{"AProp", 'N', 8, 4},
                         {"Nombre", 'C', 40, 0},
                         {"Domi", 'C', 80, 0},
                         {"RFC", 'C', 13, 0},
                         {"Curp", 'C', 18, 0}})
              .ok());
  std::unique_ptr<Table> t;
  QVERIFY(Table::Open(fs, path, ShareMode::kShared, &t).ok());
  // Three empty records, so every share starts at 0.
  for (int i = 0; i < 3; ++i) QVERIFY(t->Append().ok());
  QVERIFY(t->Commit().ok());

  GridWindow w;
  const auto right = Qt::AlignRight | Qt::AlignVCenter, left = Qt::AlignLeft | Qt::AlignVCenter;
  // kPosition shows the row's position rather than a field: the third row shows "  3" in the
  // picture 999.
  w.grid->SetTable(t.get(), {{"#", GridColumn::kPosition, "999", "", 25, false, right},
                             {"Prop.", "AProp", "999.9999%", "999.9999", 82, true, right,
                              GridMove::kDown},
                             {"Nombre", "Nombre", "", "", 150, true, left},
                             {"Domicilio", "Domi", "", "", 150, true, left},
                             {"RFC", "RFC", "", "", 82, true, left},
                             {"CURP", "Curp", "", "", 150, true, left}});
  // Position, share and name stay fixed while the other columns scroll.
  w.grid->SetFrozenColumns(3);
  w.grid->SetMoveAfterStore(GridMove::kRight);
  w.grid->SetRowColors(QColor(193, 221, 255), QColor(221, 245, 255));
  QVERIFY(w.Open());
  QCOMPARE(w.grid->model()->data(w.Index(2, 0)).toString(), QStringLiteral("  3"));
  QCOMPARE(w.grid->model()->data(w.Index(0, 1)).toString(), QStringLiteral("  0.0000%"));
  // Scrolled fully right so the frozen columns cover scrolled columns, which is where an editor
  // could end up hidden.
  w.grid->horizontalScrollBar()->setValue(w.grid->horizontalScrollBar()->maximum());

  w.grid->setCurrentIndex(w.Index(0, 1));
  Type(QStringLiteral("33.33335"));
  QLineEdit* editor = w.Editor();
  QVERIFY(editor != nullptr);
  // The editor of a frozen column is placed in the frozen view's viewport, so it shows on top and
  // not underneath.
  QCOMPARE(editor->parentWidget(), w.grid->frozenView()->viewport());
  QCOMPARE(editor->text(), QStringLiteral("33.3333"));  // four decimals at most
  QTest::keyClick(editor, Qt::Key_Return);
  QVERIFY(w.grid->hasFocus());
  QCOMPARE(w.grid->currentIndex(), w.Index(1, 1));  // share: one row down
  // Records are numbered from 1: row 0 is record 1.
  QVERIFY(t->GoTo(1).ok());
  QCOMPARE(t->GetNumber("AProp"), 33.3333);
  QCOMPARE(w.grid->model()->data(w.Index(0, 1)).toString(), QStringLiteral(" 33.3333%"));

  w.grid->setCurrentIndex(w.Index(1, 2));
  Type(QStringLiteral("Ana Lopez"));
  QVERIFY(w.Editor() != nullptr);
  QTest::keyClick(w.Editor(), Qt::Key_Return);
  // The name column has no move of its own, so the grid's move right applies.
  QCOMPARE(w.grid->currentIndex(), w.Index(1, 3));  // text: one column right
  QVERIFY(t->GoTo(2).ok());
  QCOMPARE(t->GetString("Nombre"), std::string("Ana Lopez"));

  // Text longer than the field is cut at its width while typing.
  w.grid->setCurrentIndex(w.Index(2, 4));
  // RFC is a 13-character field, so the editor keeps only the first 13 characters.
  Type(QStringLiteral("ABCD123456XYZ999"));
  QCOMPARE(w.Editor()->text(), QStringLiteral("ABCD123456XYZ"));
  QTest::keyClick(w.Editor(), Qt::Key_Return);
  QVERIFY(t->GoTo(3).ok());
  QCOMPARE(t->GetString("RFC"), std::string("ABCD123456XYZ"));
}

void TableGridTest::alternatingColoursByPosition() {
  GridFixture f({2009, 2010, 2011, 2012});
  QVERIFY(f.ok());
  GridWindow w;
  w.grid->SetTable(f.table(), IndexColumns());
  w.grid->SetFrozenColumns(1);
  w.grid->SetRowColors(kEven, kOdd);
  QVERIFY(w.Open());
  w.grid->setCurrentIndex(w.Index(0, 12));  // keep the selection off the cells looked at
  // Scrolled back to the left so column 2 is on screen to be sampled.
  w.grid->horizontalScrollBar()->setValue(0);
  const QImage image = w.grid->grab().toImage();
  const QImage frozen = w.grid->frozenView()->grab().toImage();
  for (int row = 0; row < 4; ++row) {
    const QColor want = (row + 1) % 2 == 0 ? kEven : kOdd;  // the first row is position 1
    QCOMPARE(w.grid->model()->data(w.Index(row, 3), Qt::BackgroundRole).value<QBrush>().color(),
             want);
    QCOMPARE(w.grid->model()->data(w.Index(row, 3), Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::black));
    const QRect cell = w.grid->visualRect(w.Index(row, 2));
    // Sampled three pixels inside the cell's corner, away from the grid lines and borders.
    const QPoint in_grid = w.grid->viewport()->mapTo(w.grid, cell.topLeft() + QPoint(3, 3));
    QCOMPARE(image.pixelColor(in_grid), want);
    const QRect year = w.grid->frozenView()->visualRect(w.Index(row, 0));
    const QPoint in_frozen =
        w.grid->frozenView()->viewport()->mapTo(w.grid->frozenView(), year.topLeft() + QPoint(3, 3));
    QCOMPARE(frozen.pixelColor(in_frozen), want);
  }
}

void TableGridTest::cursorFollowsTableAndRefreshKeepsRecord() {
  GridFixture f({2010, 2011, 2012});
  QVERIFY(f.ok());
  Table* table = f.table();
  // The grid starts on the table's current record.
  QVERIFY(table->GoTop().ok());
  QVERIFY(table->Skip(1).ok());
  GridWindow w;
  w.grid->SetTable(table, IndexColumns());
  QCOMPARE(w.grid->currentIndex().row(), 1);
  QVERIFY(w.Open());

  // The table follows the cursor: one row down makes 2012 current.
  QTest::keyClick(w.grid, Qt::Key_Down);
  QCOMPARE(table->GetNumber("Anio"), 2012.0);

  // A record added elsewhere shows after Refresh, in its place in the order;
  // the cursor stays on its record.
  const uint32_t on = table->RecNo();
  QVERIFY(table->Append().ok());
  QVERIFY(table->PutNumber("Anio", 2005).ok());
  QVERIFY(table->Commit().ok());
  QVERIFY(table->GoTo(on).ok());
  // 2005 sorts first, pushing 2012 to row 3; Refresh keeps the cursor on the record and not on the
  // row number.
  w.grid->Refresh();
  QCOMPARE(w.grid->model()->rowCount(), 4);
  QCOMPARE(w.grid->model()->data(w.Index(0, 0)).toString(), QStringLiteral("2005"));
  QCOMPARE(w.grid->currentIndex().row(), 3);
  QCOMPARE(table->GetNumber("Anio"), 2012.0);

  // GoTop and GoBottom move both the cursor and the table's current record.
  w.grid->GoTop();
  QCOMPARE(table->GetNumber("Anio"), 2005.0);
  w.grid->GoBottom();
  QCOMPARE(table->GetNumber("Anio"), 2012.0);
}

void TableGridTest::indexColumnsShowEveryFigureWhole_data() {
  QTest::addColumn<int>("points");
  // 0 leaves the window's font as it is; 15 enlarges it for every child of the window.
  QTest::newRow("screen font") << 0;
  QTest::newRow("larger font") << 15;
}

// An index of 5.5956590 in every month, and the widest figures the picture
// holds, in 110-pixel columns made for another font.
void TableGridTest::indexColumnsShowEveryFigureWhole() {
  QFETCH(int, points);
  GridFixture f({2010, 2011});
  QVERIFY(f.ok());
  Table* t = f.table();
  QVERIFY(t->GoTop().ok());
  // Record 2010 gets 5.595659 in every month; after Skip, 2011 gets −9999.9999999.
  for (const QString& m : kMonths) QVERIFY(t->PutNumber(m.toStdString(), 5.595659).ok());
  QVERIFY(t->Skip(1).ok());
  for (const QString& m : kMonths) QVERIFY(t->PutNumber(m.toStdString(), -9999.9999999).ok());
  QVERIFY(t->Commit().ok());
  GridWindow w;
  if (points > 0) {
    QFont font = w.window.font();
    font.setPointSize(points);
    w.window.setFont(font);
  }
  w.grid->SetTable(t, IndexColumns());
  w.grid->SetFrozenColumns(1);
  QVERIFY(w.Open());
  QCOMPARE(w.grid->model()->data(w.Index(0, 1)).toString(), Q(vadrel::FormatPicture(5.595659, kIndexPicture)));
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 13; ++column) {
      const QString cut = vadrel::testing::CellCut(w.grid, w.Index(row, column));
      QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1,%2: %3").arg(row).arg(column).arg(cut)));
    }
  // The widest figures the picture can show fit as well: the largest
  // negative one and the stars of an overflow.
  const int room = vadrel::testing::TextRoom(w.grid, w.Index(0, 12));
  // Both strings are 18 characters, the full width of the picture.
  for (const QString& widest : {QStringLiteral("-9999.999999999999"), QString(18, QLatin1Char('*'))}) {
    const QString cut = vadrel::testing::Cut(w.grid, widest, room);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
  }
  // Wider than the window: it scrolls sideways under the frozen year.
  QVERIFY(w.grid->horizontalScrollBar()->maximum() > 0);
  // A figure stored with Enter is shown whole too.
  w.grid->setCurrentIndex(w.Index(1, 3));
  // Five integer digits fill the picture's integer places, so this is as wide as a positive figure
  // gets.
  Type(QStringLiteral("88888.8888888"));
  QTest::keyClick(w.Editor(), Qt::Key_Return);
  QCOMPARE(w.grid->model()->data(w.Index(1, 3)).toString(),
           Q(vadrel::FormatPicture(88888.8888888, kIndexPicture)));
  const QString cut = vadrel::testing::CellCut(w.grid, w.Index(1, 3));
  QVERIFY2(cut.isEmpty(), qPrintable(cut));
}

// The seller list with a 13-character RFC and an address longer than the
// column the screen gave it: every text shows whole on one line, also
// after a longer one is typed.
void TableGridTest::partyColumnsShowEveryTextWholeOnOneLine() {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("AuxVen.dbf")).toStdString();
  FileSystem& fs = *FileSystem::Default();
  // The name and address fields are longer than the 150-pixel columns the screen gives them.
  QVERIFY(Table::Create(fs, path,
                        {{"AProp", 'N', 8, 4}, {"Nombre", 'C', 180, 0}, {"Domi", 'C', 255, 0},
                         {"RFC", 'C', 20, 0}, {"Curp", 'C', 30, 0}})
              .ok());
  std::unique_ptr<Table> t;
  QVERIFY(Table::Open(fs, path, ShareMode::kShared, &t).ok());
  const char* rfcs[] = {"MAWW800808M00", "LOPA750101AB1"};
  for (const char* rfc : rfcs) {
    QVERIFY(t->Append().ok());
    QVERIFY(t->PutNumber("AProp", 100).ok());
    QVERIFY(t->PutString("Nombre", "Maria Guadalupe Hernandez Wenceslao").ok());
    QVERIFY(t->PutString("Domi", "Avenida Independencia 1234 Interior 5, Colonia Jardines de la Asuncion, "
                                 "Aguascalientes, Ags.").ok());
    QVERIFY(t->PutString("RFC", rfc).ok());
    QVERIFY(t->PutString("Curp", "MAWW800808MASRRN09").ok());
  }
  QVERIFY(t->Commit().ok());

  GridWindow w;
  const auto right = Qt::AlignRight | Qt::AlignVCenter, left = Qt::AlignLeft | Qt::AlignVCenter;
  w.grid->SetTable(t.get(), {{"#", GridColumn::kPosition, "999", "", 25, false, right},
                             {"Prop.", "AProp", "999.9999%", "999.9999", 82, true, right, GridMove::kDown},
                             {"Nombre", "Nombre", "", "", 150, true, left},
                             {"Domicilio", "Domi", "", "", 150, true, left},
                             {"RFC", "RFC", "", "", 82, true, left},
                             {"CURP", "Curp", "", "", 150, true, left}});
  w.grid->SetFrozenColumns(3);
  QVERIFY(w.Open());
  // Word wrap is off in both views, so a long text widens its column instead of wrapping to a
  // second line.
  QVERIFY(!w.grid->wordWrap());
  QVERIFY(!w.grid->frozenView()->wordWrap());
  auto all_fit = [&w] {
    for (int row = 0; row < w.grid->model()->rowCount(); ++row)
      for (int column = 0; column < w.grid->model()->columnCount(); ++column) {
        const QString cut = vadrel::testing::CellCut(w.grid, w.Index(row, column));
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1,%2: %3").arg(row).arg(column).arg(cut)));
      }
  };
  all_fit();
  // Height of a one-line row, compared again after a longer text is stored.
  const int one_line = w.grid->rowHeight(0);
  QVERIFY(w.grid->horizontalScrollBar()->maximum() > 0);

  // A longer name typed in: its column widens; the row stays one line high.
  w.grid->setCurrentIndex(w.Index(1, 2));
  Type(QStringLiteral("Maria Guadalupe Hernandez Wenceslao de la Santisima Trinidad"));
  QTest::keyClick(w.Editor(), Qt::Key_Return);
  QCOMPARE(w.grid->model()->data(w.Index(1, 2)).toString(),
           QStringLiteral("Maria Guadalupe Hernandez Wenceslao de la Santisima Trinidad"));
  all_fit();
  QCOMPARE(w.grid->rowHeight(1), one_line);
  // The frozen view's name column follows the grid's widened column, so both show the same width.
  QCOMPARE(w.grid->frozenView()->columnWidth(2), w.grid->columnWidth(2));
}

QTEST_MAIN(TableGridTest)
// The RFC and CURP columns of a party grid: a key with a wrong check digit
// is marked pale red with the reason in its tool tip; a good or blank one is
// not; a bad key typed in is stored as typed and marked at once.
void TableGridTest::badPartyKeysAreMarkedNotRefused() {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("AuxAdq.dbf")).toStdString();
  FileSystem& fs = *FileSystem::Default();
  QVERIFY(Table::Create(fs, path, {{"RFC", 'C', 20, 0}, {"Curp", 'C', 30, 0}}).ok());
  std::unique_ptr<Table> t;
  QVERIFY(Table::Open(fs, path, ShareMode::kShared, &t).ok());
  // One row with right check digits, one with wrong ones, and one blank.
  const std::pair<const char*, const char*> rows[] = {
      {"GODE561231GR8", "HEGG560427MVZRRL04"},  // both check digits right
      {"GODE561231GR9", "HEGG560427MVZRRL05"},  // both wrong
      {"", ""},
  };
  for (const auto& [rfc, curp] : rows) {
    QVERIFY(t->Append().ok());
    QVERIFY(t->PutString("RFC", rfc).ok());
    QVERIFY(t->PutString("Curp", curp).ok());
  }
  QVERIFY(t->Commit().ok());
  GridWindow w;
  // The RFC and CURP columns are taken from the shared party key column definitions.
  w.grid->SetTable(t.get(), {RfcColumn(), CurpColumn()});
  QVERIFY(w.Open());
  const QColor pale_red(255, 205, 205);
  auto marked = [&](int row, int column) {
    return w.grid->model()->data(w.Index(row, column), Qt::BackgroundRole).value<QBrush>().color() == pale_red;
  };
  auto tip = [&](int row, int column) {
    return w.grid->model()->data(w.Index(row, column), Qt::ToolTipRole).toString();
  };
  // Rows 0 and 2, with right or blank keys, have neither a colour nor a tool tip.
  for (int row : {0, 2}) {
    for (int column : {0, 1}) {
      QVERIFY(!marked(row, column));
      QVERIFY(tip(row, column).isEmpty());
    }
  }
  QVERIFY(marked(1, 0));
  // The tool tip names the check digit the key should have.
  QCOMPARE(tip(1, 0), QStringLiteral("El digito verificador del RFC deberia ser 8"));
  QVERIFY(marked(1, 1));
  QCOMPARE(tip(1, 1), QStringLiteral("El digito verificador de la CURP deberia ser 4"));

  // The blank row takes a key whose date part is invalid; it is stored as typed and not refused.
  w.grid->setCurrentIndex(w.Index(2, 0));
  Type(QStringLiteral("GODE561331GR8"));
  QTest::keyClick(w.Editor(), Qt::Key_Return);
  // Row 2 is record 3, read back from the table.
  QVERIFY(t->GoTo(3).ok());
  QCOMPARE(Q(t->GetString("RFC")), QStringLiteral("GODE561331GR8"));
  QVERIFY(marked(2, 0));
  // The mark appears right after Enter, with the invalid date as the reason.
  QCOMPARE(tip(2, 0), QStringLiteral("La fecha del RFC (aammdd) no es valida"));
}

#include "tst_table_grid.moc"
