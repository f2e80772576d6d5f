// The reindex dialog (General_Reindexa): starts the rebuild of every index
// as soon as it is shown and reports its progress; "Aceptar" closes it.
#pragma once

#include <QDialog>
#include <memory>

#include "app/tables/reindex.h"
#include "app/program/program.h"

namespace Ui {
class General_Reindexa;
}

namespace vadrel::ui {

class ReindexDialog : public QDialog, public app::ReindexDisplay {
  Q_OBJECT

 public:
  ReindexDialog(app::Program& program, QWidget* parent = nullptr);
  ~ReindexDialog() override;

  bool succeeded() const { return succeeded_; }
  QString statusText() const;

  // ReindexDisplay
  void SetStatus(const std::string& text) override;
  void SetTableText(const std::string& text) override;
  Progress& overall() override;
  Progress& table() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  class Bar;
  void Run();

  app::Program& program_;
  std::unique_ptr<::Ui::General_Reindexa> form_;
  std::unique_ptr<Bar> overall_, table_;
  bool started_ = false;
  bool succeeded_ = false;
};

// REINDEXA: the "Reindexar" command: the dialog, then the table set opened again.
// False when the set cannot be opened (the program must end).
[[nodiscard]] bool ShowReindexDialog(app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
