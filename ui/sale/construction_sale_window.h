// The construction-only sale in the window: the menu SOLOCONST and the two
// calculation windows SOLOCONSTRUCCIONSIN and SOLOCONSTRUCCIONCON, new or
// opened from a saved calculation.
#pragma once

#include <string>

#include "app/program/program.h"

class QWidget;

namespace vadrel::ui {

// The menu "Enajenacion Solo Construccion" with its two large buttons, each
// of which runs a new calculation window; WM_CTIPOCALCULO is "a" while no
// case has set it.
void ShowConstructionOnlyMenu(app::Program& program, QWidget* parent);

// The windows of "SoloConstruccionSin" and "SoloConstruccionCon":
// saved_name "" for a new case, else the path of a saved calculation
// without ".MEC" (its party tables already loaded). The window is modal
// over parent, or over the program's main window when parent is null.
void OpenConstructionSale(app::Program& program, const std::string& saved_name, QWidget* parent = nullptr);
void OpenConstructionSaleWithDeductions(app::Program& program, const std::string& saved_name, QWidget* parent = nullptr);

}  // namespace vadrel::ui
