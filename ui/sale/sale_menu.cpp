// The sale menus: each large button runs its case and then closes the menu.

#include "ui/sale/sale_menu.h"

#include <utility>

#include "ui/kit/bitmap_button.h"
#include "ui_SoloTerreno_Menu.h"
#include "ui_TerrYConstMisma_Menu.h"
#include "ui_TerrYConst_Menu.h"

namespace vadrel::ui {

SaleMenu::SaleMenu(const QString& title, Choice without, Choice with, QWidget* parent)
    : SaleMenu("SoloTerreno_Menu", title, {std::move(without), std::move(with)}, parent) {}

SaleMenu::SaleMenu(const std::string& dialog, const QString& title, std::vector<Choice> choices, QWidget* parent)
    : GradientDialog(parent) {
  // The forms own nothing: their widgets belong to this dialog.
  if (dialog == "TerrYConstMisma_Menu") {
    ::Ui::TerrYConstMisma_Menu form;
    form.setupUi(this);
    buttons_ = {form.first, form.second, form.third, form.fourth};
  } else if (dialog == "TerrYConst_Menu") {
    ::Ui::TerrYConst_Menu form;
    form.setupUi(this);
    buttons_ = {form.first, form.second};
  } else {
    ::Ui::SoloTerreno_Menu form;
    form.setupUi(this);
    buttons_ = {form.first, form.second};
  }
  setWindowTitle(title);
  setAccessibleName(title);
  for (size_t i = 0; i < buttons_.size() && i < choices.size(); ++i) Wire(buttons_[i], std::move(choices[i]));
}

SaleMenu::~SaleMenu() = default;

BitmapButton* SaleMenu::button(int index) const {
  return index >= 0 && static_cast<size_t>(index) < buttons_.size() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

void SaleMenu::Wire(BitmapButton* button, Choice choice) {
  QFont font = button->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.25);
  button->setFont(font);
  button->SetCaption(choice.caption);
  button->setToolTip(choice.tooltip);
  connect(button, &QToolButton::clicked, this, [this, open = std::move(choice.open)] {
    open();
    accept();
  });
}

}  // namespace vadrel::ui
