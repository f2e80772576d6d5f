// The calculation window of any case of the table of sale cases: the case
// opened new or from a saved calculation, the pages its description names
// put ahead of the common ones, and its calculation behind "Calcular".
#pragma once

#include <string>

#include "app/program/program.h"

class QWidget;

namespace vadrel::ui {

// Opens the window of code (a code of the table): saved_name "" for a new
// case, else the path of a saved calculation without ".MEC" (its party
// tables already loaded). The window is modal over parent, or over the
// program's main window when parent is null; this returns when it closes.
void RunSaleCase(app::Program& program, const std::string& code, const std::string& saved_name,
                 QWidget* parent = nullptr);

}  // namespace vadrel::ui
