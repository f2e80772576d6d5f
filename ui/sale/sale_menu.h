// SaleMenu: the entry menu of a sale family: large buttons, each running its
// case window; the menu closes with it. The land-only and construction-only
// menus use the dialog SoloTerreno_Menu (two buttons, without and with
// deductions); land and construction together use TerrYConstMisma_Menu
// (four) and TerrYConst_Menu (two).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/kit/gradient_dialog.h"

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

  // The two-button menu of SoloTerreno_Menu.
  SaleMenu(const QString& title, Choice without, Choice with, QWidget* parent = nullptr);
  // The menu laid out by dialog, one choice per button in order.
  SaleMenu(const std::string& dialog, const QString& title, std::vector<Choice> choices, QWidget* parent = nullptr);
  ~SaleMenu() override;

  // The buttons in order; nullptr past the last.
  BitmapButton* button(int index) const;
  BitmapButton* withoutButton() const { return button(0); }
  BitmapButton* withButton() const { return button(1); }

 private:
  void Wire(BitmapButton* button, Choice choice);

  std::vector<BitmapButton*> buttons_;
};

}  // namespace vadrel::ui
