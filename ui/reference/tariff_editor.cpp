// The table editor: header fields bound to a buffer saved on "Aceptar", the
// row grid written cell by cell, the lower-limit carry, and the undo of a
// new table's rows when it is left without saving.

#include "ui/reference/tariff_editor.h"

#include <QEventLoop>
#include <QStyledItemDelegate>
#include <QTimer>

#include "core/base/picture.h"
#include "app/messages/error_messages.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "ui/kit/table_grid.h"
#include "ui_TABLAS_CATALOGO.h"
#include "ui_TABLAS_GRALES.h"
#include "core/xbase/table.h"

namespace vadrel::ui {
namespace {

// The grid's alternating row backgrounds, given to SetRowColors as even then odd.
const QColor kEvenRow(224, 236, 255);
const QColor kOddRow(189, 211, 253);

// Turns a zero-based grid row into the number shown, through the picture "999": with first 1, row
// 0 shows 1; with first 0, row 3 shows 3.
QString PositionText(int row, int first) {
  return QString::fromStdString(FormatPicture(row + first, "999"));
}

// Shows the position column counted from the family's first number.
class PositionDelegate : public QStyledItemDelegate {
 public:
  PositionDelegate(int first, QObject* parent) : QStyledItemDelegate(parent), first_(first) {}

 protected:
  // The base fills the option from the model first, and then only the text is replaced, so the
  // rest of column 0's look stays as the grid set it.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = PositionText(index.row(), first_);
  }

 private:
  int first_;
};

// Builds one grid column per family column, in the same order, so a grid column index also indexes
// family.columns, which the store callback relies on. Editable columns are right-aligned, and
// every column moves the cursor down after an entry.
std::vector<GridColumn> GridColumns(const app::TableFamily& family) {
  std::vector<GridColumn> out;
  for (const app::RowColumn& c : family.columns) {
    GridColumn g;
    g.header = QString::fromStdString(c.header);
    g.field = c.field;
    g.picture = c.picture;
    g.edit_picture = c.edit_picture;
    g.width = c.width;
    g.editable = c.editable;
    if (c.editable) g.alignment = Qt::AlignRight | Qt::AlignVCenter;
    g.move = GridMove::kDown;
    out.push_back(std::move(g));
  }
  return out;
}

}  // namespace

// The question comes whenever refusals is a multiple of 30, and a No ends the wait with false.
// Otherwise a local event loop runs for 100 ms, so the window keeps painting and taking input
// between lock attempts.
app::RetryWait TariffEditor::ResponsiveWait(Ui& ui) {
  return [&ui](int refusals) {
    if (refusals % 30 == 0 &&
        !ui.YesNo("El registro esta siendo ocupado por otro usuario. ¿Desea seguir intentando?",
                  "¡ ATENCION !"))
      return false;
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    return true;
  };
}

