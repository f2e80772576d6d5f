// Land and construction sold together in the window: the menu of the cases
// acquired on one date (TERRCONSTMISMA) and the menu of the cases acquired
// on different dates (TERRCONST). Their windows are the cases of the table
// of sale cases (RunSaleCase); an exempt home with land in excess goes on
// to a land-only window.
#pragma once

#include "app/program/program.h"

class QWidget;

namespace vadrel::ui {

// TERRCONSTMISMA: the menu "Enajenacion terreno y construccion misma fecha"
// (TerrYConstMisma_Menu) with four large buttons, 80/20 and separate costs,
// without and with deductions. Each runs a new window of its case; when
// the window closes with WM_NDIF > 0 a new land-only window follows with
// the excess values ("SoloTerrenoSin" after a "sin" case, "SoloTerrenoCon"
// after a "con" one); then the menu closes. WM_CTIPOCALCULO is
// "a" while no case has set it.
void OpenSameDateMenu(app::Program& program, QWidget* parent);

// TERRCONST: the menu "Enajenacion terreno y construccion diferente fecha"
// (TerrYConst_Menu) with two large buttons, without and with deductions,
// and the same land-only window after an excess.
void OpenSeparateDatesMenu(app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
