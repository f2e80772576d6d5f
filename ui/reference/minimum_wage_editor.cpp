// The minimum wages editor: three wage fields and the zone group over a
// buffer of the SalMin record; "Aceptar" writes the buffer, "Cancelar" and
// the close box leave the record as it was.

#include "ui/reference/minimum_wage_editor.h"

#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/masked_field.h"
#include "core/store/alias_names.h"
#include "ui_SalMin_Grales.h"

namespace vadrel::ui {
namespace {

constexpr const char* kWagePicture = "999.99";

}  // namespace

MinimumWageEditor::MinimumWageEditor(app::Program& program, QWidget* parent)
    : GradientDialog(parent), program_(program), form_(std::make_unique<::Ui::SalMin_Grales>()) {
  program.tables.Select(aliases::SalMin);
  buffer_ = app::MinimumWage::Load(program);
  form_->setupUi(this);

  double* wages[] = {&buffer_.a, &buffer_.b, &buffer_.c};
  const char* labels[] = {"Zona A", "Zona B", "Zona C"};
  for (int zone = 1; zone <= 3; ++zone) {
    MaskedField* field = zoneField(zone);
    double* wage = wages[zone - 1];
    field->SetLabel(labels[zone - 1]);
    field->SetPicture(kWagePicture);
    field->SetValidation([](double value) { return value >= 0; });
    field->SetNumber(*wage);
    connect(field, &MaskedField::confirmed, this, [field, wage] { *wage = field->number(); });
  }
  form_->zone->SetValue(buffer_.zona);
  form_->zone->SetOnChange([this](int zona) { buffer_.zona = zona; });

  const QString folder = QString::fromStdString(program.program_folder);
  form_->accept->SetCaption("Aceptar");
  form_->accept->SetBitmap(folder, "ok.BMP");
  form_->cancel->SetCaption("Cancelar");
  form_->cancel->SetBitmap(folder, "Cancela.BMP");
  connect(form_->accept, &QToolButton::clicked, this, &MinimumWageEditor::Accept);
  connect(form_->cancel, &QToolButton::clicked, this, &QDialog::reject);
}

MinimumWageEditor::~MinimumWageEditor() = default;

MaskedField* MinimumWageEditor::zoneField(int zone) const {
  switch (zone) {
    case 1:
      return form_->zoneA;
    case 2:
      return form_->zoneB;
    default:
      return form_->zoneC;
  }
}

BoundRadioGroup* MinimumWageEditor::zoneGroup() const { return form_->zone; }
BitmapButton* MinimumWageEditor::acceptButton() const { return form_->accept; }
BitmapButton* MinimumWageEditor::cancelButton() const { return form_->cancel; }

void MinimumWageEditor::Accept() {
  // The buttons take no focus, so an entry still being typed is confirmed here.
  for (int zone = 1; zone <= 3; ++zone) {
    if (zoneField(zone)->isEditing() && !zoneField(zone)->Confirm()) return;
  }
  Status st = buffer_.Store(program_);
  if (!st.ok()) {
    program_.ui.Stop(st.message());  // the record is unchanged; the dialog stays open
    return;
  }
  accept();
}

void EditMinimumWages(app::Program& program, QWidget* parent) {
  {
    MinimumWageEditor editor(program, parent);
    editor.exec();
  }
  app::UpdateZoneWage(program);
}

}  // namespace vadrel::ui
