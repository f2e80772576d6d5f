// The referred-appraisal screen AVAREF (dialog AvaRef_Grales): appraisal
// amount and date and the date it is referred to; the referred amount and
// its 80 % recompute on leaving a field, "Calcular" previews RIMPAVAREF.
#pragma once

#include <memory>

#include "ui/tax/dated_amount_screen.h"

namespace Ui {
class AvaRef_Grales;
}

namespace vadrel::ui {

class ReferredAppraisalDialog : public UpdateScreen {
  Q_OBJECT

 public:
  explicit ReferredAppraisalDialog(app::Program& program, QWidget* parent = nullptr);
  ~ReferredAppraisalDialog() override;

  // The read-only amounts: the appraisal, the update, the referred amount
  // and its 80 %.
  MaskedField* originalField() const;
  MaskedField* updateField() const;
  MaskedField* referredField() const;
  MaskedField* eightyField() const;

 protected:
  bool Recompute() override;
  void Repaint() override;
  void PrintSheet() override;

 private:
  std::unique_ptr<::Ui::AvaRef_Grales> form_;
};

inline constexpr const char* kReferredAppraisalSheetTitle = "Avaluos referidos";

// RIMPAVAREF("PANTALLA"): the sheet of the current values, previewed.
void ReferredAppraisalSheetLines(app::Program& program, QWidget* parent);

// AVAREF: the ribbon command: the modal screen.
void ShowReferredAppraisalScreen(app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
