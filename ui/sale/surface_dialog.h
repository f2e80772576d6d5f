// The two dialogs an exempt home sold with its land goes through after the
// UDI notice: SurfaceDialog ("Metros_Grales", caption "Superficie") for the
// land and construction square metres and the land's cost and price, and
// ExcessNoticeDialog ("Metros_Aviso", caption "Art. 129 RISR") for the land
// excess that follows from them.
#pragma once

#include <memory>

#include "app/sale/land_excess.h"
#include "ui/kit/gradient_dialog.h"
#include "app/program/program.h"

class QLabel;

namespace Ui {
class Metros_Grales;
class Metros_Aviso;
}  // namespace Ui

namespace vadrel::ui {

class BitmapButton;
class MaskedField;

class SurfaceDialog : public GradientDialog {
  Q_OBJECT

 public:
  // Fields bound to WM_NSUPTERR, WM_NSUPCONS, WNCOMPRA and WNVENTA; a
  // negative number is refused in each of them.
  explicit SurfaceDialog(app::Program& program, QWidget* parent = nullptr);
  ~SurfaceDialog() override;

  MaskedField* landSurfaceField() const;
  MaskedField* constructionSurfaceField() const;
  MaskedField* landCostField() const;
  MaskedField* landPriceField() const;
  BitmapButton* acceptButton() const;

  // "Aceptar" first confirms the entry being typed; a refused one keeps the
  // dialog open.
  void done(int result) override;

 private:
  std::unique_ptr<::Ui::Metros_Grales> form_;
};

class ExcessNoticeDialog : public GradientDialog {
  Q_OBJECT

 public:
  ExcessNoticeDialog(const app::ExcessNotice& notice, const QString& program_folder, QWidget* parent = nullptr);
  ~ExcessNoticeDialog() override;

  QLabel* formulaLabel() const;
  QLabel* surfacesLabel() const;
  QLabel* excessLabel() const;
  QLabel* messageLabel() const;
  QLabel* costLabel() const;
  QLabel* priceLabel() const;
  BitmapButton* acceptButton() const;

 private:
  std::unique_ptr<::Ui::Metros_Aviso> form_;
};

}  // namespace vadrel::ui
