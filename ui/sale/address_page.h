// AddressPage: the "Domicilio" page of the sale window (Estado_Domicilio):
// the address where the income was obtained, and the buttons to form 15C
// ("Siguiente" fills and prints it, "Modifica formato 15c" edits a format),
// notary fees and registry duties.
#pragma once

#include <memory>

#include "ui/sale/calc_page.h"

namespace Ui {
class Estado_Domicilio;
}

namespace vadrel::ui {

class BitmapButton;
class MaskedField;

class AddressPage : public CalcPage {
  Q_OBJECT

 public:
  explicit AddressPage(app::Program& program, QWidget* parent = nullptr);
  ~AddressPage() override;

  // The nine fields in page order: "Calle:" to "Telefono:".
  MaskedField* field(int position) const;
  BitmapButton* previousButton() const;
  BitmapButton* nextButton() const;
  BitmapButton* editFormatButton() const;
  BitmapButton* feesButton() const;
  BitmapButton* dutiesButton() const;

 private:
  std::unique_ptr<::Ui::Estado_Domicilio> form_;
};

}  // namespace vadrel::ui
