// The fee and duty screens' frame: binding the pages' controls by their
// object names, the recalculation after every change, the totals box, the
// statement and the exit question.

#include "ui/fees/fee_screen_dialog.h"

#include <QApplication>

#include "ui/kit/list_element_binding.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/folder_pages.h"
#include "ui/kit/masked_field.h"
#include "ui_ArancelesAgs_Catalogo.h"

namespace vadrel::ui {
namespace {

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The object name of element i (from 1) of a list.
QString ElementName(const std::string& list, int i) { return Q(list) + "_" + QString::number(i); }

}  // namespace

// Members initialize in declaration order: program_, spec_, then values_, so the store exists
// before the form is laid out.
FeeScreenDialog::FeeScreenDialog(app::Program& program, const app::FeeScreenSpec& spec, const QString& caption,
                                 QWidget* parent)
    : GradientDialog(parent),
      program_(program),
      spec_(spec),
      values_(program.values),
      form_(std::make_unique<::Ui::ArancelesAgs_Catalogo>()),
      input_lists_(new ListElementBinding(program.values, this)),
      result_lists_(new ListElementBinding(program.values, this)) {
  // Every value of the screen is declared before setupUi and Wire, so any control bound later
  // reads a declared value.
  for (const auto& [name, value] : app::OpeningValues(spec_)) values_.Declare(name, value);
  form_->setupUi(this);
  setWindowTitle(caption);
  setAccessibleName(caption);

  const QString folder = Q(program_.program_folder);
  form_->quit->SetCaption("Salir");
  form_->quit->SetBitmap(folder, "ok.BMP");
  form_->print->SetCaption("Imprimir");
  form_->print->SetBitmap(folder, "imprimir.BMP");
  connect(form_->quit, &QToolButton::clicked, this, &FeeScreenDialog::reject);
  connect(form_->print, &QToolButton::clicked, this, &FeeScreenDialog::Print);
  // The totals fields are never bound to a name; Recalculate writes them directly.
  for (MaskedField* shown : {form_->subtotal, form_->vat, form_->total}) shown->SetPicture(app::kFeeAmountPicture);
}

FeeScreenDialog::~FeeScreenDialog() = default;

FolderPages* FeeScreenDialog::folder() const { return form_->folder; }
BitmapButton* FeeScreenDialog::quitButton() const { return form_->quit; }
BitmapButton* FeeScreenDialog::printButton() const { return form_->print; }
MaskedField* FeeScreenDialog::subtotalField() const { return form_->subtotal; }
MaskedField* FeeScreenDialog::vatField() const { return form_->vat; }
MaskedField* FeeScreenDialog::totalField() const { return form_->total; }

// findChild searches recursively below the folder, so only controls on the added pages are found
// this way.
MaskedField* FeeScreenDialog::field(const QString& name) const {
  return form_->folder->findChild<MaskedField*>(name);
}
BoundCheckBox* FeeScreenDialog::box(const QString& name) const {
  return form_->folder->findChild<BoundCheckBox*>(name);
}
BoundRadioGroup* FeeScreenDialog::choice(const QString& name) const {
  return form_->folder->findChild<BoundRadioGroup*>(name);
}

void FeeScreenDialog::AddPage(QWidget* page, const QString& title) { form_->folder->AddPage(page, title); }

// Inputs whose control is missing from the pages are skipped without notice, so a misspelled
// object name leaves the value unbound.
void FeeScreenDialog::Wire() {
  store::ValueStore* values = &program_.values;
  const auto number_field = [this](MaskedField* f, const std::string& picture) {
    f->SetPicture(picture);
    // Negative numbers are rejected, and zero is accepted.
    f->SetValidation([](double value) { return value >= 0; });
    connect(f, &MaskedField::confirmed, this, &FeeScreenDialog::Recalculate);
  };
  for (const app::FeeInput& input : spec_.inputs) {
    const QString name = Q(input.name);
    switch (input.kind) {
      case app::FeeInput::Kind::kLogical:
        if (BoundCheckBox* b = box(name)) {
          b->Bind(values, input.name);
          // BoxChanged runs before Recalculate, so rules between boxes (such as SetBox clearing
          // another box) are already in the store when the calculation reads it.
          b->SetOnChange([this, n = input.name](bool checked) {
            BoxChanged(n, checked);
            Recalculate();
          });
        }
        break;
      case app::FeeInput::Kind::kText:
        if (MaskedField* f = field(name)) {
          f->SetTextKind(input.length);
          f->Bind(values, input.name);
          connect(f, &MaskedField::confirmed, this, &FeeScreenDialog::Recalculate);
        }
        break;
      case app::FeeInput::Kind::kNumber:
        // A number input becomes one of three things: a radio group when it has choices, a list of
        // fields NAME_1 to NAME_length when it has a length, or else one field.
        if (input.choices > 0) {
          if (BoundRadioGroup* group = choice(name)) {
            group->Bind(values, input.name);
            group->SetOnChange([this](int) { Recalculate(); });
          }
        } else if (input.length > 0) {
          for (int i = 1; i <= input.length; ++i) {
            if (MaskedField* f = field(ElementName(input.name, i))) {
              input_lists_->BindNumber(f, input.name, i - 1);  // writes the element before the recalculation
              number_field(f, input.picture);
            }
          }
        } else if (MaskedField* f = field(name)) {
          f->Bind(values, input.name);
          number_field(f, input.picture);
        }
        break;
    }
  }
  for (const app::FeeResult& result : spec_.results) {
    // With elements 3 the loop runs i = 1..3 (fields NAME_1 to NAME_3, bound to elements 0 to 2);
    // with elements 0 it runs only i = 0, the plain name.
    for (int i = result.elements > 0 ? 1 : 0; i <= result.elements; ++i) {
      MaskedField* f = field(i == 0 ? Q(result.name) : ElementName(result.name, i));
      if (f == nullptr) continue;
      f->SetPicture(app::kFeeAmountPicture);
      if (i == 0) {
        f->Bind(values, result.name);
      } else {
        result_lists_->BindNumber(f, result.name, i - 1);
      }
      results_.push_back(f);
    }
  }
  // The first calculation shows the results, the totals and the enabling as the screen opens.
  Recalculate();
}

void FeeScreenDialog::BoxChanged(const std::string&, bool) {}

void FeeScreenDialog::UpdateEnabling() {}

// The order matters: calculate, show the results, show the totals, and only then enable, so that
// UpdateEnabling sees the new values.
void FeeScreenDialog::Recalculate() {
  spec_.calculate(program_);
  for (MaskedField* f : results_)
    if (!f->boundName().empty()) f->Refresh();
  result_lists_->Refresh();
  const app::FeeTotals totals = app::TotalsOf(program_.values);
  form_->subtotal->SetNumber(totals.subtotal);
  form_->vat->SetNumber(totals.vat);
  form_->total->SetNumber(totals.total);
  UpdateEnabling();
}

// SetValue calls setChecked, which emits no clicked signal, so this runs no BoxChanged or
// Recalculate again.
void FeeScreenDialog::SetBox(const char* name, bool checked) {
  program_.values.SetLogical(name, checked);
  if (BoundCheckBox* b = box(name)) b->SetValue(checked);
}

// The name may belong to any widget under the folder; nothing happens when there is none.
void FeeScreenDialog::Enable(const char* name, bool enabled) {
  if (QWidget* w = form_->folder->findChild<QWidget*>(name)) w->setEnabled(enabled);
}

void FeeScreenDialog::reject() {
  if (!program_.ui.YesNo("¿Desea Salir del Calculo?", "Salir")) return;
  GradientDialog::reject();
}

// Returns true when no field of this dialog is being edited. Otherwise it returns the field's
// Confirm result, and a false result stops the caller.
bool FeeScreenDialog::ConfirmTyping() {
  auto* f = qobject_cast<MaskedField*>(QApplication::focusWidget());
  if (f == nullptr || !isAncestorOf(f) || !f->isEditing()) return true;
  return f->Confirm();
}

// A rejected entry stops the print, so the statement never uses a half-typed value.
void FeeScreenDialog::Print() {
  if (!ConfirmTyping()) return;
  app::PrintFeeStatement(program_, spec_);
}

}  // namespace vadrel::ui
