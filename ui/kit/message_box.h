// The program's message boxes: plain text (no markup), buttons named after
// their captions for accessibility. The Qt side of Ui and the few kit
// dialogs that report on their own (the preview's PDF export) share it.
#pragma once

#include <QMessageBox>
#include <QString>
#include <string>

namespace vadrel::ui {

// Runs a modal message box over parent; the button the user pressed
// (NoButton when the box was closed without one). No is the Escape button
// whenever the box has one.
QMessageBox::StandardButton RunMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                          const std::string& text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton default_button);

// A button's accessible name is its caption without the mnemonic marker.
void NameAfterCaption(QAbstractButton* button);

}  // namespace vadrel::ui
