// The look shared by the party grids of the calculation windows: the
// first three columns frozen, two light alternating row colours with black
// text, and Enter as the only way to store a typed cell.
#pragma once

#include <QColor>
#include <vector>

#include "ui/kit/table_grid.h"

namespace vadrel::ui {

inline const QColor kPartyEvenRow{193, 221, 255};
inline const QColor kPartyOddRow{221, 245, 255};
inline constexpr int kPartyFrozenColumns = 3;

// Shows table through columns in grid with the party look; the cursor
// moves one column right after a store unless a column says otherwise.
// Nothing is shown when the table is not open.
void ShowPartyGrid(TableGrid* grid, xbase::Table* table, std::vector<GridColumn> columns);

}  // namespace vadrel::ui
