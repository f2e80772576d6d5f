// The stand-alone Art. 154 calculation screen CALCULOISR154 (dialog
// CalISR_Grales): pick a tariff table, type a taxable amount, see the tax,
// and print the detailed sheet RIMPISR154.
#pragma once

#include <QComboBox>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/date.h"
#include "ui/kit/gradient_dialog.h"
#include "app/tax/art154_sheet.h"
#include "ui/preview/page_drawing.h"
#include "core/store/value_store.h"
#include "app/program/program.h"

namespace Ui {
class CalISR_Grales;
}

namespace vadrel::ui {

class BitmapButton;
class MaskedField;

class Art154Dialog : public GradientDialog {
  Q_OBJECT

 public:
  // Declares the screen's values (all 0, given back on closing), builds the
  // table list and takes the first table's Vigencia as the chosen date.
  explicit Art154Dialog(app::Program& program, QWidget* parent = nullptr);
  ~Art154Dialog() override;

  QComboBox* tableList() const;
  MaskedField* amountField() const;
  MaskedField* taxField() const;
  BitmapButton* quitButton() const;
  BitmapButton* calculateButton() const;
  // The Vigencia of the chosen table (the empty date without tables).
  Date chosenDate() const { return chosen_date_; }
  // False when the table list could not be read (a stop box said why): the
  // screen is not to be shown.
  bool opened() const { return opened_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Leaving the list: the chosen entry's table gives the date; recompute.
  void LeaveList();
  // Computes the tax of the amount with the chosen date and shows it; a
  // failure shows its stop box and a tax of 0, and no sheet follows.
  void Compute();
  // "Calcular": the entry in course is confirmed, then the sheet.
  void Calculate();

  app::Program& program_;
  store::ScopedValues values_;
  std::vector<app::Art154TableChoice> choices_;
  Date chosen_date_;
  int chosen_index_ = -1;  // the list entry the date was taken from
  bool opened_ = true;
  bool computed_ = true;   // the tax shown is that of the amount and table
  std::unique_ptr<::Ui::CalISR_Grales> form_;
};

// The sheet of the current values on a printer of that resolution: one
// page of Courier New 10, the first line one fifth of an inch plus 15 device
// units from the top, every line one fifth of an inch plus 150 device units
// from the left. nullopt when WNINGGRAV is 0 or less.
std::optional<PositionedPage> Art154Page(const app::Program& program, int device_dpi);

// RIMPISR154: the sheet previewed (and printable) over parent; nothing when
// WNINGGRAV is 0 or less.
void ShowArt154Sheet(app::Program& program, QWidget* parent);

// CALCULOISR154: the ribbon command: the modal screen.
void ShowArt154Screen(app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
