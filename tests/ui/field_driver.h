// Typing into the screens' fields as a user does: the amount picture the
// screens show, and a field typed over and left with Tab (which confirms it
// and runs whatever leaving the field runs).
#pragma once

#include <QApplication>
#include <QString>
#include <QtTest>

#include "core/base/picture.h"
#include "ui/kit/masked_field.h"

namespace vadrel::testing {

// An amount as the calculation screens show it.
inline QString Money(double value) {
  return QString::fromStdString(FormatPicture(value, "$99999,999,999.99"));
}

// The offscreen platform does not give the activation back to a window when
// a modal box over it closes, as a desktop does; and a dialog counts as
// active while its parent is, so the wait is on the application's window.
inline void Activate(QWidget* widget) {
  QWidget* window = widget->window();
  if (QApplication::activeWindow() == window) return;
  window->activateWindow();
  QVERIFY(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
}

// Types into a field (replacing what it shows) and leaves it with Tab.
inline void TypeAndLeave(ui::MaskedField* field, const QString& text) {
  Activate(field);
  field->setFocus(Qt::TabFocusReason);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Tab);
}

}  // namespace vadrel::testing