TariffEditor::TariffEditor(app::Program& program, const app::TableFamily& family, app::EditMode mode,
                           const QString& program_folder, QWidget* parent)
    : GradientDialog(parent),
      program_(program),
      family_(family),
      ops_(program, family, ResponsiveWait(program.ui)),
      mode_(mode),
      selection_(program.tables),
      form_(std::make_unique<::Ui::TABLAS_CATALOGO>()),
      page_(std::make_unique<::Ui::TABLAS_GRALES>()) {
  form_->setupUi(this);
  setWindowTitle(QString::fromStdString(family.editor_caption));
  auto* page = new QWidget(form_->generales);
  page_->setupUi(page);
  form_->pageLayout->addWidget(page);
  form_->tabs->setTabText(0, "Generales");

  // Number order is set before the header is read or the rows are filtered; a failure leaves
  // ordered_ false, so Prepare refuses to show the editor.
  ordered_ = ops_.UseNumberOrder();
  program_.tables.Select(family_.headers);
  const bool alta = mode_ == app::EditMode::kAlta;
  // Only EDITA loads the header under the list's cursor; then the rows are limited to its number,
  // and a failure there also clears ordered_.
  if (!alta) buffer_ = ops_.LoadCurrent();
  if (ordered_) ordered_ = ops_.ShowRowsOf(buffer_.numero);

  page_->numero->SetPicture("999");
  page_->numero->SetNumber(buffer_.numero);
  // The number and the row count can only be typed for a new table; an existing one keeps both.
  page_->numero->setEnabled(alta);
  // A number of 0 or less passes here and makes no rows in NumberLeft. A number already in the
  // header file shows error 7 and is refused, as is any number whose lookup fails.
  page_->numero->SetValidation([this](double value) {
    const int number = static_cast<int>(value);
    if (number <= 0) return true;
    bool in_use = false;
    if (const Status st = ops_.NumberInUse(number, &in_use); !st.ok()) {
      program_.ui.Stop(st.message());
      return false;
    }
    if (in_use) {
      app::ShowErrorCode(program_.ui, 7);
      return false;
    }
    return true;
  });
  connect(page_->numero, &MaskedField::confirmed, this, &TariffEditor::NumberLeft);

  page_->nombre->SetTextKind(30);
  page_->nombre->SetTextValue(QString::fromStdString(buffer_.nombre));
  connect(page_->nombre, &MaskedField::confirmed, this,
          [this] { buffer_.nombre = page_->nombre->textValue().toStdString(); });

  page_->vigencia->SetDate(buffer_.vigencia);
  connect(page_->vigencia, &MaskedField::confirmed, this, [this, page] {
    buffer_.vigencia = page_->vigencia->date();
    page->update();
  });

  page_->rengs->SetPicture("999");
  page_->rengs->SetNumber(buffer_.rengs);
  page_->rengs->setEnabled(alta);
  connect(page_->rengs, &MaskedField::confirmed, this, &TariffEditor::RowsLeft);

  TableGrid* grid = page_->grid;
  grid->SetTable(ops_.rows(), GridColumns(family_));
  grid->SetUi(&program_.ui);
  grid->SetRowColors(kEvenRow, kOddRow);
  grid->SetMoveAfterStore(GridMove::kDown);
  // Only a family that does not start at 1 needs the delegate; column 0 then paints row +
  // first_position.
  if (family_.first_position != 1) grid->setItemDelegateForColumn(0, new PositionDelegate(family_.first_position, grid));
  // column indexes family_.columns, which GridColumns built in the same order. For a lower-limit
  // column, the value just stored is read back from the row file and carried under buffer_.numero.
  // The grid is refreshed when the family asks for it or when the carry failed.
  grid->SetOnStore([this](int row, int column) {
    const app::RowColumn& c = family_.columns[static_cast<size_t>(column)];
    // A carry that fails has shown why; the grid shows what the file holds.
    const bool carried =
        !c.carries_lower_limit || ops_.CarryLowerLimit(buffer_.numero, row, ops_.rows()->GetNumber(c.field));
    if (family_.repaint_after_store || !carried) page_->grid->Refresh();
  });

  accept_ = new BitmapButton("Aceptar", program_folder, "ok.BMP", "Acepta Seleccion", this);
  cancel_ = new BitmapButton("Cancelar", program_folder, "Cancelar.BMP", "Cancela edicion Seleccion", this);
  remove_ = new BitmapButton("Borrar", program_folder, "Borrar.BMP", "Elimina el registro", this);
  accept_->setObjectName("accept");
  cancel_->setObjectName("cancel");
  remove_->setObjectName("remove");
  // Borrar only works on a table that already exists.
  remove_->setEnabled(!alta);
  // The three buttons go in after the bar's first item, in order Aceptar, Cancelar, Borrar at
  // positions 1, 2 and 3.
  int at = 1;
  for (QToolButton* b : {accept_, cancel_, remove_}) form_->buttons->insertWidget(at++, b);
  connect(accept_, &QToolButton::clicked, this, &TariffEditor::AcceptPressed);
  connect(cancel_, &QToolButton::clicked, this, &TariffEditor::reject);
  connect(remove_, &QToolButton::clicked, this, &TariffEditor::RemovePressed);
}

// Handles an editor destroyed without Finish. For example, Prepare locks the header, the row
// filter then fails, and the editor is dropped: the lock is released here and every row is shown
// again.
TariffEditor::~TariffEditor() {
  // Finish has normally done this; a destructor has no one to tell.
  if (locked_ && ops_.headers() != nullptr) (void)ops_.headers()->UnlockRecord(buffer_.recno);
  if (!finished_) ops_.ShowAllRows();
}

MaskedField* TariffEditor::numberField() const { return page_->numero; }
MaskedField* TariffEditor::nameField() const { return page_->nombre; }
DateField* TariffEditor::dateField() const { return page_->vigencia; }
MaskedField* TariffEditor::rowsField() const { return page_->rengs; }
TableGrid* TariffEditor::grid() const { return page_->grid; }

// The steps run in order: number order from the constructor, then the lock, then the row filter,
// and each failure returns false before exec. A header with recno 0 is refused, since there is no
// record to lock.
bool TariffEditor::Prepare() {
  if (!ordered_) return false;
  if (mode_ == app::EditMode::kAlta) return true;
  if (buffer_.recno == 0) return false;
  locked_ = ops_.LockHeader(buffer_.recno);
  if (!locked_) return false;
  if (!ops_.ShowRowsOf(buffer_.numero)) return false;
  page_->grid->Refresh();
  page_->grid->GoTop();
  return true;
}

