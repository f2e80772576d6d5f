// The Art. 154 calculation screen: the table list and the amount recompute
// the tax when the user leaves them; "Calcular" previews the one-page
// detail, placed in printer units converted to millimetres.

#include "ui/tax/art154_dialog.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPrinter>

#include "ui/kit/bitmap_button.h"
#include "ui/kit/masked_field.h"
#include "core/store/value_names.h"
#include "ui_CalISR_Grales.h"

namespace vadrel::ui {
namespace {

constexpr const char* kMoneyPicture = "$99999,999,999.99";
constexpr double kMmPerInch = 25.4;
constexpr double kFontPoints = 10;

// Only a move to another control of the screen is a leave; a popup (the
// list's own drop-down) or a message box is not.
bool IsLeave(const QEvent* event) {
  // Only FocusOut events can count as a leave.
  if (event->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  // Excluding a window change means the stop box raised by a failed recompute does not count as
  // another leave.
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

}  // namespace

Art154Dialog::Art154Dialog(app::Program& program, QWidget* parent)
    : GradientDialog(parent),
      program_(program),
      values_(program.values),
      form_(std::make_unique<::Ui::CalISR_Grales>()) {
  // Every screen value starts at 0; values_ is the scoped set the header says is given back when
  // the dialog closes.
  for (const char* name : app::kArt154Values) values_.Declare(name, store::Value::Number(0));
  // When the list cannot be read, the dialog is still built, but opened_ false keeps
  // ShowArt154Screen from showing it.
  if (const Status listed = app::Art154TableList(program, &choices_); !listed.ok()) {
    program.ui.Stop(listed.message());
    opened_ = false;
  }
  // With no tables, chosen_index_ stays -1 and chosen_date_ keeps its default, so the list shows
  // no selection.
  if (!choices_.empty()) {
    chosen_index_ = 0;
    chosen_date_ = choices_.front().vigencia;
  }
  form_->setupUi(this);

  for (const app::Art154TableChoice& choice : choices_) {
    form_->table->addItem(QString::fromStdString(choice.entry));
  }
  form_->table->setCurrentIndex(chosen_index_);
  // An event filter, not a selection signal, so the tax is recomputed when focus leaves the list,
  // not while the user browses its entries.
  form_->table->installEventFilter(this);

  form_->amount->SetLabel("Importe Gravado");
  form_->amount->SetPicture(kMoneyPicture);
  form_->amount->Bind(&program.values, names::WNINGGRAV);
  // Confirming the amount recomputes with the date already chosen; the list is not read again.
  connect(form_->amount, &MaskedField::confirmed, this, &Art154Dialog::Compute);

  form_->tax->SetLabel("Impuesto Causado");
  form_->tax->SetPicture(kMoneyPicture);
  form_->tax->Bind(&program.values, names::WNIMPUESTO);

  const QString folder = QString::fromStdString(program.program_folder);
  form_->quit->SetCaption("Salir");
  form_->quit->SetBitmap(folder, "SALIR1.BMP");
  form_->calculate->SetCaption("Calcular");
  form_->calculate->SetBitmap(folder, "Calculadora.BMP");
  connect(form_->quit, &QToolButton::clicked, this, &QDialog::accept);
  connect(form_->calculate, &QToolButton::clicked, this, &Art154Dialog::Calculate);
}

Art154Dialog::~Art154Dialog() = default;

QComboBox* Art154Dialog::tableList() const { return form_->table; }
MaskedField* Art154Dialog::amountField() const { return form_->amount; }
MaskedField* Art154Dialog::taxField() const { return form_->tax; }
BitmapButton* Art154Dialog::quitButton() const { return form_->quit; }
BitmapButton* Art154Dialog::calculateButton() const { return form_->calculate; }

bool Art154Dialog::eventFilter(QObject* watched, QEvent* event) {
  // The filter never consumes the event; it always passes it on to the base class.
  if (watched == form_->table && IsLeave(event)) LeaveList();
  return GradientDialog::eventFilter(watched, event);
}

void Art154Dialog::LeaveList() {
  const int index = form_->table->currentIndex();
  // With an empty list the date lookup is skipped and the tax is computed with the current
  // chosen_date_.
  if (index >= 0) {
    Date date;
    const Status st = app::Art154EntryDate(program_, form_->table->currentText().toStdString(), chosen_date_, &date);
    if (!st.ok()) {
      program_.ui.Stop(st.message());
      // On failure the tax is shown as 0, and chosen_index_ is left unchanged, so the next
      // Calcular sees a mismatch and runs LeaveList again.
      program_.values.SetNumber(names::WNIMPUESTO, 0);
      computed_ = false;
      form_->tax->Refresh();
      return;
    }
    chosen_date_ = date;
    chosen_index_ = index;
  }
  Compute();
}

void Art154Dialog::Compute() {
  const Status st = app::Art154Compute(program_, chosen_date_);
  // computed_ records whether the last computation succeeded; Calculate shows no sheet while it is
  // false.
  computed_ = st.ok();
  if (!st.ok()) program_.ui.Stop(st.message());
  form_->tax->Refresh();
}

void Art154Dialog::Calculate() {
  // A click may come before the control being used has been left.
  if (form_->amount->isEditing() && !form_->amount->Confirm()) return;
  // After a failure the list is read and the tax computed again first.
  if (!computed_ || form_->table->currentIndex() != chosen_index_) LeaveList();
  if (!computed_) return;
  ShowArt154Sheet(program_, this);
}

std::optional<PositionedPage> Art154Page(const app::Program& program, int device_dpi) {
  const std::vector<std::pair<int, std::string>> lines =
      app::Art154SheetLines(app::Art154FiguresFrom(program.values));
  // A non-positive resolution returns nullopt before the division below can divide by zero.
  if (lines.empty() || device_dpi <= 0) return std::nullopt;
  // For example, at 1200 dpi: 25.4 / 1200 ≈ 0.02117 mm per unit, so the offsets are 5.08 + 15 ×
  // 0.02117 ≈ 5.40 mm and 5.08 + 150 × 0.02117 ≈ 8.26 mm.
  const double mm_per_unit = kMmPerInch / device_dpi;
  const double fifth_inch_mm = kMmPerInch / 5;
  PositionedPage page;
  page.title = app::kArt154SheetTitle;
  page.font_points = kFontPoints;
  page.lines = NumberedLines(lines, fifth_inch_mm + 15 * mm_per_unit, fifth_inch_mm + 150 * mm_per_unit,
                             RowHeightMm(kFontPoints));
  return page;
}

void ShowArt154Sheet(app::Program& program, QWidget* parent) {
  // The preview draws on a high-resolution printer; its units place the lines.
  const QPrinter printer(QPrinter::HighResolution);
  const std::optional<PositionedPage> page = Art154Page(program, printer.resolution());
  if (page) ShowPositionedPreview(*page, parent);
}

void ShowArt154Screen(app::Program& program, QWidget* parent) {
  Art154Dialog dialog(program, parent);
  // The dialog is destroyed at the end of this scope even when it is never shown.
  if (dialog.opened()) dialog.exec();
}

}  // namespace vadrel::ui
