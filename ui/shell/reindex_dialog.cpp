// The reindex dialog: its two bars and two texts follow the rebuild, which
// runs once the dialog is on screen.

#include "ui/shell/reindex_dialog.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

#include "ui/kit/gradient.h"
#include "app/tables/open_tables.h"
#include "ui/shell/bitmaps.h"
#include "core/store/value_names.h"
#include "ui_General_Reindexa.h"

namespace vadrel::ui {

// A Progress over one of the dialog's bars, repainting as it moves.
class ReindexDialog::Bar : public Progress {
 public:
  // Bar keeps a bare pointer to a bar owned by the form; form_ is declared before overall_ and
  // table_, so the Bars are destroyed first and never see a dangling bar.
  explicit Bar(QProgressBar* bar) : bar_(bar) {}
  void SetRange(int low, int high) override {
    bar_->setRange(low, high);
    // The rebuild runs on the GUI thread inside Run, so processing events after each change is
    // what lets the bar repaint; without it the dialog would stay frozen until the rebuild ends.
    QApplication::processEvents();
  }
  void SetValue(int value) override {
    bar_->setValue(value);
    QApplication::processEvents();
  }
  int value() const override { return bar_->value(); }

 private:
  QProgressBar* bar_;
};

ReindexDialog::ReindexDialog(app::Program& program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), program_(program),
      form_(std::make_unique<::Ui::General_Reindexa>()) {
  form_->setupUi(this);
  setAccessibleName("General_Reindexa");
  overall_ = std::make_unique<Bar>(form_->overallBar);
  table_ = std::make_unique<Bar>(form_->tableBar);
  QString ok = BitmapPath(QString::fromStdString(program.program_folder), "ok.BMP");
  if (!ok.isEmpty()) form_->accept->setIcon(QIcon(ok));
  // Aceptar stays disabled until Run returns, so the button cannot close the dialog while the
  // rebuild is under way.
  form_->accept->setEnabled(false);
  connect(form_->accept, &QToolButton::clicked, this, &QDialog::accept);
}

ReindexDialog::~ReindexDialog() = default;

QString ReindexDialog::statusText() const { return form_->status->text(); }

void ReindexDialog::SetStatus(const std::string& text) {
  form_->status->setText(QString::fromStdString(text));
  QApplication::processEvents();
}

void ReindexDialog::SetTableText(const std::string& text) {
  form_->tableText->setText(QString::fromStdString(text));
  QApplication::processEvents();
}

Progress& ReindexDialog::overall() { return *overall_; }
Progress& ReindexDialog::table() { return *table_; }

void ReindexDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // showEvent can arrive more than once, for instance after the window is restored; started_ keeps
  // the rebuild to a single run.
  if (!started_) {
    started_ = true;
    // A zero-delay timer defers Run until exec()'s event loop has handled the show, so the dialog
    // is on screen before the long rebuild starts.
    QTimer::singleShot(0, this, &ReindexDialog::Run);
  }
}

void ReindexDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintGradient(painter, rect(), ParseGradient(program_.values.GetText(names::WBGRADDLG)));
}

void ReindexDialog::Run() {
  succeeded_ = app::ReindexAllTables(program_, *this);
  // The button is enabled whether or not the rebuild succeeded; the outcome is kept only in
  // succeeded_.
  form_->accept->setEnabled(true);
  form_->accept->setFocus();
}

bool ShowReindexDialog(app::Program& program, QWidget* parent) {
  {
    // The inner scope destroys the dialog before the tables are opened again; the result returned
    // comes from the reopen, not from succeeded().
    ReindexDialog dialog(program, parent);
    dialog.exec();
  }
  return app::OpenAllTables(program);
}

}  // namespace vadrel::ui
