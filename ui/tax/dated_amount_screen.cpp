// The update screens' common wiring: binding the inputs, recomputing when a
// field is left, the six amounts' picture, and the sheet placed in printer
// units converted to millimetres.

#include "ui/tax/dated_amount_screen.h"

#include <QPrinter>

#include "ui/kit/bitmap_button.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "core/store/value_names.h"

namespace vadrel::ui {
namespace {

// Picture given in Wire to the amount input and to every read-only amount, so all of a screen's
// money fields share one format.
constexpr const char* kMoneyPicture = "$99999,999,999.99";
constexpr double kMmPerInch = 25.4;
constexpr double kFontPoints = 10;
// Margin in device units, turned into millimetres below by dividing by the device's dots per inch.
constexpr int kMarginUnits = 165;

}  // namespace

PositionedPage UpdateSheetPage(const std::string& title, const std::vector<app::SheetLine>& lines,
                               int device_dpi) {
  PositionedPage page;
  page.title = title;
  page.font_points = kFontPoints;
  // A non-positive resolution would divide by zero in the margin, so the page keeps its title and
  // font but gets no lines.
  if (device_dpi <= 0) return page;
  // At 600 dpi: 25.4 / 5 = 5.08 mm plus 165 * 25.4 / 600 = 6.985 mm gives 12.065 mm, used for both
  // the top and the left edge.
  const double margin_mm = kMmPerInch / 5 + kMarginUnits * kMmPerInch / device_dpi;
  std::vector<std::pair<int, std::string>> numbered;
  numbered.reserve(lines.size());
  // Each line keeps its own number, so NumberedLines places it by that number rather than by its
  // position in the vector.
  for (const app::SheetLine& line : lines) numbered.emplace_back(line.number, line.text);
  page.lines = NumberedLines(numbered, margin_mm, margin_mm, RowHeightMm(kFontPoints));
  return page;
}

void ShowUpdateSheet(const std::string& title, const std::vector<app::SheetLine>& lines, QWidget* parent) {
  // The page is built for this printer's resolution so that the device-unit margin gives the same
  // millimetres the preview draws with.
  const QPrinter printer(QPrinter::HighResolution);
  ShowPositionedPreview(UpdateSheetPage(title, lines, printer.resolution()), parent);
}

// The values are created before any field is bound to them in Wire, and the destructor discards
// them; both screens use the late-payment values.
UpdateScreen::UpdateScreen(app::Program& program, QWidget* parent) : GradientDialog(parent), program_(program) {
  app::CreateLatePaymentValues(program_);
}

UpdateScreen::~UpdateScreen() { app::DiscardLatePaymentValues(program_); }

// Must run after setupUi; it stores the pointers that Leave and Calculate use later.
void UpdateScreen::Wire(const Controls& controls, const char* calculate_bitmap) {
  amount_ = controls.amount;
  earlier_ = controls.earlier;
  later_ = controls.later;
  quit_ = controls.quit;
  calculate_ = controls.calculate;

  amount_->SetPicture(kMoneyPicture);
  amount_->Bind(&program_.values, names::WNCANTIDAD);
  earlier_->Bind(&program_.values, names::WDFINI);
  later_->Bind(&program_.values, names::WDFFIN);
  // DateField pointers are cast up so the list has one element type; leaving any of the three
  // inputs recomputes.
  for (MaskedField* input : {amount_, static_cast<MaskedField*>(earlier_), static_cast<MaskedField*>(later_)}) {
    connect(input, &MaskedField::confirmed, this, &UpdateScreen::Leave);
  }
  for (MaskedField* shown : controls.shown) {
    shown->SetPicture(kMoneyPicture);
    // Read-only amounts start at 0 until the first Repaint fills them.
    shown->SetNumber(0);
  }

  const QString folder = QString::fromStdString(program_.program_folder);
  quit_->SetCaption("Salir");
  quit_->SetBitmap(folder, "SALIR1.BMP");
  calculate_->SetCaption("Calcular");
  calculate_->SetBitmap(folder, calculate_bitmap);
  connect(quit_, &QToolButton::clicked, this, &QDialog::accept);
  connect(calculate_, &QToolButton::clicked, this, &UpdateScreen::Calculate);
  // computed_ starts true, so the first picture comes straight from the stored values, without a
  // recompute.
  Repaint();
}

void UpdateScreen::Show(MaskedField* field, double value) { field->SetNumber(value); }

void UpdateScreen::Leave() {
  // Keeps the result so that Calculate knows whether the amounts shown match the inputs.
  computed_ = Recompute();
  Repaint();
  update();
}

void UpdateScreen::Calculate() {
  // A click may come before the field being typed in has been left.
  for (MaskedField* input : {amount_, static_cast<MaskedField*>(earlier_), static_cast<MaskedField*>(later_)}) {
    // A field whose typing cannot be confirmed stops the click: nothing is recomputed and no sheet
    // is shown.
    if (input->isEditing() && !input->Confirm()) return;
  }
  // No sheet of a calculation that failed; it is tried once more first.
  if (!computed_) Leave();
  // A second failure also stops; Recompute has already reported why.
  if (!computed_) return;
  PrintSheet();
}

}  // namespace vadrel::ui
