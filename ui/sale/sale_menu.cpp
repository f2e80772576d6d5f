// The sale menu: each large button runs its case and then closes the menu.

#include "ui/sale/sale_menu.h"

#include <utility>

#include "ui/kit/bitmap_button.h"
#include "ui_SoloTerreno_Menu.h"

namespace vadrel::ui {

// The choices are moved into Wire, which moves each open callable into its button's handler.
SaleMenu::SaleMenu(const QString& title, Choice without, Choice with, QWidget* parent)
    : GradientDialog(parent), form_(std::make_unique<::Ui::SoloTerreno_Menu>()) {
  form_->setupUi(this);
  setWindowTitle(title);
  setAccessibleName(title);
  Wire(form_->first, std::move(without));
  Wire(form_->second, std::move(with));
}

SaleMenu::~SaleMenu() = default;

BitmapButton* SaleMenu::withoutButton() const { return form_->first; }
BitmapButton* SaleMenu::withButton() const { return form_->second; }

void SaleMenu::Wire(BitmapButton* button, Choice choice) {
  QFont font = button->font();
  font.setBold(true);
  // The caption grows by a quarter, so a 8 pt font becomes 10 pt.
  font.setPointSizeF(font.pointSizeF() * 1.25);
  button->setFont(font);
  button->SetCaption(choice.caption);
  button->setToolTip(choice.tooltip);
  connect(button, &QToolButton::clicked, this, [this, open = std::move(choice.open)] {
    // The case openers block in exec. accept therefore closes the menu only after the case window
    // has closed.
    open();
    accept();
  });
}

}  // namespace vadrel::ui
