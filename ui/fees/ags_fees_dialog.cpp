// The Aguascalientes screen: two pages moved through with their own buttons,
// and the rule between each act's outside-hours and night boxes.

#include "ui/fees/ags_fees_dialog.h"

#include <string>

#include "app/fees/ags_fees.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/folder_pages.h"
#include "ui_ArancelesAgs_Grales1.h"
#include "ui_ArancelesAgs_Grales2.h"

namespace vadrel::ui {
namespace {

// Ending of each act's outside-hours box name, shared by BoxChanged and UpdateEnabling.
constexpr const char* kHoursSuffix = "FUERAHORA";

}  // namespace

AgsFeesDialog::AgsFeesDialog(app::Program& program, QWidget* parent)
    : FeeScreenDialog(program, app::AgsFeeScreen(), "Calculo de Aranceles Aguascalientes", parent),
      page1_(std::make_unique<::Ui::ArancelesAgs_Grales1>()),
      page2_(std::make_unique<::Ui::ArancelesAgs_Grales2>()) {
  auto* first = new QWidget;
  page1_->setupUi(first);
  auto* second = new QWidget;
  page2_->setupUi(second);
  // Pages are added in this order, so Next and Previous move between "Aranceles 1" and "Aranceles
  // 2".
  AddPage(first, "Aranceles 1");
  AddPage(second, "Aranceles 2");

  const QString folder = QString::fromStdString(program.program_folder);
  page1_->next->SetCaption("  Siguiente");
  page1_->next->SetBitmap(folder, "SIGUIENTE.BMP");
  page2_->previous->SetCaption("  Anterior");
  page2_->previous->SetBitmap(folder, "ANTERIOR.BMP");
  connect(page1_->next, &QToolButton::clicked, this, [this] { this->folder()->Next(); });
  connect(page2_->previous, &QToolButton::clicked, this, [this] { this->folder()->Previous(); });
  // Wire is called only after both pages are set up and added.
  Wire();
}

AgsFeesDialog::~AgsFeesDialog() = default;

BitmapButton* AgsFeesDialog::nextButton() const { return page1_->next; }
BitmapButton* AgsFeesDialog::previousButton() const { return page2_->previous; }

// Only an untick of a box whose name ends in FUERAHORA, with something before the suffix, does
// anything; ticks and other boxes return at once.
void AgsFeesDialog::BoxChanged(const std::string& name, bool checked) {
  // Unticking outside hours clears the night box of the same act.
  const std::string suffix = kHoursSuffix;
  if (checked || name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return;
  // Drops the five-character prefix and the suffix; e.g. "WLART12FUERAHORA" gives act "12", so
  // "WLART12DE20A8" is cleared.
  const std::string act = name.substr(5, name.size() - 5 - suffix.size());  // WLART<act>FUERAHORA
  SetBox(("WLART" + act + "DE20A8").c_str(), false);
}

// For each act in kAgsBoxedActs, the night box is enabled only while that act's outside-hours
// value is true in the store.
void AgsFeesDialog::UpdateEnabling() {
  for (const char* act : app::kAgsBoxedActs) {
    const std::string code = act;
    Enable(("WLART" + code + "DE20A8").c_str(), program_.values.GetLogical("WLART" + code + kHoursSuffix));
  }
}

void ShowAgsFees(app::Program& program, QWidget* parent) {
  // The dialog is modal and lives on the stack until exec returns.
  AgsFeesDialog dialog(program, parent);
  dialog.exec();
}

}  // namespace vadrel::ui
