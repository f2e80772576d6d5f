// UdiNoticeDialog: the notice "Udis_Aviso" of a home sale, shown on leaving
// "Valor de la UDI al dia:": how the excess over 1,500,000 UDIs comes out
// and, in red, whether the sale is exempt or by how much it is reduced.
#pragma once

#include <memory>
#include <string>

#include "app/sale/house_exemption.h"
#include "ui/kit/gradient_dialog.h"
#include "app/program/program.h"

class QLabel;

namespace Ui {
class Udis_Aviso;
}

namespace vadrel::ui {

class BitmapButton;

class UdiNoticeDialog : public GradientDialog {
  Q_OBJECT

 public:
  // The notice's lines; "Aceptar" takes its bitmap from program_folder.
  UdiNoticeDialog(const app::UdiNotice& notice, const QString& program_folder, QWidget* parent = nullptr);
  ~UdiNoticeDialog() override;

  QLabel* formulaLabel() const;
  QLabel* priceLabel() const;
  QLabel* differenceLabel() const;
  QLabel* messageLabel() const;
  BitmapButton* acceptButton() const;

 private:
  std::unique_ptr<::Ui::Udis_Aviso> form_;
};

// CHECAUDISEXC for the window: the whole check for case_name
// (app::RunHomeExemptionCheck) with its notice, and for an exempt home sold
// with its land the surface dialog and the land excess notice, modal over
// parent. The value typed is always accepted; WLSALECALCULO tells the
// combined window afterwards that it is to close.
bool CheckHomeExemption(app::Program& program, const std::string& case_name, QWidget* parent);

}  // namespace vadrel::ui