// A '#' column's model text carries no family offset, so this returns the same PositionText the
// delegate paints.
QString TariffEditor::shownText(int row, int column) const {
  const TableGridModel* model = page_->grid->gridModel();
  if (model->FieldType(column) == '#') return PositionText(row, family_.first_position);
  return model->data(model->index(row, column), Qt::DisplayRole).toString();
}

// Example: rows were made under 5 and the number is changed to 8. The rows under 5 are cancelled
// as an ALTA header numbered 5, rengs rows are then made under 8, and rows_made_for_ becomes 8. A
// number of 0, or no row count, makes nothing and leaves rows_made_for_ at 0.
void TariffEditor::NumberLeft() {
  const int number = static_cast<int>(page_->numero->number());
  if (number == buffer_.numero) return;
  // Rows made under the number typed before move to the new one.
  if (rows_made_for_ != 0) ops_.CancelEdit(app::EditMode::kAlta, app::TableHeader{rows_made_for_, "", {}, 0, 0});
  rows_made_for_ = 0;
  buffer_.numero = number;
  if (number > 0 && buffer_.rengs > 0 && ops_.MakeRows(buffer_.rengs, number)) rows_made_for_ = number;
  // Rows that cannot be shown have shown why; the grid shows what it can.
  if (!ops_.ShowRowsOf(number)) ops_.ShowAllRows();
  page_->grid->Refresh();
}

// Unlike NumberLeft, this runs even when the count is unchanged, calling MakeRows on every exit
// while the number is positive. rows_made_for_ only changes when MakeRows succeeds.
void TariffEditor::RowsLeft() {
  buffer_.rengs = static_cast<int>(page_->rengs->number());
  if (buffer_.numero > 0 && ops_.MakeRows(buffer_.rengs, buffer_.numero)) rows_made_for_ = buffer_.numero;
  if (!ops_.ShowRowsOf(buffer_.numero)) ops_.ShowAllRows();
  page_->grid->Refresh();
  page_->grid->GoTop();
}

void TariffEditor::AcceptPressed() {
  // A field still being typed in is confirmed first, as leaving it would.
  for (MaskedField* f : {page_->numero, page_->nombre, static_cast<MaskedField*>(page_->vigencia), page_->rengs})
    if (f->isEditing() && !f->Confirm()) return;
  // A failed save keeps the dialog open with the buffer as typed.
  if (!ops_.Save(mode_, buffer_)) return;
  // locked_ is cleared so Finish makes no unlock call, and rows_made_for_ is cleared so the saved
  // rows are not undone.
  locked_ = false;
  rows_made_for_ = 0;
  Finish(Accepted);
}

void TariffEditor::RemovePressed() {
  // Deleted or not (the answer was no, or a box said why), the editor
  // closes on the table list, which shows what the files hold.
  [[maybe_unused]] const bool deleted = ops_.Delete(buffer_);
  Finish(Rejected);
}

// Once Finish has run, nothing more is undone.
void TariffEditor::reject() {
  if (finished_) return;
  ops_.CancelEdit(mode_, buffer_);
  // Rows made under an earlier number that the buffer no longer holds are cancelled on their own;
  // rows under buffer_.numero are skipped here because the first call is given that same number.
  if (rows_made_for_ != 0 && rows_made_for_ != buffer_.numero)
    ops_.CancelEdit(app::EditMode::kAlta, app::TableHeader{rows_made_for_, "", {}, 0, 0});
  rows_made_for_ = 0;
  Finish(Rejected);
}

// finished_ is set first, so a later reject or the destructor undoes nothing. An unlock failure is
// shown but still closes, and every row is shown again before the dialog ends.
void TariffEditor::Finish(int result) {
  finished_ = true;
  if (locked_ && ops_.headers() != nullptr) {
    if (const Status st = ops_.headers()->UnlockRecord(buffer_.recno); !st.ok()) program_.ui.Stop(st.message());
  }
  locked_ = false;
  ops_.ShowAllRows();
  QDialog::done(result);
}

// Prepare runs before exec, so an editor whose order, lock or row filter failed is never shown and
// returns Rejected.
int RunTariffEditor(app::Program& program, const app::TableFamily& family, app::EditMode mode,
                    const QString& program_folder, QWidget* parent) {
  TariffEditor editor(program, family, mode, program_folder, parent);
  if (!editor.Prepare()) return QDialog::Rejected;
  return editor.exec();
}

int EditTariffTable(app::Program& program, app::EditMode mode, const QString& program_folder, QWidget* parent) {
  return RunTariffEditor(program, app::TariffFamily(), mode, program_folder, parent);
}

int EditAdjustmentTable(app::Program& program, app::EditMode mode, const QString& program_folder, QWidget* parent) {
  return RunTariffEditor(program, app::AdjustmentFamily(), mode, program_folder, parent);
}

}  // namespace vadrel::ui
