// IndexEditor: the screen over the yearly TIndices records, in two kinds:
// the INPC indices (EDTINDICES) and the monthly surcharge rates
// (EDRECARGOS). Both edit the shared table in place, a cell at a time.
#pragma once

#include <QColor>
#include <memory>
#include <optional>

#include "ui/kit/gradient_dialog.h"
#include "app/program/program.h"
#include "core/xbase/work_areas.h"

namespace Ui {
class TIndices_Catalogo;
class TIndices_Grales;
}  // namespace Ui

namespace vadrel::ui {

class BitmapButton;
class FolderPages;
class TableGrid;

// The dialog TIndices_Catalogo with its one page "Generales" (TIndices_Grales):
// a grid of every year in "Anio" order, the year frozen on the left and the
// twelve months of the kind's fields after it. A cell typed and ended with
// Enter is written into the record at once and the cursor moves right; any
// other ending drops it. "Aceptar" closes; "Agregar" appends the next year
// and shows the last row. The selected work area is selected again on
// closing; nothing stored is undone.
class IndexEditor : public GradientDialog {
  Q_OBJECT

 public:
  enum class Kind {
    kIndices,  // "Tablas de INPC": Enero..Diciembre, starting on this year's record
    kRates,    // "Tabla de Recargos": EneInt..DicInt, starting where the table is
  };

  static inline const QColor kEvenRow{224, 236, 255};
  static inline const QColor kOddRow{189, 211, 253};

  IndexEditor(app::Program& program, Kind kind, QWidget* parent = nullptr);
  ~IndexEditor() override;

  Kind kind() const { return kind_; }
  TableGrid* grid() const;
  FolderPages* folder() const;
  BitmapButton* acceptButton() const;
  BitmapButton* addButton() const;
  BitmapButton* excelButton() const;

  void done(int result) override;

 private:
  void Add();

  app::Program& program_;
  Kind kind_;
  std::optional<xbase::ScopedSelection> selection_;  // until the dialog closes
  std::unique_ptr<::Ui::TIndices_Catalogo> form_;
  std::unique_ptr<::Ui::TIndices_Grales> page_;
};

// EDTINDICES: the ribbon commands: the modal editors over the open TIndices table.
// Nothing is shown when the table is not open.
void EditInpcIndices(app::Program& program, QWidget* parent);
// EDRECARGOS.
void EditSurchargeRates(app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
