// Drives the sale calculation windows as a user would: the window run from
// its opener and closed after the test's steps, its pages by title, check
// boxes and radio buttons clicked on their marks, cells of the party grids
// typed with Enter, "Calcular" with every box and the preview it brings,
// and the notice of the UDI check read and accepted.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ui/sale/calc_window.h"
#include "ui/sale/sellers_page.h"
#include "ui/sale/udi_notice_dialog.h"
#include "field_driver.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/folder_pages.h"
#include "ui/kit/table_grid.h"
#include "modal_driver.h"

namespace vadrel::testing {

// Clicks a radio button or a check box on its mark (a click past its
// caption misses it).
inline void Choose(QAbstractButton* option) {
  Activate(option);
  QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// Types text into the grid's cell and ends the edit with Enter.
inline void TypeInCell(ui::TableGrid* grid, int row, int column, const QString& text) {
  Activate(grid);
  grid->setFocus(Qt::OtherFocusReason);
  grid->setCurrentIndex(grid->model()->index(row, column));
  for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

inline QString Cell(ui::TableGrid* grid, int row, int column) {
  return grid->model()->data(grid->model()->index(row, column)).toString().trimmed();
}

// The window's page of that tab title (nullptr when there is none).
template <class Page>
Page* PageOf(ui::CalcWindow* window, const QString& title) {
  for (int i = 0; i < window->folder()->count(); ++i)
    if (window->folder()->tabText(i) == title) return qobject_cast<Page*>(window->folder()->widget(i));
  return nullptr;
}

inline QStringList PageTitles(ui::CalcWindow* window) {
  QStringList pages;
  for (int i = 0; i < window->folder()->count(); ++i) pages << window->folder()->tabText(i);
  return pages;
}

// Brings a page to the front.
inline void Show(ui::CalcWindow* window, QWidget* page) {
  window->folder()->setCurrentWidget(page);
  QApplication::processEvents();
}

// Presses "Calcular": every message box on the way is read and answered
// with OK, and the preview (when one comes) is closed after its page count
// and document name are read.
struct CalculationSeen {
  QStringList boxes;
  bool preview = false;
  int pages = 0;
  QString name;
};
inline CalculationSeen Calculate(ui::CalcWindow* window) {
  CalculationSeen seen;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&seen] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.boxes << box->text();
      box->button(QMessageBox::Ok)->click();
    } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
      seen.preview = true;
      if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) seen.pages = widget->pageCount();
      seen.name = preview->printer()->docName();
      preview->reject();
    }
  });
  watcher.start(20);
  QTest::mouseClick(window->sellersPage()->calculateButton(), Qt::LeftButton);
  return seen;
}

// Answers the exit question with yes and closes the window through "Salir".
inline void CloseWindow(ui::CalcWindow* window) {
  if (!window->isVisible()) return;
  WhenModal([](QWidget* box) { Press(box, QMessageBox::Yes); }, window);
  QTest::mouseClick(window->quitButton(), Qt::LeftButton);
}

// Runs start, which opens a calculation window and returns when it has
// closed; act drives the window. A window left open is closed (yes to the
// exit question). False when no window came up.
inline bool RunWindow(const std::function<void()>& start, const std::function<void(ui::CalcWindow*)>& act) {
  bool seen = false;
  WhenShown<ui::CalcWindow>([&](ui::CalcWindow* window) {
    seen = QTest::qWaitForWindowActive(window);
    if (seen) act(window);
    CloseWindow(window);
  });
  start();
  return seen;
}

// What the UDI notice showed, read before "Aceptar" is pressed.
struct NoticeSeen {
  int times = 0;
  QString caption, formula, price, difference, message;
  QColor message_color;
  QString accept_tooltip;
  bool accept_bitmap = false;
};
inline void ReadNoticeOnce(NoticeSeen* seen) {
  WhenShown<ui::UdiNoticeDialog>([seen](ui::UdiNoticeDialog* notice) {
    ++seen->times;
    seen->caption = notice->windowTitle();
    seen->formula = notice->formulaLabel()->text();
    seen->price = notice->priceLabel()->text();
    seen->difference = notice->differenceLabel()->text();
    seen->message = notice->messageLabel()->text();
    seen->message_color = notice->messageLabel()->palette().color(QPalette::WindowText);
    seen->accept_tooltip = notice->acceptButton()->toolTip();
    seen->accept_bitmap = notice->acceptButton()->hasBitmap();
    QTest::mouseClick(notice->acceptButton(), Qt::LeftButton);
  });
}

}  // namespace vadrel::testing
