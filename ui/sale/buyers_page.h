// BuyersPage: the "Adquirientes" page of the sale window (Adquirientes_Grales):
// the buyer count that rebuilds AuxAdq, the buyer grid and the button that
// writes the Declaranot files.
#pragma once

#include <memory>
#include <string>

#include "ui/sale/calc_page.h"

namespace Ui {
class Adquirientes_Grales;
}

namespace vadrel::ui {

class BitmapButton;
class MaskedField;
class TableGrid;

class BuyersPage : public CalcPage {
  Q_OBJECT

 public:
  // saved_name: the saved calculation the window was opened from ("" for a
  // new one), handed to the declaration files.
  BuyersPage(app::Program& program, std::string saved_name, QWidget* parent = nullptr);
  ~BuyersPage() override;

  MaskedField* countField() const;
  TableGrid* grid() const;
  BitmapButton* previousButton() const;
  BitmapButton* nextButton() const;
  BitmapButton* declarationButton() const;

  void Refresh() override;

 signals:
  // The Declaranot files were asked for; both party tables are on their
  // first records.
  void declarationsWritten();

 private:
  void CountLeft();
  void WriteDeclarations();

  std::string saved_name_;
  std::unique_ptr<::Ui::Adquirientes_Grales> form_;
};

}  // namespace vadrel::ui
