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
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/base/picture.h"
#include "ui/kit/content_width.h"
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

// What a date shows at its widest.
constexpr const char* kDatePicture = "99/99/9999";

// The blank margin QLineEdit keeps on each side of its text.
constexpr int kLineEditSideMargin = 2;

QString WithoutTrailingBlanks(QString text) {
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  return text;
}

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
  updateGeometry();
}

void MaskedField::SetLabel(const QString& label) { setAccessibleName(label); }

void MaskedField::SetPicture(std::string picture) {
  picture_ = std::move(picture);
  delete number_validator_;
  number_validator_ = NumberValidator(picture_, this);
  if (editing_ && kind_ == Kind::kNumber) setValidator(number_validator_);
  ShowValue();
  updateGeometry();
}

void MaskedField::SetNumber(double value) {
  number_ = value;
  ShowValue();
}

void MaskedField::SetTextKind(int max_length) {
  SetKind(Kind::kText);
  max_length_ = max_length > 0 ? max_length : 0;
  declared_width_ = max_length_;
  setMaxLength(max_length > 0 ? max_length : 32767);
  updateGeometry();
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
  if (kind_ == Kind::kText && max_length_ == 0) {
    declared_width_ = static_cast<int>(QString::fromStdString(store_->GetText(name_)).size());
    updateGeometry();
  }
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
      return WithoutTrailingBlanks(text_);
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
      // Without the padding, so that typing can go on after the text.
      return WithoutTrailingBlanks(text_);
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
  // The text as typed is validated; it is kept at its declared width.
  if (typed && kind_ == Kind::kText) text_ = Padded(typed_text);
  date_ = date;
  WriteBound();
  ShowValue();
  emit confirmed();
  if (typed) emit edited();
  return true;
}

QString MaskedField::Padded(QString typed) const {
  if (typed.size() < declared_width_) typed += QString(declared_width_ - typed.size(), QLatin1Char(' '));
  return typed;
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

int MaskedField::ButtonRoom(int /*height*/) const { return 0; }

int MaskedField::ContentWidth() const {
  const QFontMetricsF metrics(fontMetrics());
  switch (kind_) {
    case Kind::kNumber:
      if (picture_.empty()) return TextWidth(metrics, DisplayText());
      return PictureWidth(metrics, picture_);
    case Kind::kText:
      return UpperTextWidth(metrics, std::min(declared_width_, kSizedTextLength));
    case Kind::kDate:
      return PictureWidth(metrics, kDatePicture);
  }
  return 0;
}

QSize MaskedField::SizeFor(int content_width) const {
  // As QLineEdit measures itself: the text with the room its painting keeps
  // (the cursor's pixel and the font's overhangs), the side margins, the
  // text and contents margins, then the frame as the style draws it.
  const QFontMetrics metrics = fontMetrics();
  const int height = QLineEdit::sizeHint().height();
  const QMargins text = textMargins();
  const QMargins contents = contentsMargins();
  const int width = content_width + 1 + std::max(0, -metrics.minLeftBearing()) +
                    std::max(0, -metrics.minRightBearing()) + 2 * kLineEditSideMargin + text.left() +
                    std::max(text.right(), ButtonRoom(height)) + contents.left() + contents.right();
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QSize framed =
      style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, metrics.height()), this);
  return QSize(framed.width(), height);
}

QSize MaskedField::minimumSizeHint() const {
  const QSize plain = QLineEdit::minimumSizeHint();
  const QSize needed = SizeFor(ContentWidth());
  return QSize(std::max(plain.width(), needed.width()), plain.height());
}

QSize MaskedField::sizeHint() const {
  const QSize plain = QLineEdit::sizeHint();
  return QSize(std::max(plain.width(), minimumSizeHint().width()), plain.height());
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
