// The entry field: display picture when idle, plain typing while focused,
// confirmation by Enter or by leaving, and the bound named value. A refused
// value takes the focus back once the event that moved it has finished.

#include "ui/kit/masked_field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <optional>
#include <utility>

#include "core/base/picture.h"
#include "core/store/value.h"
#include "core/store/value_store.h"

namespace vadrel::ui {
namespace {

// The field that refused a value and is about to take the focus back. While
// it is set, the control that got the focus in between gives it up without
// confirming anything, so its own leave actions do not run for nothing.
QPointer<MaskedField>& Reclaiming() {
  static QPointer<MaskedField> field;
  return field;
}

// Digits of a picture on each side of its point.
void PictureDigits(std::string_view picture, int* integer, int* decimals, bool* point) {
  *integer = 0;
  *decimals = 0;
  *point = false;
  for (char c : picture) {
    if (c == '.') {
      *point = true;
    } else if (c == '9') {
      ++(*point ? *decimals : *integer);
    }
  }
}

const QString kDateMask = QStringLiteral("00/00/0000; ");

}  // namespace

MaskedField::MaskedField(QWidget* parent)
    : QLineEdit(parent), number_validator_(NumberValidator(picture_, this)) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ShowValue();
}

void MaskedField::SetKind(Kind kind) {
  if (editing_) EndEdit();
  kind_ = kind;
  setAlignment((kind_ == Kind::kNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  ShowValue();
}

void MaskedField::SetLabel(const QString& label) { setAccessibleName(label); }

void MaskedField::SetPicture(std::string picture) {
  picture_ = std::move(picture);
  delete number_validator_;
  number_validator_ = NumberValidator(picture_, this);
  if (editing_ && kind_ == Kind::kNumber) setValidator(number_validator_);
  ShowValue();
}

void MaskedField::SetNumber(double value) {
  number_ = value;
  ShowValue();
}

void MaskedField::SetTextKind(int max_length) {
  SetKind(Kind::kText);
  setMaxLength(max_length > 0 ? max_length : 32767);
}

void MaskedField::SetTextValue(const QString& value) {
  text_ = value;
  ShowValue();
}

void MaskedField::SetDate(Date value) {
  date_ = value;
  ShowValue();
}

void MaskedField::Bind(store::ValueStore* store, std::string name) {
  store_ = store;
  name_ = std::move(name);
  Refresh();
}

void MaskedField::Refresh() {
  if (store_ != nullptr) {
    switch (kind_) {
      case Kind::kNumber:
        number_ = store_->GetNumber(name_);
        break;
      case Kind::kText:
        text_ = QString::fromStdString(store_->GetText(name_));
        break;
      case Kind::kDate:
        date_ = store_->GetDate(name_);
        break;
    }
  }
  ShowValue();
}

bool MaskedField::Confirm() {
  if (!Accept()) {
    if (editing_) selectAll();
    return false;
  }
  return true;
}

QString MaskedField::DisplayText() const {
  switch (kind_) {
    case Kind::kNumber:
      if (picture_.empty()) return QString::fromStdString(store::NumberText(number_));
      return QString::fromStdString(FormatPicture(number_, picture_));
    case Kind::kText:
      return text_;
    case Kind::kDate:
      return QString::fromStdString(date_.ToDmy());
  }
  return QString();
}

QString MaskedField::EditText() const {
  switch (kind_) {
    case Kind::kNumber:
      return NumberEditText(number_, picture_);
    case Kind::kText:
      return text_;
    case Kind::kDate:
      return QString::fromStdString(date_.ToDmy());
  }
  return QString();
}

void MaskedField::ShowValue() {
  setText(editing_ ? EditText() : DisplayText());
  setModified(false);
}

void MaskedField::BeginEdit() {
  if (editing_) return;
  editing_ = true;
  if (kind_ == Kind::kDate) setInputMask(kDateMask);
  if (kind_ == Kind::kNumber) setValidator(number_validator_);
  ShowValue();
}

void MaskedField::EndEdit() {
  editing_ = false;
  if (kind_ == Kind::kDate) setInputMask(QString());
  setValidator(nullptr);
  ShowValue();
}

bool MaskedField::Accept() {
  if (accepting_) return false;
  const bool typed = editing_ && isModified();
  double number = number_;
  QString typed_text = text_;
  Date date = date_;
  bool readable = true;
  if (typed) {
    switch (kind_) {
      case Kind::kNumber:
        readable = ParseNumber(text(), &number);
        break;
      case Kind::kText:
        typed_text = text();
        break;
      case Kind::kDate: {
        std::optional<Date> parsed = Date::ParseDmy(displayText().toStdString());
        readable = parsed.has_value();
        if (readable) date = *parsed;
        break;
      }
    }
  }
  bool accepted = readable;
  if (accepted) {
    accepting_ = true;
    switch (kind_) {
      case Kind::kNumber:
        if (valid_number_) accepted = valid_number_(number);
        break;
      case Kind::kText:
        if (valid_text_) accepted = valid_text_(typed_text.toStdString());
        break;
      case Kind::kDate:
        if (valid_date_) accepted = valid_date_(date);
        break;
    }
    accepting_ = false;
  }
  if (!accepted) {
    ShowValue();  // the previous value again
    return false;
  }
  number_ = number;
  text_ = typed_text;
  date_ = date;
  WriteBound();
  ShowValue();
  emit confirmed();
  return true;
}

void MaskedField::WriteBound() {
  if (store_ == nullptr) return;
  switch (kind_) {
    case Kind::kNumber:
      store_->SetNumber(name_, number_);
      break;
    case Kind::kText:
      store_->SetText(name_, text_.toStdString());
      break;
    case Kind::kDate:
      store_->SetDate(name_, date_);
      break;
  }
}

void MaskedField::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (!editing_) BeginEdit();
  QLineEdit::focusInEvent(event);
  if (reason == Qt::PopupFocusReason) return;  // back from a popup: the edit goes on
  if (reason == Qt::MouseFocusReason) {
    // The click that gave the focus places the cursor afterwards.
    QTimer::singleShot(0, this, [this] {
      if (hasFocus()) selectAll();
    });
  } else {
    selectAll();
  }
}

void MaskedField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  const Qt::FocusReason reason = event->reason();
  if (!editing_ || accepting_) return;
  if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return;
  if (!Reclaiming().isNull() && Reclaiming() != this) {
    EndEdit();  // giving the focus back to a field that refused its value
    return;
  }
  if (Accept()) {
    EndEdit();
    return;
  }
  EndEdit();
  Reclaiming() = this;
  QTimer::singleShot(0, this, [this] {
    setFocus(Qt::OtherFocusReason);
    if (Reclaiming() == this) Reclaiming() = nullptr;
  });
}

