#include "ui/kit/message_box.h"

#include <QAbstractButton>
#include <QRegularExpression>

namespace vadrel::ui {

void NameAfterCaption(QAbstractButton* button) {
  QString caption = button->text();
  caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  button->setAccessibleName(caption);
}

QMessageBox::StandardButton RunMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                          const std::string& text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton default_button) {
  QMessageBox box(icon, title, QString::fromStdString(text), buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(default_button);
  if (buttons.testFlag(QMessageBox::No)) box.setEscapeButton(QMessageBox::No);
  for (QAbstractButton* button : box.buttons()) NameAfterCaption(button);
  box.exec();
  return box.standardButton(box.clickedButton());
}

}  // namespace vadrel::ui
