// The editor of one numbered table (TABLAS_CATALOGO with its page
// TABLAS_GRALES): the header fields and the grid of its rows, for the
// tariff and the adjustment tables alike, as the family describes them.
#pragma once

#include <QString>
#include <memory>

#include "ui/kit/gradient_dialog.h"
#include "app/reference/tariff_tables.h"
#include "core/xbase/work_areas.h"

namespace Ui {
class TABLAS_CATALOGO;
class TABLAS_GRALES;
}  // namespace Ui

class QToolButton;

namespace vadrel::ui {

class TableGrid;
class MaskedField;
class DateField;

// Opened on a new table ("ALTA": empty header, no rows until "Renglones" is
// left) or on the header record under the list's cursor ("EDITA": locked
// while the editor is open). Row cells are written as they are stored;
// the header is saved by "Aceptar". "Cancelar", Escape and the close box
// all undo a new table's rows.
class TariffEditor : public GradientDialog {
  Q_OBJECT

 public:
  TariffEditor(app::Program& program, const app::TableFamily& family, app::EditMode mode,
               const QString& program_folder, QWidget* parent = nullptr);
  ~TariffEditor() override;

  // "EDITA": locks the header record, waiting with the window responsive;
  // false when the user gave up, or when the tables could not be put in
  // number order (a stop box said why): the editor must not be shown.
  [[nodiscard]] bool Prepare();

  const app::TableHeader& buffer() const { return buffer_; }
  MaskedField* numberField() const;
  MaskedField* nameField() const;
  DateField* dateField() const;
  MaskedField* rowsField() const;
  TableGrid* grid() const;
  QToolButton* acceptButton() const { return accept_; }
  QToolButton* cancelButton() const { return cancel_; }
  QToolButton* removeButton() const { return remove_; }

  // The text a row cell shows, with the family's first row number.
  QString shownText(int row, int column) const;

  // Waits about 0.1 s with events running after a refused lock; every 30
  // refusals asks whether to go on waiting.
  static app::RetryWait ResponsiveWait(Ui& ui);

 public slots:
  void reject() override;

 private:
  void NumberLeft();
  void RowsLeft();
  void AcceptPressed();
  void RemovePressed();
  void Finish(int result);

  app::Program& program_;
  const app::TableFamily& family_;
  app::TariffTables ops_;
  app::EditMode mode_;
  xbase::ScopedSelection selection_;
  std::unique_ptr<::Ui::TABLAS_CATALOGO> form_;
  std::unique_ptr<::Ui::TABLAS_GRALES> page_;
  app::TableHeader buffer_;
  int rows_made_for_ = 0;  // the number a new table's rows were made under
  bool locked_ = false;
  bool finished_ = false;
  bool ordered_ = true;  // both files in number order, this table's rows shown
  QToolButton* accept_ = nullptr;
  QToolButton* cancel_ = nullptr;
  QToolButton* remove_ = nullptr;
};

// EDTABLAS: the editor on the tariff tables and on the adjustment tables; the dialog's
// result (Accepted when saved).
int EditTariffTable(app::Program& program, app::EditMode mode, const QString& program_folder, QWidget* parent);
// EDTCONGRES.
int EditAdjustmentTable(app::Program& program, app::EditMode mode, const QString& program_folder, QWidget* parent);
// Either family.
int RunTariffEditor(app::Program& program, const app::TableFamily& family, app::EditMode mode,
                    const QString& program_folder, QWidget* parent);

}  // namespace vadrel::ui
