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

// CHECAUDISEXC for the window: the check's values set for case_name and the
// notice shown over parent until "Aceptar". The value typed is always
// accepted. The surface dialog that the combined cases add on an exempt
// sale is theirs to show after this.
bool CheckHomeExemption(app::Program& program, const std::string& case_name, QWidget* parent);

}  // namespace vadrel::ui
