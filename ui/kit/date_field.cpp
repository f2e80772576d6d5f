// The date field: a MaskedField of the date kind with a calendar button
// inside its right end, whose popup calendar fills the field.

#include "ui/kit/date_field.h"

#include <QCalendarWidget>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <optional>

namespace vadrel::ui {

// The calendar button takes no focus, so clicking it leaves the focus in the field rather than
// moving it away, and leaving is what confirms a value.
DateField::DateField(QWidget* parent)
    : MaskedField(parent), button_(new QToolButton(this)), calendar_(new QCalendarWidget(this)) {
  SetKind(Kind::kDate);
  button_->setObjectName(QStringLiteral("calendarButton"));
  button_->setText(QStringLiteral("..."));
  button_->setToolTip(QStringLiteral("Calendario"));
  button_->setAccessibleName(QStringLiteral("Calendario"));
  button_->setFocusPolicy(Qt::NoFocus);
  // A child widget inherits its parent's cursor, so without this the button would show the field's
  // text cursor.
  button_->setCursor(Qt::ArrowCursor);
  connect(button_, &QToolButton::clicked, this, &DateField::ShowCalendar);

  // As a popup the calendar is its own top-level window that closes on a click outside it, which
  // is why ShowCalendar places it in global coordinates.
  calendar_->setWindowFlags(Qt::Popup);
  calendar_->setAccessibleName(QStringLiteral("Calendario"));
  calendar_->setGridVisible(true);
  calendar_->hide();
  // clicked covers a mouse pick; activated covers Enter or a double click inside the calendar.
  connect(calendar_, &QCalendarWidget::clicked, this, &DateField::Pick);
  connect(calendar_, &QCalendarWidget::activated, this, &DateField::Pick);
}

// The empty date maps to the null QDate, and FromQDate turns any invalid QDate back into the empty
// date, so the empty date survives the round trip.
QDate DateField::ToQDate(Date date) {
  if (date.IsEmpty()) return QDate();
  return QDate(date.year(), date.month(), date.day());
}

Date DateField::FromQDate(QDate date) {
  if (!date.isValid()) return Date();
  return Date::FromYmd(date.year(), date.month(), date.day());
}

void DateField::ShowCalendar() {
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  // A date typed but not yet confirmed wins over the field's date: typing 15/03/2012 without Enter
  // opens the calendar on March 2012.
  std::optional<Date> typed = Date::ParseDmy(displayText().toStdString());
  Date shown = typed && !typed->IsEmpty() ? *typed : (date().IsEmpty() ? Today() : date());
  if (shown.IsEmpty()) shown = Today();
  calendar_->setSelectedDate(ToQDate(shown));
  calendar_->adjustSize();
  // The popup is top-level, so the field's bottom-left corner is mapped to screen coordinates to
  // open it just under the field.
  calendar_->move(mapToGlobal(rect().bottomLeft()));
  calendar_->show();
  calendar_->setFocus(Qt::PopupFocusReason);
}

void DateField::Pick(QDate day) {
  calendar_->hide();
  // The popup held the focus; giving it back to the field lets the following Enter, or leaving the
  // field, reach it.
  if (!hasFocus()) setFocus(Qt::PopupFocusReason);
  BeginEdit();
  // The day goes in as text marked modified rather than as the field's date, so, like a typed
  // date, it reaches the value when it is confirmed.
  setText(QString::fromStdString(FromQDate(day).ToDmy()));
  setModified(true);
}

void DateField::resizeEvent(QResizeEvent* event) {
  MaskedField::resizeEvent(event);
  // The button is a square 4 px shorter than the field, 2 px in from the right and centred: a
  // field 24 px high gives side 20 at y = 2. When the field is 4 px high or less, the button takes
  // the full height.
  const int side = height() - 4 > 0 ? height() - 4 : height();
  button_->setGeometry(width() - side - 2, (height() - side) / 2, side, side);
  // The right text margin keeps typed digits from running under the button.
  setTextMargins(0, 0, side + 2, 0);
}

}  // namespace vadrel::ui
