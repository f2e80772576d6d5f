// CalcWindow: the modal calculation window of every sale case (dialog
// Calculos_Catalogo): the case's own pages, then "Vendedores", "Adquirientes",
// "Estado" and "Domicilio"; "Salir" and "Grabar". Every close asks first.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/sale/sale_case.h"
#include "ui/kit/gradient_dialog.h"

namespace Ui {
class Calculos_Catalogo;
}

namespace vadrel::ui {

class AddressPage;
class BitmapButton;
class BuyersPage;
class CalcPage;
class FolderPages;
class SellersPage;
class StatePage;

// The parent a case window or menu opens over: parent itself, or the
// program's main window when parent is null.
QWidget* CalcWindowParent(app::Program& program, QWidget* parent);

class CalcWindow : public GradientDialog {
  Q_OBJECT

 public:
  // The window over an open case. calculate runs the case's calculation
  // (which shows its sheet); saved_name is the calculation the case was
  // opened from, "" for a new one.
  CalcWindow(app::SaleCase& sale_case, const QString& title, std::function<void()> calculate,
             std::string saved_name, QWidget* parent = nullptr);
  ~CalcWindow() override;

  // Adds one of the case's own pages ("Generales", "Deducciones") after the
  // ones added before and ahead of the common pages; the first page is
  // shown. The window takes ownership.
  void AddCasePage(CalcPage* page, const QString& title);

  FolderPages* folder() const;
  BitmapButton* quitButton() const;
  BitmapButton* saveButton() const;
  SellersPage* sellersPage() const { return sellers_; }
  BuyersPage* buyersPage() const { return buyers_; }
  StatePage* statePage() const { return state_; }
  AddressPage* addressPage() const { return address_; }

  // Escape, the close box and "Salir" all come here: "¿Desea Salir del
  // Calculo?" (caption "Salir"); "no" keeps the window open.
  void reject() override;

 private:
  void AddPage(CalcPage* page, const QString& title, int index);
  // "Calcular": the calculation, every page shown again (the calculation
  // may have reduced the captured amounts), then the "Adquirientes" page.
  void Calculate();
  // "Grabar": the case saved; when it was, the window closes (asking first).
  void Save();
  void RefreshPages();
  bool ConfirmTyping();

  app::SaleCase& sale_case_;
  std::function<void()> calculate_;
  std::unique_ptr<::Ui::Calculos_Catalogo> form_;
  int case_pages_ = 0;
  SellersPage* sellers_;
  BuyersPage* buyers_;
  StatePage* state_;
  AddressPage* address_;
};

}  // namespace vadrel::ui
