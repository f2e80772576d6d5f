// The acquisition window: its three pages, a count typed and confirmed that
// rebuilds its party list (also when the same number is typed again; the
// focus only passing through it keeps the rows), the equal-shares box, the
// calculation, the notice files, saving, and the exit question in front of
// every close.

#include "ui/acquisition/acquisition_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

#include "app/acquisition/notice_files.h"
#include "core/store/alias_names.h"
#include "core/store/value_names.h"
#include "ui/interaction/qt_ui.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/folder_pages.h"
#include "ui/kit/masked_field.h"
#include "ui/kit/party_grid.h"
#include "ui/kit/party_key_columns.h"
#include "ui/kit/table_grid.h"
#include "ui/kit/xlsx_export.h"
#include "ui_Avaluo_Grales.h"
#include "ui_Calculos_Catalogo.h"
#include "ui_Monto_Grales.h"

namespace vadrel::ui {
namespace {

// Right alignment for the numeric grid columns.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// Picture shared by the consideration and appraisal fields.
constexpr const char* kAmountPicture = "$99999,999,999.99";

// Tab indices; they match the order of the addTab calls in the constructor, so changing that order
// means changing these.
enum Page { kGeneral = 0, kAcquirers = 1, kSellers = 2 };

// Position column read-only, then the share column bound to "AProp", the only one set to
// GridMove::kDown. After it come name, address and the shared RFC and CURP columns.
std::vector<GridColumn> AcquirerColumns() {
  return {
      {"#", GridColumn::kPosition, "999", "", 25, false, kRight},
      {"Prop.", "AProp", "999.9999%", "999.9999", 82, true, kRight, GridMove::kDown},
      {"Nombre", "Nombre", "", "", 150, true},
      {"Domicilio", "Domi", "", "", 150, true},
      RfcColumn(),
      CurpColumn(),
  };
}

// Same layout without the share column, so name and address get wider.
std::vector<GridColumn> SellerColumns() {
  return {
      {"#", GridColumn::kPosition, "999", "", 25, false, kRight},
      {"Nombre", "Nombre", "", "", 200, true},
      {"Domicilio", "Domi", "", "", 175, true},
      RfcColumn(),
      CurpColumn(),
  };
}

// A count field ("999", never negative) bound to its value, with its label.
MaskedField* CountRow(QVBoxLayout* layout, const QString& label, store::ValueStore* values, const char* name) {
  auto* row = new QHBoxLayout;
  auto* caption = new QLabel(label);
  auto* field = new MaskedField;
  field->SetPicture("999");
  // Negative counts are refused; the field keeps editing until a valid one is typed.
  field->SetValidation([](double count) { return count >= 0; });
  field->Bind(values, name);
  // The label minus its trailing colon, e.g. "Numero de vendedores:" becomes "Numero de
  // vendedores".
  field->SetLabel(label.chopped(1));
  // As wide as its picture needs, the rest of the row left empty.
  field->setSizePolicy(QSizePolicy::Fixed, field->sizePolicy().verticalPolicy());
  caption->setBuddy(field);
  row->addWidget(caption);
  row->addWidget(field);
  row->addStretch();
  layout->addLayout(row);
  return field;
}

}  // namespace

// An explicit parent wins. Otherwise the main window is used only when program.ui is a QtUi; any
// other Ui gives nullptr, so the dialog is top-level.
QWidget* AcquisitionWindowParent(app::Program& program, QWidget* parent) {
  if (parent != nullptr) return parent;
  auto* qt = dynamic_cast<QtUi*>(&program.ui);
  return qt != nullptr ? qt->parent() : nullptr;
}

AcquisitionWindow::AcquisitionWindow(app::AcquisitionCase& acquisition, std::string saved_name, QWidget* parent)
    : GradientDialog(parent), acquisition_(acquisition), program_(acquisition.program()),
      saved_name_(std::move(saved_name)), form_(std::make_unique<::Ui::Calculos_Catalogo>()) {
  // setupUi must run before the pages are added, because folder, quit and save come from form_.
  form_->setupUi(this);
  const QString caption = QString::fromUtf8(acquisition_.description().caption);
  setWindowTitle(caption);
  setAccessibleName(caption);

  BuildGeneralPage();
  BuildAcquirersPage();
  BuildSellersPage();
  form_->folder->addTab(general_, "Generales");
  form_->folder->addTab(acquirers_, "Adquirientes");
  form_->folder->addTab(sellers_, "Vendedores");
  form_->folder->setCurrentIndex(kGeneral);
  // Every tab switch rereads the bound controls, so results written by the calculation show on
  // whichever page is opened.
  connect(form_->folder, &QTabWidget::currentChanged, this, [this] { RefreshPages(); });

  const QString folder = QString::fromStdString(program_.program_folder);
  form_->quit->SetCaption("Salir");
  form_->quit->SetBitmap(folder, "ok.BMP");
  form_->quit->setToolTip("Salir");
  form_->save->SetCaption("Grabar");
  form_->save->SetBitmap(folder, "Grabar.BMP");
  // "Salir" goes through reject, so it asks before closing like Escape does.
  connect(form_->quit, &QToolButton::clicked, this, &AcquisitionWindow::reject);
  connect(form_->save, &QToolButton::clicked, this, &AcquisitionWindow::Save);
  // The first refresh loads every bound control from the value store.
  RefreshPages();
}

AcquisitionWindow::~AcquisitionWindow() = default;

FolderPages* AcquisitionWindow::folder() const { return form_->folder; }
BitmapButton* AcquisitionWindow::quitButton() const { return form_->quit; }
BitmapButton* AcquisitionWindow::saveButton() const { return form_->save; }

BitmapButton* AcquisitionWindow::Button(const QString& caption, const QString& bitmap, const QString& tooltip) {
  return new BitmapButton(caption, QString::fromStdString(program_.program_folder), bitmap, tooltip);
}

void AcquisitionWindow::BuildGeneralPage() {
  general_ = new QWidget;
  // Cases that ask for the consideration use Monto_Grales; the rest use Avaluo_Grales and leave
  // consideration_ null.
  if (acquisition_.description().asks_consideration()) {
    amounts_form_ = std::make_unique<::Ui::Monto_Grales>();
    amounts_form_->setupUi(general_);
    consideration_ = amounts_form_->consideration;
    appraisal_ = amounts_form_->appraisal;
    general_next_ = amounts_form_->next;
  } else {
    appraisal_form_ = std::make_unique<::Ui::Avaluo_Grales>();
    appraisal_form_->setupUi(general_);
    appraisal_ = appraisal_form_->appraisal;
    general_next_ = appraisal_form_->next;
  }
  store::ValueStore* values = &program_.values;
  if (consideration_ != nullptr) {
    consideration_->SetPicture(kAmountPicture);
    consideration_->Bind(values, names::WM_NCONTRA);
  }
  appraisal_->SetPicture(kAmountPicture);
  appraisal_->Bind(values, names::WM_NAVALUO);
  general_next_->SetCaption("Siguiente");
  general_next_->SetBitmap(QString::fromStdString(program_.program_folder), "SIGUIENTE.BMP");
  // The page changes only if the value being typed is accepted.
  connect(general_next_, &QToolButton::clicked, this, [this] {
    if (ConfirmTyping()) form_->folder->setCurrentIndex(kAcquirers);
  });
}

void AcquisitionWindow::BuildAcquirersPage() {
  acquirers_ = new QWidget;
  acquirers_->setAccessibleName("Adquirientes");
  auto* layout = new QVBoxLayout(acquirers_);
  acquirer_count_ = CountRow(layout, "Numero de adquirientes:", &program_.values, names::WM_NADQGRABADOS);
  // Each confirmed count, even an unchanged one, rebuilds the acquirer list through
  // AcquirerCountTyped.
  connect(acquirer_count_, &MaskedField::edited, this, &AcquisitionWindow::AcquirerCountTyped);
  equal_shares_ = new BoundCheckBox("Porcentajes iguales");
  equal_shares_->Bind(&program_.values, names::WM_LPORCIGUALES);
  // Ticking or unticking recalculates the shares at once through EqualSharesChanged.
  equal_shares_->SetOnChange([this](bool equal) { EqualSharesChanged(equal); });
  layout->addWidget(equal_shares_);
  acquirers_grid_ = new TableGrid;
  acquirers_grid_->setAccessibleName("Adquirientes");
  // The grid shows the table AuxAdqA; AuxVenA holds the sellers.
  ShowPartyGrid(acquirers_grid_, program_.tables.Get(aliases::AuxAdqA), AcquirerColumns());
  OfferExcelExport(acquirers_grid_, program_, "Adquirientes");
  acquirers_grid_->SetUi(&program_.ui);
  layout->addWidget(acquirers_grid_);
  auto* buttons = new QHBoxLayout;
  acquirers_previous_ = Button("Anterior", "ANTERIOR.BMP", "Anterior paso");
  calculate_ = Button("Calcular", "Calculadora.BMP", "Efectua el calculo");
  buttons->addStretch();
  buttons->addWidget(acquirers_previous_);
  buttons->addWidget(calculate_);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(acquirers_previous_, &QToolButton::clicked, this, [this] {
    if (ConfirmTyping()) form_->folder->setCurrentIndex(kGeneral);
  });
  connect(calculate_, &QToolButton::clicked, this, &AcquisitionWindow::Calculate);
}

void AcquisitionWindow::BuildSellersPage() {
  sellers_ = new QWidget;
  sellers_->setAccessibleName("Vendedores");
  auto* layout = new QVBoxLayout(sellers_);
  seller_count_ = CountRow(layout, "Numero de vendedores:", &program_.values, names::WM_NVEN);
  connect(seller_count_, &MaskedField::edited, this, &AcquisitionWindow::SellerCountTyped);
  sellers_grid_ = new TableGrid;
  sellers_grid_->setAccessibleName("Vendedores");
  ShowPartyGrid(sellers_grid_, program_.tables.Get(aliases::AuxVenA), SellerColumns());
  OfferExcelExport(sellers_grid_, program_, "Vendedores");
  sellers_grid_->SetUi(&program_.ui);
  layout->addWidget(sellers_grid_);
  auto* buttons = new QHBoxLayout;
  sellers_previous_ = Button("Anterior", "ANTERIOR.BMP", "Anterior paso");
  declaranot_ = Button("Generar Archivos para Declaranot", "GENDEC.BMP",
                       "Genera los archivos de Enajenantes y Adquirientes para Declaranot");
  buttons->addStretch();
  buttons->addWidget(sellers_previous_);
  buttons->addWidget(declaranot_);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(sellers_previous_, &QToolButton::clicked, this, [this] {
    if (ConfirmTyping()) form_->folder->setCurrentIndex(kAcquirers);
  });
  connect(declaranot_, &QToolButton::clicked, this, &AcquisitionWindow::WriteNoticeFiles);
}

// Bound fields are reread from the store. A field still being edited is skipped so its typed text
// is not overwritten, and unbound fields are skipped.
void AcquisitionWindow::RefreshPages() {
  for (MaskedField* field : findChildren<MaskedField*>()) {
    if (!field->boundName().empty() && !field->isEditing()) field->Refresh();
  }
  equal_shares_->Refresh();
  // With zero acquirers there are no shares to equalise, so the box is disabled.
  equal_shares_->setEnabled(program_.values.GetNumber(names::WM_NADQGRABADOS) != 0);
  acquirers_grid_->Refresh();
  sellers_grid_->Refresh();
}

bool AcquisitionWindow::ConfirmTyping() {
  // The buttons take no focus, so the field being typed in is still editing.
  auto* field = qobject_cast<MaskedField*>(QApplication::focusWidget());
  // Focus outside this window, on a non-field, or on a field not editing needs no confirmation.
  if (field == nullptr || !isAncestorOf(field) || !field->isEditing()) return true;
  return field->Confirm();
}

void AcquisitionWindow::Report(const Status& st) {
  // Only failures are reported; an ok status shows nothing.
  if (!st.ok()) program_.ui.Stop("No se pudo cambiar la lista: " + st.message());
}

// The count is read back from the store the field just wrote. It is cast to int; the "999" picture
// allows only whole numbers from 0 to 999.
void AcquisitionWindow::AcquirerCountTyped() {
  const store::ValueStore& v = program_.values;
  Report(app::ResetAcquirers(program_, static_cast<int>(v.GetNumber(names::WM_NADQGRABADOS)),
                             v.GetLogical(names::WM_LPORCIGUALES)));
  acquirers_grid_->Refresh();
  acquirers_grid_->GoTop();
  // Re-evaluated because the new count may be 0.
  equal_shares_->setEnabled(v.GetNumber(names::WM_NADQGRABADOS) != 0);
}

// The grid returns to its first row after the shares are rewritten.
void AcquisitionWindow::EqualSharesChanged(bool equal) {
  Report(app::SetEqualAcquirerShares(program_, equal));
  acquirers_grid_->Refresh();
  acquirers_grid_->GoTop();
}

void AcquisitionWindow::SellerCountTyped() {
  Report(app::ResetAcquisitionSellers(program_, static_cast<int>(program_.values.GetNumber(names::WM_NVEN))));
  sellers_grid_->Refresh();
  sellers_grid_->GoTop();
}

void AcquisitionWindow::Calculate() {
  // A refused entry stops the calculation, leaving the user on the field.
  if (!ConfirmTyping()) return;
  acquisition_.description().calculate(program_);
  RefreshPages();
  // After calculating, the window moves to "Vendedores", where the notice files are generated.
  form_->folder->setCurrentIndex(kSellers);
}

void AcquisitionWindow::WriteNoticeFiles() {
  if (!ConfirmTyping()) return;
  // The files are named from the saved calculation's name ("" for a new case).
  app::GenerateAcquisitionNoticeFiles(program_, program_.program_folder, saved_name_);
  // Both grids are reread and moved to their first rows after the files are written.
  acquirers_grid_->Refresh();
  acquirers_grid_->GoTop();
  sellers_grid_->Refresh();
  sellers_grid_->GoTop();
}

void AcquisitionWindow::Save() {
  if (!ConfirmTyping()) return;
  // close() on a QDialog goes through reject, so the exit question still appears. Answering "no"
  // leaves the window open after saving.
  if (acquisition_.Save()) close();
}

void AcquisitionWindow::reject() {
  // The base reject runs only on "yes".
  if (!program_.ui.YesNo("¿Desea Salir del Calculo?", "Salir")) return;
  GradientDialog::reject();
}

void RunAcquisitionCase(app::Program& program, const std::string& code, const std::string& saved_name,
                        QWidget* parent) {
  // An unknown code opens nothing.
  const app::AcquisitionCaseDescription* description = app::FindAcquisitionCase(code);
  if (description == nullptr) return;
  // The case lives only for this call. The window holds a reference to it, so exec must finish
  // before the case is destroyed.
  app::AcquisitionCase acquisition(program, *description);
  // An empty saved_name starts a new case; otherwise the case is loaded from that saved
  // calculation, and a failed start shows no window.
  const bool started = saved_name.empty() ? acquisition.StartNew() : acquisition.StartFromSaved(saved_name);
  if (!started) return;
  AcquisitionWindow window(acquisition, saved_name, AcquisitionWindowParent(program, parent));
  window.exec();
}

}  // namespace vadrel::ui
