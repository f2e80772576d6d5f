// The shared frame of the two INPC update screens (late payments and
// referred appraisals): an amount and two dates that recompute on leaving,
// amounts shown read-only, "Salir" and "Calcular" with its one-page sheet.
#pragma once

#include <string>
#include <vector>

#include "ui/kit/gradient_dialog.h"
#include "ui/preview/page_drawing.h"
#include "app/tax/late_payment.h"
#include "app/program/program.h"

namespace vadrel::ui {

class BitmapButton;
class DateField;
class MaskedField;

// The pages of both sheets: Courier New 10, line n one font height below
// line n - 1, the first at one fifth of the device's pixels per inch plus
// 165 device units from the top and from the left.
PositionedPage UpdateSheetPage(const std::string& title, const std::vector<app::SheetLine>& lines,
                               int device_dpi);

// Previews that page as drawn for a high-resolution printer.
void ShowUpdateSheet(const std::string& title, const std::vector<app::SheetLine>& lines, QWidget* parent);

class UpdateScreen : public GradientDialog {
  Q_OBJECT

 public:
  // The screen's values (WNCANTIDAD, WDFINI, WDFFIN, WNFACT, ...) live from
  // construction to destruction.
  ~UpdateScreen() override;

  MaskedField* amountField() const { return amount_; }
  DateField* earlierDateField() const { return earlier_; }
  DateField* laterDateField() const { return later_; }
  BitmapButton* quitButton() const { return quit_; }
  BitmapButton* calculateButton() const { return calculate_; }

 protected:
  struct Controls {
    MaskedField* amount;
    DateField* earlier;
    DateField* later;
    BitmapButton* quit;
    BitmapButton* calculate;
    std::vector<MaskedField*> shown;  // the read-only amounts
  };

  UpdateScreen(app::Program& program, QWidget* parent);
  // Binds the inputs to WNCANTIDAD, WDFINI and WDFFIN, gives every amount
  // its picture and the buttons their bitmaps; done once the form is set up.
  void Wire(const Controls& controls, const char* calculate_bitmap);
  // Sets a read-only amount.
  static void Show(MaskedField* field, double value);

  // Runs the screen's calculation over the values; false when it failed (a
  // stop box said why and the amounts are 0).
  [[nodiscard]] virtual bool Recompute() = 0;
  // Shows the derived amounts from the values.
  virtual void Repaint() = 0;
  // Previews the screen's sheet.
  virtual void PrintSheet() = 0;

  app::Program& program_;

 private:
  void Calculate();
  void Leave();

  MaskedField* amount_ = nullptr;
  DateField* earlier_ = nullptr;
  DateField* later_ = nullptr;
  BitmapButton* quit_ = nullptr;
  BitmapButton* calculate_ = nullptr;
  bool computed_ = true;  // the amounts shown are those of the inputs
};

}  // namespace vadrel::ui
