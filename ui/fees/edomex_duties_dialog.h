// The Estado de México duties screen DERECHOSEDOMEX: the frame with the one
// page "Derechos 1" (DerechosEdoMex_Grales1). The two 83-d sub-boxes are
// enabled only while 83-d is ticked, and ticking one clears the other.
#pragma once

#include <memory>

#include "ui/fees/fee_screen_dialog.h"

namespace Ui {
class DerechosEdoMex_Grales1;
}

namespace vadrel::ui {

class EdomexDutiesDialog : public FeeScreenDialog {
  Q_OBJECT

 public:
  explicit EdomexDutiesDialog(app::Program& program, QWidget* parent = nullptr);
  ~EdomexDutiesDialog() override;

 protected:
  void BoxChanged(const std::string& name, bool checked) override;
  void UpdateEnabling() override;

 private:
  std::unique_ptr<::Ui::DerechosEdoMex_Grales1> page_;
};

// DERECHOSEDOMEX: the modal screen.
void ShowEdomexDuties(app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
