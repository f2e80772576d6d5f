// DateField: a dd/mm/yyyy entry field with a calendar button. It can hold
// the empty date, which shows as an empty field and is typed as the blank
// form "  /  /    ", and keeps a named date value of the ValueStore in step.
#pragma once

#include <QDate>

#include "ui/kit/masked_field.h"

class QCalendarWidget;
class QToolButton;

namespace vadrel::ui {

// Typing, confirming and binding follow MaskedField: Enter confirms and
// moves on, leaving confirms. A typed date that does not exist (31/02/2012)
// or is only partly typed is refused like a value the validation callback
// refuses: the field shows its previous date again and keeps the focus, so
// the user types it anew. Clearing every digit gives the empty date.
class DateField : public MaskedField {
  Q_OBJECT

 public:
  explicit DateField(QWidget* parent = nullptr);

  // The calendar button at the right end of the field (accessible name
  // "Calendario") and the popup calendar it opens. Picking a day in the
  // calendar puts it into the field as if typed; Enter or leaving the field
  // confirms it.
  QToolButton* calendarButton() const { return button_; }
  QCalendarWidget* calendar() const { return calendar_; }

  // Opens the calendar on the typed date (today for the empty date); the
  // field takes the focus first.
  void ShowCalendar();

  static QDate ToQDate(Date date);
  static Date FromQDate(QDate date);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Pick(QDate day);

  QToolButton* button_;
  QCalendarWidget* calendar_;
};

}  // namespace vadrel::ui
