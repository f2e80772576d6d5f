// SaleMenu: the entry menu of a sale family (dialog SoloTerreno_Menu, also
// for the construction-only sales): two large buttons, without and with
// deductions, each running its case window; the menu closes with it.
#pragma once

#include <functional>
#include <memory>

#include "ui/kit/gradient_dialog.h"

namespace Ui {
class SoloTerreno_Menu;
}

namespace vadrel::ui {

class BitmapButton;

class SaleMenu : public GradientDialog {
  Q_OBJECT

 public:
  struct Choice {
    QString caption;
    QString tooltip;
    std::function<void()> open;  // runs the case's window to its end
  };

  SaleMenu(const QString& title, Choice without, Choice with, QWidget* parent = nullptr);
  ~SaleMenu() override;

  BitmapButton* withoutButton() const;
  BitmapButton* withButton() const;

 private:
  void Wire(BitmapButton* button, Choice choice);

  std::unique_ptr<::Ui::SoloTerreno_Menu> form_;
};

}  // namespace vadrel::ui
