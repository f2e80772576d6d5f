// CalcPage: the base of the pages of the sale calculation window. A page
// shows named values, asks the window to move to the previous or the next
// page, and shows every value again when it comes up or after a calculation.
#pragma once

#include <QWidget>

#include "app/program/program.h"

namespace vadrel::ui {

class BitmapButton;

class CalcPage : public QWidget {
  Q_OBJECT

 public:
  explicit CalcPage(app::Program& program, QWidget* parent = nullptr);

  // Reads every bound control's value again and sets what is enabled. The
  // base refreshes the bound fields, boxes, groups and lists of the page.
  virtual void Refresh();

 signals:
  void previousRequested();
  void nextRequested();

 protected:
  // The button's caption and its bitmap from the program folder.
  void SetUpButton(BitmapButton* button, const QString& caption, const QString& bitmap);
  // "Anterior" (ANTERIOR.BMP) and "Siguiente" (SIGUIENTE.BMP), wired to
  // the two requests.
  void SetUpPrevious(BitmapButton* button);
  void SetUpNext(BitmapButton* button);
  // Confirms the entry being typed in this page, as leaving it would; false
  // when the typed value was refused.
  bool ConfirmTyping();

  void showEvent(QShowEvent* event) override;

  app::Program& program_;
};

}  // namespace vadrel::ui
