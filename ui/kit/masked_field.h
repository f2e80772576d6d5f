// MaskedField: the entry field of the calculation and table screens. It
// shows its value through a display picture ("$99999,999,999.99") while it
// is not being edited, takes plain typing while it is, and keeps a named
// value of the ValueStore in step. Number, text and date fields share it.
#pragma once

#include <QLineEdit>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/base/date.h"

class QValidator;

namespace vadrel::store {
class ValueStore;
}

namespace vadrel::ui {

// How an entry is confirmed: the field never moves on by itself when it is
// full. Enter confirms and moves the focus to the next field; leaving the
// field (Tab, Shift+Tab, a click on another control) confirms as well.
// Confirming reads the typed value, passes it to the validation callback and,
// when accepted, keeps it, writes it to the bound value and emits confirmed().
// A refused value is dropped: the field shows its previous value again and
// keeps (or takes back) the focus. Focus lost to a popup or to another window
// (a message box) is not a leave; the edit goes on when the focus returns.
// Only a confirmation of something typed is an edit (edited()): the focus
// passing through the field, Enter or a leave without typing, confirms the
// value it holds and changes nothing.
//
// The field asks its layout for room enough to show every figure of its
// picture, a whole date or (up to kSizedTextLength) every character of a
// text at the font in use; longer texts scroll inside the field.
class MaskedField : public QLineEdit {
  Q_OBJECT

 public:
  enum class Kind { kNumber, kText, kDate };

  // A number field with no picture (it shows the shortest exact number).
  explicit MaskedField(QWidget* parent = nullptr);

  Kind kind() const { return kind_; }

  // The label the screen shows next to the field; it becomes the accessible
  // name. Without one, the text of a QLabel whose buddy is this field is
  // taken when the field is first shown.
  void SetLabel(const QString& label);

  // --- number fields
  // The display picture (see base/picture.h). It also bounds the typing:
  // at most as many integer and decimal digits as the picture has '9's on
  // each side of its point, an optional leading minus, and one point only
  // when the picture has decimals. Pictures without '9's bound nothing.
  void SetPicture(std::string picture);
  const std::string& picture() const { return picture_; }
  double number() const { return number_; }
  // Shows value (also in the middle of an edit); the bound value is not
  // written.
  void SetNumber(double value);
  // Called with the typed number on confirming; false refuses it.
  void SetValidation(std::function<bool(double)> valid) { valid_number_ = std::move(valid); }

  // --- text fields
  // Texts of up to this many characters are given room for all of them.
  static constexpr int kSizedTextLength = 20;

  // Makes this a text field of at most max_length characters (0: no limit).
  // A typed text is kept padded with blanks to its declared width, as a
  // fixed-width entry field holds it: max_length, or without one the
  // length of the bound text when it is bound (its declaration). While
  // shown and edited the trailing blanks are left out.
  void SetTextKind(int max_length);
  int declaredWidth() const { return declared_width_; }
  const QString& textValue() const { return text_; }
  void SetTextValue(const QString& value);
  void SetTextValidation(std::function<bool(const std::string&)> valid) {
    valid_text_ = std::move(valid);
  }

  // --- date fields (see DateField)
  Date date() const { return date_; }
  void SetDate(Date value);
  void SetDateValidation(std::function<bool(Date)> valid) { valid_date_ = std::move(valid); }

  // Binds the field to the named value in store, which must outlive the
  // field: a number, a text or a date by the field's kind. The value is read
  // now and on every show and Refresh(), and written on every confirmation.
  void Bind(store::ValueStore* store, std::string name);
  const std::string& boundName() const { return name_; }
  // Reads the bound value again and shows it; an edit in course restarts
  // from it.
  void Refresh();

  // Confirms what is typed now, as leaving the field would (see above);
  // true when accepted. Without an edit in course it re-checks the value
  // the field holds.
  [[nodiscard]] bool Confirm();

  bool isEditing() const { return editing_; }

  // Helpers shared with the grid editors: the validator that bounds typing
  // for a number picture (owned by parent) and the plain text a number is
  // edited as (the picture's decimals, without trailing zeros: 1234.5).
  static QValidator* NumberValidator(std::string_view picture, QObject* parent);
  static QString NumberEditText(double value, std::string_view picture);
  // The number in plain typed text ("", "-" and "." read as 0); false when
  // the text is not a number.
  static bool ParseNumber(const QString& text, double* value);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // A value was accepted: on Enter or on leaving the field, typed or not.
  void confirmed();
  // A value the user typed was accepted (after confirmed()), also when it
  // equals the value held before: the field was edited, not only passed.
  void edited();

 protected:
  // Used by DateField.
  void SetKind(Kind kind);
  // Starts an edit (plain text, bounds on typing) if none is in course.
  void BeginEdit();

  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void showEvent(QShowEvent* event) override;
  // Room at the right end of the text for a button inside the field, for a
  // field of that height (0: none).
  virtual int ButtonRoom(int height) const;

 private:
  void EndEdit();
  // Reads the typed value, validates and keeps it; false when refused
  // (the edit text then shows the previous value again).
  [[nodiscard]] bool Accept();
  void WriteBound();
  QString DisplayText() const;
  QString EditText() const;
  void ShowValue();
  // A typed text with blanks up to the declared width.
  QString Padded(QString typed) const;
  // The width the widest value of the field takes at the font in use.
  int ContentWidth() const;
  // The size a line edit needs around content_width pixels of text.
  QSize SizeFor(int content_width) const;

  Kind kind_ = Kind::kNumber;
  std::string picture_;
  double number_ = 0;
  QString text_;
  int max_length_ = 0;      // as SetTextKind was given it
  int declared_width_ = 0;  // width a typed text is padded to
  Date date_;
  std::function<bool(double)> valid_number_;
  std::function<bool(const std::string&)> valid_text_;
  std::function<bool(Date)> valid_date_;
  QValidator* number_validator_ = nullptr;  // set on the field while editing
  store::ValueStore* store_ = nullptr;
  std::string name_;
  bool editing_ = false;
  bool accepting_ = false;  // inside Accept (the callback may open a box)
};

}  // namespace vadrel::ui
