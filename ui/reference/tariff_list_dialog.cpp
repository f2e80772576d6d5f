// The list of tables: the grid over the header file in number order, typing
// that seeks a table, and the bar that opens the editor, prints the list,
// exports it to a workbook and moves to either end.

#include "ui/reference/tariff_list_dialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

#include "app/messages/error_messages.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/table_grid.h"
#include "app/tables/open_tables.h"
#include "ui/reference/tariff_editor.h"
#include "ui/kit/xlsx_export.h"
#include "ui_TABLAS_BUSCA.h"
#include "core/xbase/table.h"

namespace vadrel::ui {

TariffListDialog::TariffListDialog(app::Program& program, const app::TableFamily& family,
                                   const QString& program_folder, QWidget* parent)
    : GradientDialog(parent),
      program_(program),
      family_(family),
      ops_(program, family),
      form_(std::make_unique<::Ui::TABLAS_BUSCA>()),
      folder_(program_folder) {
  form_->setupUi(this);
  setWindowTitle(QString::fromStdString(family.list_caption));
  // A failure shows its box; the grid then shows the file as it stands.
  if (ops_.UseNumberOrder() && ops_.headers() != nullptr) {
    if (const Status st = ops_.headers()->GoTop(); !st.ok()) program_.ui.Stop(st.message());
  }
  program_.tables.Select(family_.headers);

  TableGrid* g = grid();
  // Both columns are read-only: the table number with picture "999", then the name.
  GridColumn number{"#", "Numero", "999", "", 80, false, Qt::AlignLeft | Qt::AlignVCenter, GridMove::kDefault};
  GridColumn name{"Nombre", "Nombre", "", "", 200, false, Qt::AlignLeft | Qt::AlignVCenter, GridMove::kDefault};
  g->SetTable(ops_.headers(), {number, name});
  g->SetUi(&program_.ui);
  g->SetRowColors(QColor(224, 236, 255), QColor(189, 211, 253));
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The indicator stays on column 0, ascending. A click on that header applies number order again,
  // and clicks on other headers do nothing.
  g->horizontalHeader()->setSortIndicatorShown(true);
  g->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section == 0) OrderByNumber();
  });
  connect(g, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { EditCurrent(); });
  // The grid's key presses pass through eventFilter for the type-ahead search.
  g->installEventFilter(this);
  form_->searchLabel->setText("Cadena de Busqueda:");
  BuildButtonBar();
}

TariffListDialog::~TariffListDialog() {
  // A destructor has no one to tell; the next screen positions the file again.
  if (ops_.headers() != nullptr) (void)ops_.headers()->GoTop();
}

TableGrid* TariffListDialog::grid() const { return form_->grid; }
QLabel* TariffListDialog::searchLabel() const { return form_->searchLabel; }

