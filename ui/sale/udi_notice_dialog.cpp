// The UDI notice: the texts come from the exemption check; the dialog only
// lays them out, the outcome in red, and closes on "Aceptar".

#include "ui/sale/udi_notice_dialog.h"

#include <QLabel>
#include <QPalette>

#include "ui/kit/bitmap_button.h"
#include "ui_Udis_Aviso.h"

namespace vadrel::ui {

UdiNoticeDialog::UdiNoticeDialog(const app::UdiNotice& notice, const QString& program_folder, QWidget* parent)
    : GradientDialog(parent), form_(std::make_unique<::Ui::Udis_Aviso>()) {
  form_->setupUi(this);
  form_->formula->setText(QString::fromLatin1(app::kUdiFormula));
  form_->priceLine->setText(QString::fromStdString(notice.price_line));
  form_->differenceLine->setText(QString::fromStdString(notice.difference_line));
  form_->message->setText(QString::fromStdString(notice.message));
  QPalette red = form_->message->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  form_->message->setPalette(red);
  form_->accept->SetCaption("Aceptar");
  form_->accept->SetBitmap(program_folder, "ok.BMP");
  connect(form_->accept, &QToolButton::clicked, this, &QDialog::accept);
}

UdiNoticeDialog::~UdiNoticeDialog() = default;

QLabel* UdiNoticeDialog::formulaLabel() const { return form_->formula; }
QLabel* UdiNoticeDialog::priceLabel() const { return form_->priceLine; }
QLabel* UdiNoticeDialog::differenceLabel() const { return form_->differenceLine; }
QLabel* UdiNoticeDialog::messageLabel() const { return form_->message; }
BitmapButton* UdiNoticeDialog::acceptButton() const { return form_->accept; }

bool CheckHomeExemption(app::Program& program, const std::string& case_name, QWidget* parent) {
  const app::UdiNotice notice = app::CheckUdiExemption(program, case_name);
  UdiNoticeDialog dialog(notice, QString::fromStdString(program.program_folder), parent);
  dialog.exec();
  return true;
}

}  // namespace vadrel::ui