void MaskedField::keyPressEvent(QKeyEvent* event) {
  if (!editing_ && hasFocus()) BeginEdit();
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    event->accept();
    if (!Accept()) {
      selectAll();
      return;
    }
    EndEdit();
    focusNextChild();
    if (hasFocus() && !editing_) {  // nowhere to go: stay, ready to edit
      BeginEdit();
      selectAll();
    }
    return;
  }
  QLineEdit::keyPressEvent(event);
}

bool MaskedField::focusNextPrevChild(bool next) {
  if (editing_ && hasFocus()) {
    if (!Accept()) {
      selectAll();
      return true;  // the focus stays here
    }
    EndEdit();
  }
  return QLineEdit::focusNextPrevChild(next);
}

void MaskedField::showEvent(QShowEvent* event) {
  if (store_ != nullptr && !editing_) Refresh();
  if (accessibleName().isEmpty()) {
    for (const QLabel* label : window()->findChildren<QLabel*>()) {
      if (label->buddy() != this) continue;
      QString name = label->text();
      name.remove(QLatin1Char('&'));
      name = name.trimmed();
      if (name.endsWith(QLatin1Char(':'))) name.chop(1);
      setAccessibleName(name.trimmed());
      break;
    }
  }
  QLineEdit::showEvent(event);
}

QValidator* MaskedField::NumberValidator(std::string_view picture, QObject* parent) {
  int integer = 0, decimals = 0;
  bool point = false;
  PictureDigits(picture, &integer, &decimals, &point);
  QString pattern;
  if (integer == 0 && decimals == 0) {
    pattern = QStringLiteral("-?\\d*(\\.\\d*)?");
  } else {
    pattern = QStringLiteral("-?\\d{0,%1}").arg(integer);
    if (decimals > 0) pattern += QStringLiteral("(\\.\\d{0,%1})?").arg(decimals);
  }
  return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

QString MaskedField::NumberEditText(double value, std::string_view picture) {
  int integer = 0, decimals = 0;
  bool point = false;
  PictureDigits(picture, &integer, &decimals, &point);
  if (integer == 0 && decimals == 0) return QString::fromStdString(store::NumberText(value));
  QString text = QString::number(value, 'f', decimals);
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return text;
}

bool MaskedField::ParseNumber(const QString& text, double* value) {
  const QString t = text.trimmed();
  if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String(".") ||
      t == QLatin1String("-.")) {
    *value = 0;
    return true;
  }
  bool ok = false;
  const double n = QLocale::c().toDouble(t, &ok);
  if (ok) *value = n;
  return ok;
}

}  // namespace vadrel::ui
