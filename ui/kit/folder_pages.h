// FolderPages: the tabbed folder of the calculation and table screens. Its
// pages, in the order added, paint the folder gradient behind their
// controls; the tab titles are the pages' accessible names.
#pragma once

#include <QTabWidget>

#include "ui/kit/gradient.h"

namespace vadrel::ui {

class FolderPages : public QTabWidget {
  Q_OBJECT

 public:
  // Starts with the default folder gradient (see SetDefaultGradient).
  explicit FolderPages(QWidget* parent = nullptr);

  // Appends page under title; the folder takes ownership. Returns its index.
  int AddPage(QWidget* page, const QString& title);

  // The gradient of every page; an empty one leaves the plain background.
  void SetGradient(Gradient gradient);
  const Gradient& gradient() const { return gradient_; }

  // The gradient new folders start with. Until start-up sets it from the
  // program's value WBGRADFOL it is that value's start text.
  static void SetDefaultGradient(Gradient gradient);
  static const Gradient& DefaultGradient();

  // Select the next or the previous page; nothing happens past either end.
  // True when the page changed.
  bool Next();
  bool Previous();

 protected:
  // Pages added by a form (addTab/insertTab) get the same treatment.
  void tabInserted(int index) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Gradient gradient_;
};

}  // namespace vadrel::ui
