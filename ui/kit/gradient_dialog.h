// GradientDialog: the base of the program's modal dialogs, which paints the
// dialog background gradient behind its controls. FormDialog puts a layout
// made in a .ui form (class Ui::NAME, named after the dialog resource) on it.
#pragma once

#include <QDialog>

#include "ui/kit/gradient.h"

namespace vadrel::ui {

class GradientDialog : public QDialog {
  Q_OBJECT

 public:
  // Starts with the default dialog gradient (see SetDefaultGradient).
  explicit GradientDialog(QWidget* parent = nullptr);

  // The gradient of this dialog; an empty one leaves the plain background.
  void SetGradient(Gradient gradient);
  const Gradient& gradient() const { return gradient_; }

  // The gradient that new dialogs start with. Until start-up sets it from
  // the program's value WBGRADDLG it is that value's start text.
  static void SetDefaultGradient(Gradient gradient);
  static const Gradient& DefaultGradient();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Gradient gradient_;
};

// A gradient dialog laid out by a form: Form is the class that uic makes of
// a .ui file ("SOLOTERRENO_GRALES.ui" gives Ui::SOLOTERRENO_GRALES), whose
// setupUi builds the controls on this dialog in the constructor. A screen
// derives from FormDialog<Ui::NAME> and reaches the controls via form().
template <class Form>
class FormDialog : public GradientDialog {
 public:
  explicit FormDialog(QWidget* parent = nullptr) : GradientDialog(parent) { form_.setupUi(this); }

  Form& form() { return form_; }
  const Form& form() const { return form_; }

 private:
  Form form_;
};

}  // namespace vadrel::ui
