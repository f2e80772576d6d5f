// The "Domicilio" page: nine free-text fields of fixed widths; the postal
// code takes digits only.

#include "ui/sale/address_page.h"

#include <algorithm>
#include <array>

#include "app/reports/report_commands.h"
#include "app/sale/state_form.h"
#include "ui/fees/fee_commands.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/masked_field.h"
#include "core/store/value_names.h"
#include "ui_Estado_Domicilio.h"

namespace vadrel::ui {
namespace {

struct AddressValue {
  const char* name;
  int width;
};
// The order must match field(): entry i is bound to the field at position i.
constexpr std::array<AddressValue, 9> kAddress = {{{names::WM_CCALLEI, 100},
                                                   {names::WM_CEXTI, 5},
                                                   {names::WM_CINTI, 5},
                                                   {names::WM_CCOLI, 100},
                                                   {names::WM_CLOCI, 50},
                                                   {names::WM_CMUNI, 50},
                                                   {names::WM_CENTI, 50},
                                                   {names::WM_CCP, 5},
                                                   {names::WM_CTELI, 50}}};
// The index of WM_CCP in kAddress, the five-character postal code.
constexpr int kPostalCode = 7;

// Spaces pass so a blank or space-padded code is accepted; "12 34" passes too.
bool DigitsOrBlanks(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '0' && c <= '9'); });
}

}  // namespace

AddressPage::AddressPage(app::Program& program, QWidget* parent)
    : CalcPage(program, parent), form_(std::make_unique<::Ui::Estado_Domicilio>()) {
  form_->setupUi(this);
  for (int i = 0; i < static_cast<int>(kAddress.size()); ++i) {
    MaskedField* f = field(i);
    // Each field takes its width from kAddress and is bound by name to the program's values.
    f->SetTextKind(kAddress[static_cast<size_t>(i)].width);
    if (i == kPostalCode) f->SetTextValidation(DigitsOrBlanks);
    f->Bind(&program_.values, kAddress[static_cast<size_t>(i)].name);
  }
  SetUpPrevious(form_->previous);
  SetUpButton(form_->next, "Siguiente", "SIGUIENTE.BMP");
  SetUpButton(form_->editFormat, "Modifica formato 15c", "editar2.BMP");
  SetUpButton(form_->fees, "Aranceles", "Aranceles.BMP");
  SetUpButton(form_->duties, "Derechos", "Derechos.BMP");
  // "Siguiente" fills and prints form 15C and stays on this last page.
  connect(form_->next, &QToolButton::clicked, this, [this] {
    // Nothing is printed unless ConfirmTyping returns true.
    if (!ConfirmTyping()) return;
    // A local copy that the callback captures by reference; it lives until PrintStateForms
    // returns.
    const std::string folder = program_.program_folder;
    // For each data name PrintStateForms passes back, that report format is printed from the
    // program folder; the overall result is discarded.
    static_cast<void>(app::PrintStateForms(program_, folder, [this, &folder](const std::string& data_name) {
      return app::PrintReportFormat(program_, data_name, folder);
    }));
  });
  connect(form_->editFormat, &QToolButton::clicked, this,
          [this] { static_cast<void>(app::EditReportFormat(program_, program_.program_folder)); });
  // The choice dialogs open over the page's top window.
  connect(form_->fees, &QToolButton::clicked, this, [this] { ChooseFeeState(program_, window()); });
  connect(form_->duties, &QToolButton::clicked, this, [this] { ChooseDutyState(program_, window()); });
}

// Defined here, where Ui::Estado_Domicilio is a complete type, as its std::unique_ptr needs.
AddressPage::~AddressPage() = default;

// position must be 0 to 8, in kAddress's order.
MaskedField* AddressPage::field(int position) const {
  MaskedField* fields[] = {form_->street,   form_->exterior,     form_->interior,
                           form_->colony,   form_->locality,     form_->municipality,
                           form_->state,    form_->postalCode,   form_->phone};
  return fields[position];
}
BitmapButton* AddressPage::previousButton() const { return form_->previous; }
BitmapButton* AddressPage::nextButton() const { return form_->next; }
BitmapButton* AddressPage::editFormatButton() const { return form_->editFormat; }
BitmapButton* AddressPage::feesButton() const { return form_->fees; }
BitmapButton* AddressPage::dutiesButton() const { return form_->duties; }

}  // namespace vadrel::ui
