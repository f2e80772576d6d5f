// Drives modal boxes and dialogs from a test: once the next modal widget is
// on screen, a function runs on it (read its texts, press its buttons).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace vadrel::testing {

// Runs act on the next modal widget other than `except`, polling for up to
// ten seconds from the event loop the code under test is running.
inline void WhenModal(std::function<void(QWidget*)> act, QWidget* except = nullptr) {
  auto* clock = new QElapsedTimer;
  clock->start();
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [act, except, clock, poll] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != except && modal->isVisible()) {
      delete clock;
      act(modal);
      *poll = nullptr;
      return;
    }
    if (clock->elapsed() > 10000) {
      delete clock;
      *poll = nullptr;
      return;
    }
    QTimer::singleShot(20, [poll] {
      if (*poll) (*poll)();
    });
  };
  QTimer::singleShot(0, [poll] {
    if (*poll) (*poll)();
  });
}

// The text of a message box (empty for another widget).
inline QString BoxText(QWidget* w) {
  auto* box = qobject_cast<QMessageBox*>(w);
  return box ? box->text() : QString();
}

// Presses the message box's button of that role.
inline void Press(QWidget* w, QMessageBox::StandardButton which) {
  auto* box = qobject_cast<QMessageBox*>(w);
  if (box && box->button(which)) box->button(which)->click();
}

}  // namespace vadrel::testing
