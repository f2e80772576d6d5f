// The list screen of the numbered tables (TABLAS_BUSCA): every table of a
// family in a grid with an incremental search by number, and the button bar
// to add, edit, print, export and move.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "ui/kit/gradient_dialog.h"
#include "app/reference/tariff_tables.h"

namespace Ui {
class TABLAS_BUSCA;
}

class QLabel;
class QToolButton;

namespace vadrel::ui {

class TableGrid;

class TariffListDialog : public GradientDialog {
  Q_OBJECT

 public:
  TariffListDialog(app::Program& program, const app::TableFamily& family, const QString& program_folder,
                   QWidget* parent = nullptr);
  ~TariffListDialog() override;

  TableGrid* grid() const;
  QLabel* searchLabel() const;
  // The bar button with that caption; nullptr when none.
  QToolButton* button(const QString& caption) const;
  const QString& searchText() const { return search_; }

  // The bar's actions.
  void NewTable();
  void EditCurrent();
  void Print();
  void ExportToExcel();  // asks for the file, then writes it

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildButtonBar();  // the bar of 45 x 45 buttons
  void Search(const QString& text);
  void OrderByNumber();
  void Repaint();

  app::Program& program_;
  const app::TableFamily& family_;
  app::TariffTables ops_;
  std::unique_ptr<::Ui::TABLAS_BUSCA> form_;
  QString folder_;
  QString search_;
  QElapsedTimer last_key_;
};

// The list screens of the tariff tables and of the adjustment tables.
void ShowTariffTableList(app::Program& program, const QString& program_folder, QWidget* parent);
void ShowAdjustmentTableList(app::Program& program, const QString& program_folder, QWidget* parent);

}  // namespace vadrel::ui