// Returns the first bar button with this caption, or nullptr when none matches.
QToolButton* TariffListDialog::button(const QString& caption) const {
  for (auto* b : findChildren<BitmapButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

// Entries with a null action get their slots after the loop, looked up by caption, because those
// slots are lambdas or the dialog's accept.
void TariffListDialog::BuildButtonBar() {
  struct BarButton {
    const char* caption;
    const char* bitmap;
    bool gap_before;
    void (TariffListDialog::*action)();
  };
  const BarButton bar_buttons[] = {
      {"Nuevo", "Nuevo.BMP", false, &TariffListDialog::NewTable},
      {"Editar", "Editar.BMP", false, &TariffListDialog::EditCurrent},
      {"Imprimir", "Imprimir.BMP", true, &TariffListDialog::Print},
      {"A Excel", "AExcel.BMP", false, &TariffListDialog::ExportToExcel},
      {"Inicio", "Inicio.BMP", true, nullptr},
      {"Fin", "fin.BMP", false, nullptr},
      {"Salir", "exit.BMP", true, nullptr},
  };
  QHBoxLayout* bar = form_->buttonBar;
  for (const BarButton& s : bar_buttons) {
    // A 12-pixel gap splits the bar into groups: new and edit, print and export, the two ends, and
    // exit.
    if (s.gap_before) bar->addSpacing(12);
    auto* b = new BitmapButton(s.caption, folder_, s.bitmap, s.caption, this);
    b->setFixedSize(45, 45);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addWidget(b);
    if (s.action != nullptr) connect(b, &QToolButton::clicked, this, s.action);
  }
  bar->addStretch(1);
  connect(button("Inicio"), &QToolButton::clicked, this, [this] { grid()->GoTop(); });
  connect(button("Fin"), &QToolButton::clicked, this, [this] { grid()->GoBottom(); });
  connect(button("Salir"), &QToolButton::clicked, this, &QDialog::accept);
}

void TariffListDialog::showEvent(QShowEvent* event) {
  GradientDialog::showEvent(event);
  // Focus goes to the grid when the dialog is shown, so typing searches at once.
  grid()->setFocus(Qt::OtherFocusReason);
}

void TariffListDialog::Repaint() {
  grid()->Refresh();
  grid()->viewport()->update();
}

void TariffListDialog::NewTable() {
  RunTariffEditor(program_, family_, app::EditMode::kAlta, folder_, this);
  // The list repaints whatever the editor returns, since row cells may have been written, or the
  // header deleted, on a Rejected close.
  Repaint();
}

void TariffListDialog::EditCurrent() {
  xbase::Table* t = ops_.headers();
  // On an empty file, or past the last record, there is no header for EDITA to load.
  if (t == nullptr || t->Eof()) return;
  RunTariffEditor(program_, family_, app::EditMode::kEdita, folder_, this);
  Repaint();
}

void TariffListDialog::Print() {
  // The grid goes to the top before the report and to the bottom after it; the sheet is shown only
  // when Report succeeds.
  grid()->GoTop();
  Sheet sheet;
  if (ops_.Report(&sheet)) program_.ui.ShowSheet(sheet);
  Repaint();
  grid()->GoBottom();
}

void TariffListDialog::ExportToExcel() {
  ExportGridToExcel(program_, *grid()->gridModel(), family_.list_caption);
}

void TariffListDialog::OrderByNumber() {
  // Browse order 1 is the number order. On failure the box is shown, and the indicator and grid
  // stay as they were.
  if (const Status st = app::UseBrowseOrder(program_, 1, family_.headers); !st.ok()) {
    program_.ui.Stop(st.message());
    return;
  }
  grid()->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
  Repaint();
}

// The seek uses the text in upper case, so "ab" seeks "AB". On a miss the cursor stays put while
// the label still shows the text, and an empty string only updates the label.
void TariffListDialog::Search(const QString& text) {
  search_ = text;
  form_->searchLabel->setText("Cadena de Busqueda: " + search_);
  if (search_.isEmpty()) return;
  if (ops_.Seek(search_.toUpper().toStdString())) {
    const uint32_t found = ops_.headers()->RecNo();
    Repaint();
    grid()->GoToRow(grid()->gridModel()->RowOfRecNo(found));
  }
}

bool TariffListDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // A key typed after the platform's keyboard input interval starts a new string. For example,
    // "a" then a quick "b" searches "ab", but "b" after a pause searches "b".
    const bool fresh = !last_key_.isValid() || last_key_.elapsed() > QApplication::keyboardInputInterval();
    // Backspace always trims the current string, whatever the pause. On an empty string it
    // searches empty, which only resets the label.
    if (key->key() == Qt::Key_Backspace) {
      last_key_.start();
      Search(search_.left(search_.size() - 1));
      return true;
    }
    // Printable keys without Ctrl are consumed here; arrows, Enter and Ctrl shortcuts reach the
    // grid.
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier)) {
      last_key_.start();
      Search((fresh ? QString() : search_) + typed);
      return true;
    }
  }
  return GradientDialog::eventFilter(watched, event);
}

// Each list runs modally over its own family and is destroyed on closing, which puts the header
// file back at the top.
void ShowTariffTableList(app::Program& program, const QString& program_folder, QWidget* parent) {
  TariffListDialog dialog(program, app::TariffFamily(), program_folder, parent);
  dialog.exec();
}

void ShowAdjustmentTableList(app::Program& program, const QString& program_folder, QWidget* parent) {
  TariffListDialog dialog(program, app::AdjustmentFamily(), program_folder, parent);
  dialog.exec();
}

}  // namespace vadrel::ui
