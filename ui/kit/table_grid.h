// TableGrid: the grid over an open table that the table and party screens
// use: columns with pictures, the first columns frozen when scrolling
// sideways, alternating row colours, and in-place editing in which only the
// Enter key stores the typed value into the record.
#pragma once

#include <QColor>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/base/ui.h"
#include "ui/kit/table_grid_model.h"

class QStyledItemDelegate;

namespace vadrel::ui {

// Editing: a cell of an editable column opens an editor on a double click,
// on F2 or Enter, or on typing (the typed key replaces the value). Enter
// stores the typed value into the record at once (TableGridModel::StoreCell)
// and then calls the on-store callback and moves the cursor (see GridMove).
// Any other ending drops the typed value: Tab and Shift+Tab (which also move
// the cursor one column), Escape, a click elsewhere, the focus leaving.
// A value the record refuses is not stored; the cursor stays on the cell.
//
// The table follows the cursor: moving to a row makes its record current,
// so screens can act on "the record under the cursor".
//
// No figure or text is ever cut: every column is as wide as the widest of
// its header, the widest figure of its picture (numbers, positions, dates)
// or its longest text (text fields, measured again whenever the rows are
// read or written), at the font in use, and never narrower than the width
// the screen gave it. Cells keep to one line; where the grid is narrower
// than its columns it scrolls sideways.
class TableGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TableGrid(QWidget* parent = nullptr);

  // Shows table (not owned; it must outlive the grid or the next SetTable)
  // through columns, reading its rows in its current order and scope. The
  // cursor starts on the table's current record when it is one of the rows,
  // else on the first row.
  void SetTable(xbase::Table* table, std::vector<GridColumn> columns);
  TableGridModel* gridModel() const { return model_; }

  // Keeps the first count columns in place when the grid scrolls sideways
  // (0: none). They are drawn by a second view laid over the grid.
  void SetFrozenColumns(int count);
  int frozenColumns() const { return frozen_count_; }
  QTableView* frozenView() const { return frozen_; }

  // Row backgrounds by position (first row = position 1, odd); black text.
  void SetRowColors(QColor even, QColor odd);

  // Where the cursor goes after an Enter-store, for columns whose own move
  // is kDefault. kRight at the start.
  void SetMoveAfterStore(GridMove move) { move_ = move; }

  // Called after a value has been stored with Enter, with the cell's row and
  // column, before the cursor moves. The record is current. The grid re-reads
  // its rows afterwards, so the callback may change other records; when it
  // adds or removes records it calls Refresh() itself.
  void SetOnStore(std::function<void(int row, int column)> on_store) {
    on_store_ = std::move(on_store);
  }

  // Where a file that cannot be read or written while the grid walks or
  // stores is told (a stop box with the reason); a value the field cannot
  // hold or a record another user holds only beeps. Without it, nothing is
  // told.
  void SetUi(Ui* ui) { ui_ = ui; }

  // Walks the table again after changes made elsewhere; the cursor stays on
  // the same record (or on the same row number when that record is gone).
  void Refresh();

  // Cursor to the first or last row, or to row (clamped), keeping the column.
  void GoTop();
  void GoBottom();
  void GoToRow(int row);

  // True while a cell editor is open (in the grid or in the frozen columns).
  bool isEditing() const;

  // The width column needs for its header and its contents (see above).
  int NeededWidth(int column) const;

  using QTableView::edit;

 signals:
  // A value was stored with Enter at row, column.
  void cellStored(int row, int column);
  // An Enter-store was refused by the record (value too large, record held).
  void storeRefused(int row, int column);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void updateGeometries() override;
  void changeEvent(QEvent* event) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 private:
  void ConfigureFrozen();
  void LayoutFrozen();
  int FrozenWidth() const;
  // Sets every column to NeededWidth.
  void FitColumns();
  // From the delegates: the editor of index ended with Enter (ok: stored)
  // or with Tab/Shift+Tab.
  void EnterEnded(const QModelIndex& index, bool ok);
  void TabEnded(const QModelIndex& index, bool forward);
  void SetCursor(int row, int column);
  // Tells the model's last failure through the Ui (see SetUi).
  void ShowFailure(const Status& st);

  TableGridModel* model_ = nullptr;
  Ui* ui_ = nullptr;
  QTableView* frozen_;
  QStyledItemDelegate* delegate_;
  QStyledItemDelegate* frozen_delegate_;
  int frozen_count_ = 0;
  QColor even_, odd_;
  GridMove move_ = GridMove::kRight;
  std::function<void(int, int)> on_store_;
};

}  // namespace vadrel::ui
