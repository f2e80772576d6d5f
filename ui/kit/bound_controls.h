// Controls bound to named values of the ValueStore: a check box for a
// logical value, a radio group for a number 1..n and a drop-down list for a
// number or a text. Each writes its value as the user changes it, however
// the change is made: a click, the keyboard, or an accessibility action (a
// screen reader's toggle or press). Showing a value (Refresh, SetValue, a
// list's items being filled) writes nothing and calls no callback; the focus
// passing through changes nothing.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <functional>
#include <string>
#include <utility>

class QButtonGroup;
class QRadioButton;

namespace vadrel::store {
class ValueStore;
}

namespace vadrel::ui {

// A check box over a logical value. A change by the user writes the value
// and then calls the on-change callback; Refresh() and SetValue show a
// value without either. The accessible name is the caption.
class BoundCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit BoundCheckBox(QWidget* parent = nullptr);
  explicit BoundCheckBox(const QString& caption, QWidget* parent = nullptr);

  // store must outlive the control; the value is read now and on show.
  void Bind(store::ValueStore* store, std::string name);
  void Refresh();
  void SetValue(bool value);
  bool value() const { return isChecked(); }
  void SetOnChange(std::function<void(bool)> on_change) { on_change_ = std::move(on_change); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Toggled(bool checked);

  store::ValueStore* store_ = nullptr;
  std::string name_;
  std::function<void(bool)> on_change_;
  int loading_ = 0;  // > 0 while a value is being shown
};

// A group of radio buttons over a number: the first button is 1, the next
// 2, and so on; 0 (or a number out of range) checks none. Buttons come from
// AddOption or, in a form, are the group's own radio buttons in the order
// they were created. Choosing a button writes its number and calls the
// on-change callback. The accessible name is the group's title unless set.
class BoundRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit BoundRadioGroup(QWidget* parent = nullptr);
  explicit BoundRadioGroup(const QString& title, QWidget* parent = nullptr);

  // Adds a button with caption (also its accessible name) at the end, in
  // a vertical layout made on first use when the group has none.
  QRadioButton* AddOption(const QString& caption);
  // The buttons, first to last (adopting child buttons made by a form).
  QList<QRadioButton*> options();

  void Bind(store::ValueStore* store, std::string name);
  void Refresh();
  // Checks the button of that number (none for 0), without writing.
  void SetValue(int value);
  // The number of the checked button; 0 when none is.
  int value() const;
  void SetOnChange(std::function<void(int)> on_change) { on_change_ = std::move(on_change); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Adopt();
  void Toggled(int id, bool checked);

  QButtonGroup* group_;
  store::ValueStore* store_ = nullptr;
  std::string name_;
  std::function<void(int)> on_change_;
  int loading_ = 0;  // > 0 while a value is being shown
};

// A drop-down list over a number (the position of the chosen item, 1 for
// the first; 0 for none) or over a text (the chosen item's text; a text
// that matches no item, trailing blanks aside, chooses none). A choice by
// the user writes the value and calls the on-change callback with the
// chosen position. The accessible name is the field's label (SetLabel).
class BoundComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit BoundComboBox(QWidget* parent = nullptr);

  void SetLabel(const QString& label) { setAccessibleName(label); }
  void BindNumber(store::ValueStore* store, std::string name);
  void BindText(store::ValueStore* store, std::string name);
  void Refresh();
  // 1-based position of the current item, 0 for none.
  int position() const { return currentIndex() + 1; }
  void SetOnChange(std::function<void(int)> on_change) { on_change_ = std::move(on_change); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void IndexChanged(int index);

  store::ValueStore* store_ = nullptr;
  std::string name_;
  bool by_text_ = false;
  std::function<void(int)> on_change_;
  int loading_ = 0;  // > 0 while a value is shown or the items change
};

}  // namespace vadrel::ui
