// The RFC and CURP columns of every party grid: editable texts checked as
// they are shown (a bad key is marked and explained, never refused).
#pragma once

#include "ui/kit/table_grid_model.h"

namespace vadrel::ui {

GridColumn RfcColumn();
GridColumn CurpColumn();

}  // namespace vadrel::ui
