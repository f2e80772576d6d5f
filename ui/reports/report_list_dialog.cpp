// The list of report formats: one list, one button.

#include "ui/reports/report_list_dialog.h"

#include "ui/kit/bitmap_button.h"
#include "ui_REPORTES_LISTA.h"

namespace vadrel::ui {

// The form is built from the generated layout first, so every control used below already exists.
ReportListDialog::ReportListDialog(const ListChoice& choice, QWidget* parent)
    : GradientDialog(parent), form_(std::make_unique<::Ui::REPORTES_LISTA>()) {
  form_->setupUi(this);
  setWindowTitle(QString::fromStdString(choice.caption));
  setAccessibleName(windowTitle());
  form_->labelItems->setText(QString::fromStdString(choice.label));
  for (const std::string& item : choice.items) form_->items->addItem(QString::fromStdString(item));
  form_->items->setCurrentIndex(-1);  // nothing selected at first
  form_->close->SetCaption(QString::fromStdString(choice.button));
  form_->close->setToolTip(QString::fromStdString(choice.tooltip));
  form_->close->SetBitmap(QString::fromStdString(choice.bitmap_folder), QString::fromStdString(choice.bitmap));
  // The one button accepts, but chosen() reads the list afterwards, so a dialog closed any other
  // way gives the same answer.
  connect(form_->close, &QToolButton::clicked, this, &QDialog::accept);
}

ReportListDialog::~ReportListDialog() = default;

QComboBox* ReportListDialog::itemList() const { return form_->items; }
BitmapButton* ReportListDialog::closeButton() const { return form_->close; }

std::string ReportListDialog::chosen() const {
  // currentIndex is -1 while nothing has been picked, as the constructor leaves it, so that case
  // gives an empty string rather than the first item.
  const int i = form_->items->currentIndex();
  return i < 0 ? std::string() : form_->items->itemText(i).toStdString();
}

std::string ChooseFromReportList(const ListChoice& choice, QWidget* parent) {
  ReportListDialog dialog(choice, parent);
  // The result of exec is not looked at: accepted or rejected, the answer is what the list shows
  // after it closes.
  dialog.exec();
  return dialog.chosen();
}

}  // namespace vadrel::ui
