// The state chooser: one list, one button.

#include "ui/fees/state_chooser_dialog.h"

#include "ui/kit/bitmap_button.h"
#include "ui_Aranceles_Entidad.h"

namespace vadrel::ui {

// The accept button is the dialog's only control for closing it.
StateChooserDialog::StateChooserDialog(app::Program& program, const QStringList& states, QWidget* parent)
    : GradientDialog(parent), form_(std::make_unique<::Ui::Aranceles_Entidad>()) {
  form_->setupUi(this);
  form_->state->addItems(states);
  // An empty list gets index -1, which chosen() then returns.
  form_->state->setCurrentIndex(states.isEmpty() ? -1 : 0);
  form_->accept->SetCaption("Aceptar");
  form_->accept->SetBitmap(QString::fromStdString(program.program_folder), "ok.BMP");
  // Only the button accepts. Escape or the close box still leave the list's current index, which
  // ChooseState returns.
  connect(form_->accept, &QToolButton::clicked, this, &QDialog::accept);
}

StateChooserDialog::~StateChooserDialog() = default;

QComboBox* StateChooserDialog::stateList() const { return form_->state; }
BitmapButton* StateChooserDialog::acceptButton() const { return form_->accept; }
// Gives 0 for the first state and -1 when nothing is shown.
int StateChooserDialog::chosen() const { return form_->state->currentIndex(); }

// exec's result is ignored; only the index shown at close is returned.
int ChooseState(app::Program& program, const QStringList& states, QWidget* parent) {
  StateChooserDialog dialog(program, states, parent);
  dialog.exec();
  return dialog.chosen();
}

}  // namespace vadrel::ui
