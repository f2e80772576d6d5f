// The dialog base: a QDialog whose background is the program's dialog
// gradient, painted before the children so that labels and check boxes,
// which have no background of their own, show it through.

#include "ui/kit/gradient_dialog.h"

#include <QPainter>
#include <QPaintEvent>
#include <utility>

namespace vadrel::ui {
namespace {

Gradient& DefaultDialogGradient() {
  static Gradient gradient = Gradient::ProgramDialog();
  return gradient;
}

}  // namespace

GradientDialog::GradientDialog(QWidget* parent)
    : QDialog(parent), gradient_(DefaultDialogGradient()) {}

void GradientDialog::SetGradient(Gradient gradient) {
  gradient_ = std::move(gradient);
  update();
}

void GradientDialog::SetDefaultGradient(Gradient gradient) {
  DefaultDialogGradient() = std::move(gradient);
}

const Gradient& GradientDialog::DefaultGradient() { return DefaultDialogGradient(); }

void GradientDialog::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setClipRegion(event->region());
  gradient_.Paint(painter, rect());
}

}  // namespace vadrel::ui
