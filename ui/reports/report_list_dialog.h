// The list dialog REPORTES_LISTA: a label over a drop-down list with
// nothing selected at first, and one button that closes it. The item shown
// in the list when it closes is the choice, however it is closed.
#pragma once

#include <QComboBox>
#include <memory>

#include "core/base/ui.h"
#include "ui/kit/gradient_dialog.h"

namespace Ui {
class REPORTES_LISTA;
}

namespace vadrel::ui {

class BitmapButton;

class ReportListDialog : public GradientDialog {
  Q_OBJECT

 public:
  // The caption, label, items and button of the choice.
  explicit ReportListDialog(const ListChoice& choice, QWidget* parent = nullptr);
  ~ReportListDialog() override;

  QComboBox* itemList() const;
  BitmapButton* closeButton() const;
  // The item selected; "" when none is.
  std::string chosen() const;

 private:
  std::unique_ptr<::Ui::REPORTES_LISTA> form_;
};

// Shows the dialog modal over parent and gives the item selected when it
// closed ("" for none).
std::string ChooseFromReportList(const ListChoice& choice, QWidget* parent);

}  // namespace vadrel::ui
