// QtUi: the program's Ui in Qt Widgets — message boxes, the file dialog, the
// text-input box, the progress meter and the sheet preview, all modal and
// over the given parent window.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/base/ui.h"

namespace vadrel::ui {

// Default titles, shown when a message box is given an empty title:
//   Info     "Información"   (information icon)
//   Warning  "Advertencia"   (warning icon)
//   Stop     "Error"         (critical icon)
//   YesNo    "Pregunta"      (question icon; No is the default button)
// The OK, Yes and No buttons are Qt's own, so they read "Aceptar", "Sí" and
// "No" once the program has loaded Qt's Spanish translation.
class QtUi : public vadrel::Ui {
  Q_DECLARE_TR_FUNCTIONS(vadrel::ui::QtUi)

 public:
  explicit QtUi(QWidget* parent) : parent_(parent) {}

  // The window the dialogs are modal over; null gives top-level dialogs. The
  // pointer is guarded: a parent that is destroyed reads as null.
  void setParent(QWidget* parent) { parent_ = parent; }
  QWidget* parent() const { return parent_; }

  void Info(const std::string& text, const std::string& title = "") override;
  void Warning(const std::string& text, const std::string& title = "") override;
  void Stop(const std::string& text, const std::string& title = "") override;
  bool YesNo(const std::string& text, const std::string& title = "") override;

  // Qt's own file dialog (not the desktop's), open or save, starting in
  // choice.folder, with the filter turned into Qt's form by FileFilter.
  std::string ChooseFile(const FileChoice& choice) override;
  // A small dialog: the prompt over a line edit holding value, "Aceptar"
  // and "Cancelar".
  std::optional<std::string> InputText(const std::string& title, const std::string& prompt,
                                       const std::string& value) override;
  // The progress meter (ProgressDialog).
  void RunWithProgress(const std::string& title, const std::string& text,
                       const std::function<void(Progress& bar)>& work) override;
  // The sheet's print preview (ShowSheetPreview).
  void ShowSheet(const Sheet& sheet) override;
  // The list dialog REPORTES_LISTA (ChooseFromReportList).
  std::string ChooseFromList(const ListChoice& choice) override;
  // QProcess, started directly (no shell), waited for in a local event loop
  // so that the windows keep painting; every window of the program is
  // disabled meanwhile (no click or key reaches them, none is queued for
  // later) and the cursor shows that the program waits.
  Status RunAndWait(const std::string& program, const std::string& working_folder) override;

  // The program states file filters as "description | patterns |", one pair
  // or more: "Calculos | *.MEC |" becomes Qt's "Calculos (*.MEC)", pairs are
  // joined by ";;", and patterns separated by ';' or ',' are separated by
  // blanks. A description without patterns is left out.
  static QString FileFilter(const std::string& filter);

 private:
  QPointer<QWidget> parent_;
};

}  // namespace vadrel::ui
