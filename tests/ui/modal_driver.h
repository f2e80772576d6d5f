// Drives modal boxes and dialogs from a test: once the next modal widget is
// on screen, a function runs on it (read its texts, press its buttons, fill
// in a file dialog).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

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

// Runs act on the next visible modal widget of class W other than skip,
// polling from whatever event loop is running, for up to twenty seconds.
template <class W>
inline void WhenShown(std::function<void(W*)> act, QWidget* skip = nullptr) {
  auto* timer = new QTimer(qApp);
  auto tries = std::make_shared<int>(0);
  QPointer<QWidget> except(skip);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act, tries, except, skip] {
    W* shown = qobject_cast<W*>(QApplication::activeModalWidget());
    const bool other = skip == nullptr || shown != except.data();
    if (shown != nullptr && shown->isVisible() && other) {
      timer->stop();
      timer->deleteLater();
      act(shown);
    } else if (++*tries > 1000) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(20);
}

// The next message box: its text and caption are kept, then button is pressed.
struct BoxSeen {
  QString text;
  QString title;
};
inline void AnswerBox(BoxSeen* seen, QMessageBox::StandardButton button, std::function<void()> then = nullptr) {
  WhenShown<QMessageBox>([seen, button, then](QMessageBox* box) {
    seen->text = box->text();
    seen->title = box->windowTitle();
    if (box->button(button) != nullptr)
      box->button(button)->click();
    else
      box->close();
    if (then) then();
  });
}

// The next file dialog: name set and its Save or Open button pressed.
inline void AnswerFileDialog(const QString& name, std::function<void()> then = nullptr) {
  WhenShown<QFileDialog>([name, then](QFileDialog* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (edit != nullptr && box != nullptr) {
      // setText rather than typed keys: the name completer's popup would
      // swallow the click on the button.
      edit->setText(name);
      QTest::mouseClick(box->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                     : QDialogButtonBox::Open),
                        Qt::LeftButton);
    }
    if (dialog->isVisible()) dialog->reject();  // not accepted: let the test fail, not hang
    if (then) then();
  });
}

}  // namespace vadrel::testing
