// The surface dialog and the land excess notice: the fields write their
// values as they are confirmed; the notice only lays out what the land
// excess computed, the outcome in red.

#include "ui/sale/surface_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

#include "ui/kit/bitmap_button.h"
#include "ui/kit/masked_field.h"
#include "core/store/value_names.h"
#include "ui_Metros_Aviso.h"
#include "ui_Metros_Grales.h"

namespace vadrel::ui {
namespace {

constexpr const char* kSurfacePicture = "999999.99";
constexpr const char* kMoneyPicture = "$99999,999,999.99";

void SetUpAccept(BitmapButton* button, const QString& program_folder) {
  button->SetCaption("Aceptar");
  button->SetBitmap(program_folder, "ok.BMP");
}

}  // namespace

SurfaceDialog::SurfaceDialog(app::Program& program, QWidget* parent)
    : GradientDialog(parent), form_(std::make_unique<::Ui::Metros_Grales>()) {
  form_->setupUi(this);
  store::ValueStore* values = &program.values;
  const std::pair<MaskedField*, const char*> fields[] = {{form_->landSurface, names::WM_NSUPTERR},
                                                         {form_->constructionSurface, names::WM_NSUPCONS},
                                                         {form_->landCost, names::WNCOMPRA},
                                                         {form_->landPrice, names::WNVENTA}};
  for (const auto& [field, name] : fields) {
    field->SetPicture(field == form_->landSurface || field == form_->constructionSurface ? kSurfacePicture
                                                                                         : kMoneyPicture);
    // No negative surface: the land's price per metre needs a surface.
    field->SetValidation([](double number) { return number >= 0; });
    field->Bind(values, name);
  }
  SetUpAccept(form_->accept, QString::fromStdString(program.program_folder));
  connect(form_->accept, &QToolButton::clicked, this, &QDialog::accept);
}

SurfaceDialog::~SurfaceDialog() = default;

MaskedField* SurfaceDialog::landSurfaceField() const { return form_->landSurface; }
MaskedField* SurfaceDialog::constructionSurfaceField() const { return form_->constructionSurface; }
MaskedField* SurfaceDialog::landCostField() const { return form_->landCost; }
MaskedField* SurfaceDialog::landPriceField() const { return form_->landPrice; }
BitmapButton* SurfaceDialog::acceptButton() const { return form_->accept; }

void SurfaceDialog::done(int result) {
  auto* field = qobject_cast<MaskedField*>(QApplication::focusWidget());
  if (result == Accepted && field != nullptr && isAncestorOf(field) && field->isEditing() && !field->Confirm()) return;
  GradientDialog::done(result);
}

ExcessNoticeDialog::ExcessNoticeDialog(const app::ExcessNotice& notice, const QString& program_folder,
                                       QWidget* parent)
    : GradientDialog(parent), form_(std::make_unique<::Ui::Metros_Aviso>()) {
  form_->setupUi(this);
  form_->formula->setText(QString::fromLatin1(app::kExcessFormula));
  form_->surfacesLine->setText(QString::fromStdString(notice.surfaces_line));
  form_->excessLine->setText(QString::fromStdString(notice.excess_line));
  form_->message->setText(QString::fromStdString(notice.message));
  form_->costLine->setText(QString::fromStdString(notice.cost_line));
  form_->priceLine->setText(QString::fromStdString(notice.price_line));
  QPalette red = form_->message->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  form_->message->setPalette(red);
  SetUpAccept(form_->accept, program_folder);
  connect(form_->accept, &QToolButton::clicked, this, &QDialog::accept);
}

ExcessNoticeDialog::~ExcessNoticeDialog() = default;

QLabel* ExcessNoticeDialog::formulaLabel() const { return form_->formula; }
QLabel* ExcessNoticeDialog::surfacesLabel() const { return form_->surfacesLine; }
QLabel* ExcessNoticeDialog::excessLabel() const { return form_->excessLine; }
QLabel* ExcessNoticeDialog::messageLabel() const { return form_->message; }
QLabel* ExcessNoticeDialog::costLabel() const { return form_->costLine; }
QLabel* ExcessNoticeDialog::priceLabel() const { return form_->priceLine; }
BitmapButton* ExcessNoticeDialog::acceptButton() const { return form_->accept; }

}  // namespace vadrel::ui
