// The land-only sale in the window: the menu SOLOTERRENO and the two
// calculation windows SOLOTERRENOSIN and SOLOTERRENOCON, new or opened
// from a saved calculation.
#pragma once

#include <string>

#include "app/program/program.h"

class QWidget;

namespace vadrel::ui {

// The menu "Enajenacion Solo Terreno" with its two large buttons, each of
// which runs a new calculation window; WM_CTIPOCALCULO is "a" while no case
// has set it.
void ShowLandOnlyMenu(app::Program& program, QWidget* parent);

// The windows of "SoloTerrenoSin" and "SoloTerrenoCon": saved_name "" for a
// new case, else the path of a saved calculation without ".MEC" (its party
// tables already loaded). The window is modal over parent, or over the
// program's main window when parent is null.
void OpenLandSale(app::Program& program, const std::string& saved_name, QWidget* parent = nullptr);
void OpenLandSaleWithDeductions(app::Program& program, const std::string& saved_name, QWidget* parent = nullptr);

}  // namespace vadrel::ui
