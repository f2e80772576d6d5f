// The Estado de México fee screen ARANCELESEDOMEX: the frame with the one
// page "Aranceles 1" (ArancelesEdoMex_Grales1). Sub-boxes and fields that
// depend on another box are enabled only while it allows them, keeping
// their values.
#pragma once

#include <memory>

#include "ui/fees/fee_screen_dialog.h"

namespace Ui {
class ArancelesEdoMex_Grales1;
}

namespace vadrel::ui {

class EdomexFeesDialog : public FeeScreenDialog {
  Q_OBJECT

 public:
  explicit EdomexFeesDialog(app::Program& program, QWidget* parent = nullptr);
  ~EdomexFeesDialog() override;

 protected:
  void UpdateEnabling() override;

 private:
  std::unique_ptr<::Ui::ArancelesEdoMex_Grales1> page_;
};

// ARANCELESEDOMEX: the modal screen.
void ShowEdomexFees(app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
