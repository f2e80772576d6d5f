// The state chooser Aranceles_Entidad of the fee and duty commands: a
// drop-down list of the states the command knows, the first preselected,
// and "Aceptar". However it is closed, the state shown in the list counts.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <memory>

#include "ui/kit/gradient_dialog.h"
#include "app/program/program.h"

namespace Ui {
class Aranceles_Entidad;
}

namespace vadrel::ui {

class BitmapButton;

class StateChooserDialog : public GradientDialog {
  Q_OBJECT

 public:
  StateChooserDialog(app::Program& program, const QStringList& states, QWidget* parent = nullptr);
  ~StateChooserDialog() override;

  QComboBox* stateList() const;
  BitmapButton* acceptButton() const;
  // The position (0 for the first) of the state shown in the list.
  int chosen() const;

 private:
  std::unique_ptr<::Ui::Aranceles_Entidad> form_;
};

// Shows the chooser modal over parent and gives the state shown when it
// closed.
int ChooseState(app::Program& program, const QStringList& states, QWidget* parent);

}  // namespace vadrel::ui
