// MinimumWageEditor: the screen SalMin_Grales over the one SalMin record:
// the daily minimum wage of zones A, B and C and the zone the office uses.
// It works on a copy of the record that only "Aceptar" writes back.
#pragma once

#include <memory>

#include "ui/kit/gradient_dialog.h"
#include "app/reference/minimum_wage.h"
#include "app/program/program.h"

namespace Ui {
class SalMin_Grales;
}

namespace vadrel::ui {

class BitmapButton;
class BoundRadioGroup;
class MaskedField;

class MinimumWageEditor : public GradientDialog {
  Q_OBJECT

 public:
  // Selects SalMin and loads its current record into the buffer.
  explicit MinimumWageEditor(app::Program& program, QWidget* parent = nullptr);
  ~MinimumWageEditor() override;

  // The buffer as the controls hold it now.
  const app::MinimumWage& buffer() const { return buffer_; }

  MaskedField* zoneField(int zone) const;  // 1 = A, 2 = B, 3 = C
  BoundRadioGroup* zoneGroup() const;
  BitmapButton* acceptButton() const;
  BitmapButton* cancelButton() const;

 private:
  // "Aceptar": confirms the field being typed in, writes the buffer into
  // the record and closes.
  void Accept();

  app::Program& program_;
  app::MinimumWage buffer_;
  std::unique_ptr<::Ui::SalMin_Grales> form_;
};

// The ribbon command: the modal editor, then W_NSALMINZONA set from the
// record whichever way the editor was closed.
void EditMinimumWages(app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
