// FeeScreenDialog: the frame of the fee and duty screens (dialog
// ArancelesAgs_Catalogo): a folder with the screen's pages, the totals box
// "Subtotal", "Iva:", "Total:", and the buttons "Salir" and "Imprimir". The
// frame binds every control of the pages to the named value of its object
// name (list elements as NAME_1, NAME_2, ...), recalculates on leaving any
// field and on every box click, and asks before every close.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/fees/fee_screen.h"
#include "ui/kit/gradient_dialog.h"
#include "core/store/value_store.h"
#include "app/program/program.h"

namespace Ui {
class ArancelesAgs_Catalogo;
}

namespace vadrel::ui {

class BitmapButton;
class BoundCheckBox;
class BoundRadioGroup;
class FolderPages;
class ListElementBinding;
class MaskedField;

class FeeScreenDialog : public GradientDialog {
  Q_OBJECT

 public:
  ~FeeScreenDialog() override;

  FolderPages* folder() const;
  BitmapButton* quitButton() const;
  BitmapButton* printButton() const;
  MaskedField* subtotalField() const;
  MaskedField* vatField() const;
  MaskedField* totalField() const;

  // The control of a named value, found by its object name: the field of a
  // number or text ("WNART71", a list element "WACANT88_3", a result
  // "WNNETOART71"), a box, a radio group; nullptr when there is none.
  MaskedField* field(const QString& name) const;
  BoundCheckBox* box(const QString& name) const;
  BoundRadioGroup* choice(const QString& name) const;

  // Escape, the close box and "Salir": "¿Desea Salir del Calculo?" (caption
  // "Salir"); "no" keeps the screen open.
  void reject() override;

 protected:
  // Declares the screen's values at their opening values (given back when
  // the screen closes) and lays out the frame with its caption.
  FeeScreenDialog(app::Program& program, const app::FeeScreenSpec& spec, const QString& caption,
                  QWidget* parent);

  // Adds a page laid out by its form, after the ones before; the folder
  // takes ownership.
  void AddPage(QWidget* page, const QString& title);
  // Binds the pages' controls, once every page is in, and shows the totals.
  void Wire();

  // A box the user changed, before the recalculation: the screens' rules
  // between their boxes go here.
  virtual void BoxChanged(const std::string& name, bool checked);
  // Enables and disables the controls that depend on others.
  virtual void UpdateEnabling();

  // The screen's calculation, then every result and the totals shown again.
  void Recalculate();
  // Sets a box and its value (the rules that clear a box).
  void SetBox(const char* name, bool checked);
  void Enable(const char* name, bool enabled);

  app::Program& program_;

 private:
  // "Imprimir": the entry in course confirmed, then the statement.
  void Print();
  bool ConfirmTyping();

  const app::FeeScreenSpec& spec_;
  store::ScopedValues values_;
  std::unique_ptr<::Ui::ArancelesAgs_Catalogo> form_;
  ListElementBinding* input_lists_;   // the elements typed in
  ListElementBinding* result_lists_;  // the elements shown
  std::vector<MaskedField*> results_;
};

}  // namespace vadrel::ui
