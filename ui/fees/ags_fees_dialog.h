// The Aguascalientes fee screen ARANCELESAGS: the frame with the pages
// "Aranceles 1" (ArancelesAgs_Grales1) and "Aranceles 2"
// (ArancelesAgs_Grales2); the night box of an act can be ticked only while
// its outside-hours box is.
#pragma once

#include <memory>

#include "ui/fees/fee_screen_dialog.h"

namespace Ui {
class ArancelesAgs_Grales1;
class ArancelesAgs_Grales2;
}

namespace vadrel::ui {

class AgsFeesDialog : public FeeScreenDialog {
  Q_OBJECT

 public:
  explicit AgsFeesDialog(app::Program& program, QWidget* parent = nullptr);
  ~AgsFeesDialog() override;

  BitmapButton* nextButton() const;
  BitmapButton* previousButton() const;

 protected:
  void BoxChanged(const std::string& name, bool checked) override;
  void UpdateEnabling() override;

 private:
  std::unique_ptr<::Ui::ArancelesAgs_Grales1> page1_;
  std::unique_ptr<::Ui::ArancelesAgs_Grales2> page2_;
};

// ARANCELESAGS: the modal screen.
void ShowAgsFees(app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
