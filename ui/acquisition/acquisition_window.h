// AcquisitionWindow: the modal calculation window of every acquisition case
// (dialog Calculos_Catalogo) over one case description: "Generales" (laid
// out by the case's Avaluo_Grales or Monto_Grales), "Adquirientes" and
// "Vendedores"; "Salir" and "Grabar". Every close asks first.
#pragma once

#include <memory>
#include <string>

#include "app/acquisition/acquisition_case.h"
#include "ui/kit/gradient_dialog.h"

namespace Ui {
class Calculos_Catalogo;
class Avaluo_Grales;
class Monto_Grales;
}  // namespace Ui

namespace vadrel::ui {

class BitmapButton;
class BoundCheckBox;
class FolderPages;
class MaskedField;
class TableGrid;

// The parent a case window opens over: parent itself, or the program's
// main window when parent is null.
QWidget* AcquisitionWindowParent(app::Program& program, QWidget* parent);

class AcquisitionWindow : public GradientDialog {
  Q_OBJECT

 public:
  // The window over an open case; saved_name is the calculation the case
  // was opened from, "" for a new one (handed to the notice files).
  AcquisitionWindow(app::AcquisitionCase& acquisition, std::string saved_name, QWidget* parent = nullptr);
  ~AcquisitionWindow() override;

  FolderPages* folder() const;
  BitmapButton* quitButton() const;
  BitmapButton* saveButton() const;
  QWidget* generalPage() const { return general_; }
  QWidget* acquirersPage() const { return acquirers_; }
  QWidget* sellersPage() const { return sellers_; }

  // "Generales": the consideration (nullptr in the cases on the appraisal)
  // and the appraisal; "Siguiente".
  MaskedField* considerationField() const { return consideration_; }
  MaskedField* appraisalField() const { return appraisal_; }
  BitmapButton* generalNextButton() const { return general_next_; }
  // "Adquirientes".
  MaskedField* acquirerCountField() const { return acquirer_count_; }
  BoundCheckBox* equalSharesBox() const { return equal_shares_; }
  TableGrid* acquirersGrid() const { return acquirers_grid_; }
  BitmapButton* acquirersPreviousButton() const { return acquirers_previous_; }
  BitmapButton* calculateButton() const { return calculate_; }
  // "Vendedores".
  MaskedField* sellerCountField() const { return seller_count_; }
  TableGrid* sellersGrid() const { return sellers_grid_; }
  BitmapButton* sellersPreviousButton() const { return sellers_previous_; }
  BitmapButton* declaranotButton() const { return declaranot_; }

  // Escape, the close box, "Salir" and a finished save all come here:
  // "¿Desea Salir del Calculo?" (caption "Salir"); "no" keeps the window
  // open with everything typed.
  void reject() override;

 private:
  void BuildGeneralPage();
  void BuildAcquirersPage();
  void BuildSellersPage();
  BitmapButton* Button(const QString& caption, const QString& bitmap, const QString& tooltip);
  // The pages' bound controls read again, "Porcentajes iguales" enabled
  // while the number of acquirers is not 0.
  void RefreshPages();
  // Confirms the entry being typed, as leaving it would; false when the
  // typed value was refused.
  bool ConfirmTyping();
  // A party step that failed is told, never passed over.
  void Report(const Status& st);

  void AcquirerCountTyped();
  void EqualSharesChanged(bool equal);
  void SellerCountTyped();
  // "Calcular": the case's calculation (which shows its sheet), then the
  // "Vendedores" page.
  void Calculate();
  // "Generar Archivos para Declaranot": GENDECLARANOTADQUI, then both grids
  // on their first rows.
  void WriteNoticeFiles();
  // "Grabar": GRABACALCULOA; when saved, the window closes (asking first).
  void Save();

  app::AcquisitionCase& acquisition_;
  app::Program& program_;
  std::string saved_name_;
  std::unique_ptr<::Ui::Calculos_Catalogo> form_;
  std::unique_ptr<::Ui::Avaluo_Grales> appraisal_form_;
  std::unique_ptr<::Ui::Monto_Grales> amounts_form_;
  QWidget* general_ = nullptr;
  QWidget* acquirers_ = nullptr;
  QWidget* sellers_ = nullptr;
  MaskedField* consideration_ = nullptr;
  MaskedField* appraisal_ = nullptr;
  BitmapButton* general_next_ = nullptr;
  MaskedField* acquirer_count_ = nullptr;
  BoundCheckBox* equal_shares_ = nullptr;
  TableGrid* acquirers_grid_ = nullptr;
  BitmapButton* acquirers_previous_ = nullptr;
  BitmapButton* calculate_ = nullptr;
  MaskedField* seller_count_ = nullptr;
  TableGrid* sellers_grid_ = nullptr;
  BitmapButton* sellers_previous_ = nullptr;
  BitmapButton* declaranot_ = nullptr;
};

// DONACION, PRESCRIPCION, CONSTMEJ, ART153, ART189, ART190 by the case's
// calculation type: the case opened new (saved_name "") or from a saved
// calculation, its window shown until it closes, its values discarded.
void RunAcquisitionCase(app::Program& program, const std::string& code, const std::string& saved_name,
                        QWidget* parent);

}  // namespace vadrel::ui
