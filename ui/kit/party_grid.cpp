// Setting up a party grid: colours, frozen columns and the move after a
// store, then the table itself.

#include "ui/kit/party_grid.h"

#include <utility>

namespace vadrel::ui {

void ShowPartyGrid(TableGrid* grid, xbase::Table* table, std::vector<GridColumn> columns) {
  grid->SetRowColors(kPartyEvenRow, kPartyOddRow);
  grid->SetMoveAfterStore(GridMove::kRight);
  if (table == nullptr) return;
  grid->SetTable(table, std::move(columns));
  grid->SetFrozenColumns(kPartyFrozenColumns);
}

}  // namespace vadrel::ui
