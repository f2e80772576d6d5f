// The sale calculation window: page navigation through the pages' own
// buttons, the calculation started from the seller page, saving, and the
// exit question in front of every close.

#include "ui/sale/calc_window.h"

#include <QApplication>
#include <utility>

#include "ui/sale/address_page.h"
#include "ui/sale/buyers_page.h"
#include "ui/sale/sellers_page.h"
#include "ui/sale/state_page.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/folder_pages.h"
#include "ui/kit/masked_field.h"
#include "ui/interaction/qt_ui.h"
#include "ui/kit/table_grid.h"
#include "ui_Calculos_Catalogo.h"

namespace vadrel::ui {

// Resolves the parent for a case window or menu: the given parent when one is passed, otherwise
// the parent held by program.ui when that is a QtUi, and null when program.ui is any other kind of
// interaction object.
QWidget* CalcWindowParent(app::Program& program, QWidget* parent) {
  if (parent != nullptr) return parent;
  auto* qt = dynamic_cast<QtUi*>(&program.ui);
  return qt != nullptr ? qt->parent() : nullptr;
}

CalcWindow::CalcWindow(app::SaleCase& sale_case, const QString& title, std::function<void()> calculate,
                       std::string saved_name, QWidget* parent)
    : GradientDialog(parent), sale_case_(sale_case), calculate_(std::move(calculate)),
      form_(std::make_unique<::Ui::Calculos_Catalogo>()) {
  form_->setupUi(this);
  setWindowTitle(title);
  setAccessibleName(title);
  app::Program& program = sale_case_.program();

  sellers_ = new SellersPage(program);
  buyers_ = new BuyersPage(program, std::move(saved_name));
  state_ = new StatePage(program);
  address_ = new AddressPage(program);
  // Index -1 appends, so the four common pages keep this order at the end. Case pages added later
  // with AddCasePage are inserted in front of them.
  AddPage(sellers_, "Vendedores", -1);
  AddPage(buyers_, "Adquirientes", -1);
  AddPage(state_, "Estado", -1);
  AddPage(address_, "Domicilio", -1);
  connect(sellers_, &SellersPage::calculateRequested, this, &CalcWindow::Calculate);
  // After the Declaranot files are written, the seller grid is refreshed and moved to its top, so
  // it shows its table from the first record.
  connect(buyers_, &BuyersPage::declarationsWritten, this, [this] {
    sellers_->grid()->Refresh();
    sellers_->grid()->GoTop();
  });

  const QString folder = QString::fromStdString(program.program_folder);
  form_->quit->SetCaption("Salir");
  form_->quit->SetBitmap(folder, "ok.BMP");
  form_->save->SetCaption("Grabar");
  form_->save->SetBitmap(folder, "Grabar.BMP");
  // "Salir" goes through reject like Escape and the close box, so the exit question guards every
  // way out.
  connect(form_->quit, &QToolButton::clicked, this, &CalcWindow::reject);
  connect(form_->save, &QToolButton::clicked, this, &CalcWindow::Save);
}

CalcWindow::~CalcWindow() = default;

void CalcWindow::AddCasePage(CalcPage* page, const QString& title) {
  // case_pages_ is the next insertion index. A first case page goes to 0 and a second to 1, so the
  // common pages move to 2 to 5. Page 0 is then made current again.
  AddPage(page, title, case_pages_++);
  form_->folder->setCurrentIndex(0);
}

void CalcWindow::AddPage(CalcPage* page, const QString& title, int index) {
  form_->folder->insertTab(index, page, title);
  // Each page only emits its requests, and the folder's Previous and Next decide which page is its
  // neighbour.
  connect(page, &CalcPage::previousRequested, form_->folder, &FolderPages::Previous);
  connect(page, &CalcPage::nextRequested, form_->folder, &FolderPages::Next);
}

FolderPages* CalcWindow::folder() const { return form_->folder; }
BitmapButton* CalcWindow::quitButton() const { return form_->quit; }
BitmapButton* CalcWindow::saveButton() const { return form_->save; }

void CalcWindow::reject() {
  // A "no" returns before the dialog's reject, so the window stays open with everything typed
  // kept.
  if (!sale_case_.program().ui.YesNo("¿Desea Salir del Calculo?", "Salir")) return;
  GradientDialog::reject();
}

void CalcWindow::Calculate() {
  // An empty calculate_ is skipped, but the pages are still refreshed and the window still moves
  // to "Adquirientes".
  if (calculate_) calculate_();
  RefreshPages();
  form_->save->update();
  form_->folder->setCurrentWidget(buyers_);
}

void CalcWindow::Save() {
  // A value still being typed is confirmed first so that the save includes it. A refused value
  // stops the save.
  if (!ConfirmTyping()) return;
  if (sale_case_.Save()) close();
}

void CalcWindow::RefreshPages() {
  // qobject_cast skips any folder tab that is not a CalcPage.
  for (int i = 0; i < form_->folder->count(); ++i)
    if (auto* page = qobject_cast<CalcPage*>(form_->folder->widget(i))) page->Refresh();
}

bool CalcWindow::ConfirmTyping() {
  // The buttons take no focus, so the field being typed in is still editing.
  auto* field = qobject_cast<MaskedField*>(QApplication::focusWidget());
  // This works like CalcPage::ConfirmTyping, but over the whole window, because "Grabar" lies
  // outside the pages. A field outside this window, or one that is not being edited, counts as
  // confirmed.
  if (field == nullptr || !isAncestorOf(field) || !field->isEditing()) return true;
  return field->Confirm();
}

}  // namespace vadrel::ui
