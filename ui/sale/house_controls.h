// HouseControls: the home exemption controls every "Generales" page with a
// house has: the kind of seller, "Es casa habitacion", the right to exempt
// and "Valor de la UDI al dia:". They open one another as they are ticked,
// close for good once a calculation has applied the housing proportion
// (WM_LCALCAS), and leaving the UDI value runs the check CHECAUDISEXC; in
// the combined cases, when the check has sent the land excess on
// (WLSALECALCULO), the window closes.
#pragma once

#include <QObject>
#include <string>

#include "app/program/program.h"

class QWidget;

namespace vadrel::ui {

class BoundCheckBox;
class BoundRadioGroup;
class MaskedField;

class HouseControls : public QObject {
  Q_OBJECT

 public:
  // Binds the controls to WM_NTIPOCA, WM_LESCASA, WM_LEXENT and WM_NVALUDI
  // (picture "99.99999"); exemption_case is the case name the check is
  // given ("SOLOCONST", "MISMA8020", "MISMA", "DIF"). page owns this.
  HouseControls(app::Program& program, std::string exemption_case, BoundRadioGroup* kind, BoundCheckBox* house,
                BoundCheckBox* exempt, MaskedField* udi, QWidget* page);

  // What is enabled, from WM_LESCASA, WM_LCALCAS, WM_LEXENT and WM_NTIPOCA:
  // the kind while the house is unticked, the house while the proportion is
  // not applied and the seller is national, the right to exempt with the
  // house, the UDI value with the right to exempt.
  void UpdateEnabled();

 private:
  void HouseChanged(bool checked);
  void ExemptChanged();
  void UdiLeft();

  app::Program& program_;
  std::string exemption_case_;
  BoundRadioGroup* kind_;
  BoundCheckBox* house_;
  BoundCheckBox* exempt_;
  MaskedField* udi_;
  QWidget* page_;
};

}  // namespace vadrel::ui
