// Check box, radio group and drop-down list over named values. Only the
// user's own changes (the clicked/activated signals) write the value and
// run the callbacks; showing a value read from the store does neither.

#include "ui/kit/bound_controls.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/store/value_store.h"

namespace vadrel::ui {
namespace {

// "&Pagar " becomes "Pagar".
QString Caption(QString text) {
  text.remove(QLatin1Char('&'));
  return text.trimmed();
}

}  // namespace

// --- BoundCheckBox

BoundCheckBox::BoundCheckBox(QWidget* parent) : QCheckBox(parent) {
  // clicked comes only from the user or click(), never from setChecked, so Refresh does not write
  // back to the store.
  connect(this, &QCheckBox::clicked, this, &BoundCheckBox::UserChanged);
}

BoundCheckBox::BoundCheckBox(const QString& caption, QWidget* parent) : BoundCheckBox(parent) {
  setText(caption);
  setAccessibleName(Caption(caption));
}

// The box shows the stored value at once.
void BoundCheckBox::Bind(store::ValueStore* store, std::string name) {
  store_ = store;
  name_ = std::move(name);
  Refresh();
}

// An unbound box keeps whatever it shows.
void BoundCheckBox::Refresh() {
  if (store_ != nullptr) setChecked(store_->GetLogical(name_));
}

void BoundCheckBox::SetValue(bool value) { setChecked(value); }

// The store is written before the callback, so the callback reads the new value.
void BoundCheckBox::UserChanged(bool checked) {
  if (store_ != nullptr) store_->SetLogical(name_, checked);
  if (on_change_) on_change_(checked);
}

// The value is read again on every show, so a change made to the store while the box was hidden
// appears.
void BoundCheckBox::showEvent(QShowEvent* event) {
  Refresh();
  if (accessibleName().isEmpty()) setAccessibleName(Caption(text()));
  QCheckBox::showEvent(event);
}

// --- BoundRadioGroup

BoundRadioGroup::BoundRadioGroup(QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)) {
  group_->setExclusive(true);
  // idClicked comes only from clicks, not from setChecked in SetValue.
  connect(group_, &QButtonGroup::idClicked, this, &BoundRadioGroup::UserChanged);
}

BoundRadioGroup::BoundRadioGroup(const QString& title, QWidget* parent) : BoundRadioGroup(parent) {
  setTitle(title);
  setAccessibleName(Caption(title));
}

// Adopt runs first, so buttons laid out in a form get ids before the new one. The layout is
// created on the first call.
QRadioButton* BoundRadioGroup::AddOption(const QString& caption) {
  Adopt();
  if (layout() == nullptr) new QVBoxLayout(this);
  auto* button = new QRadioButton(caption, this);
  button->setAccessibleName(Caption(caption));
  layout()->addWidget(button);
  // Ids count from 1 in the order of adoption: with two buttons already present, this one gets 3.
  group_->addButton(button, static_cast<int>(group_->buttons().size()) + 1);
  return button;
}

// Picks up radio buttons anywhere below the group that are not yet in it (id -1), numbering them
// in findChildren order.
void BoundRadioGroup::Adopt() {
  for (QRadioButton* button : findChildren<QRadioButton*>()) {
    if (group_->id(button) != -1) continue;
    group_->addButton(button, static_cast<int>(group_->buttons().size()) + 1);
    if (button->accessibleName().isEmpty()) button->setAccessibleName(Caption(button->text()));
  }
}

// Lists the buttons by id from 1 to n; Adopt and AddOption keep the ids contiguous.
QList<QRadioButton*> BoundRadioGroup::options() {
  Adopt();
  QList<QRadioButton*> list;
  for (int id = 1; id <= static_cast<int>(group_->buttons().size()); ++id)
    list.append(static_cast<QRadioButton*>(group_->button(id)));
  return list;
}

void BoundRadioGroup::Bind(store::ValueStore* store, std::string name) {
  store_ = store;
  name_ = std::move(name);
  Refresh();
}

void BoundRadioGroup::Refresh() {
  // The stored number is truncated to an int: 2.0 checks option 2.
  if (store_ != nullptr) SetValue(static_cast<int>(store_->GetNumber(name_)));
}

// A value without a button, such as 0 or one past the last option, leaves every button unchecked.
void BoundRadioGroup::SetValue(int value) {
  Adopt();
  QAbstractButton* button = group_->button(value);
  if (button != nullptr) {
    button->setChecked(true);
    return;
  }
  // None: an exclusive group keeps one button checked, so lift it a moment.
  group_->setExclusive(false);
  for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
  group_->setExclusive(true);
}

// checkedId is -1 when nothing is checked, and that reads as 0.
int BoundRadioGroup::value() const {
  const int id = group_->checkedId();
  return id > 0 ? id : 0;
}

// The button's id, counted from 1, is stored as a number.
void BoundRadioGroup::UserChanged(int id) {
  if (store_ != nullptr) store_->SetNumber(name_, id);
  if (on_change_) on_change_(id);
}

void BoundRadioGroup::showEvent(QShowEvent* event) {
  Adopt();
  Refresh();
  if (accessibleName().isEmpty()) setAccessibleName(Caption(title()));
  QGroupBox::showEvent(event);
}

// --- BoundComboBox

BoundComboBox::BoundComboBox(QWidget* parent) : QComboBox(parent) {
  // Not editable, so only listed items can be chosen.
  setEditable(false);
  // activated comes only from the user's choice, not from setCurrentIndex in Refresh.
  connect(this, &QComboBox::activated, this, &BoundComboBox::UserChose);
}

void BoundComboBox::BindNumber(store::ValueStore* store, std::string name) {
  store_ = store;
  name_ = std::move(name);
  by_text_ = false;
  Refresh();
}

void BoundComboBox::BindText(store::ValueStore* store, std::string name) {
  store_ = store;
  name_ = std::move(name);
  by_text_ = true;
  Refresh();
}

void BoundComboBox::Refresh() {
  if (store_ == nullptr) return;
  if (!by_text_) {
    const int position = static_cast<int>(store_->GetNumber(name_));
    // The stored position counts from 1: 3 selects index 2, while 0 or a number past count()
    // selects nothing.
    setCurrentIndex(position >= 1 && position <= count() ? position - 1 : -1);
    return;
  }
  // Trailing blanks are ignored on both sides and the first equal item wins: a stored "Edo. Mex.
  // " selects the item "Edo. Mex.". When nothing matches, the index is -1.
  QString wanted = QString::fromStdString(store_->GetText(name_));
  while (wanted.endsWith(QLatin1Char(' '))) wanted.chop(1);
  int found = -1;
  for (int i = 0; i < count() && found < 0; ++i) {
    QString item = itemText(i);
    while (item.endsWith(QLatin1Char(' '))) item.chop(1);
    if (item == wanted) found = i;
  }
  setCurrentIndex(found);
}

// In text mode the item's text is stored as it stands, trailing blanks included. The callback gets
// the position counted from 1 in both modes.
void BoundComboBox::UserChose(int index) {
  if (store_ != nullptr) {
    if (by_text_)
      store_->SetText(name_, itemText(index).toStdString());
    else
      store_->SetNumber(name_, index + 1);
  }
  if (on_change_) on_change_(index + 1);
}

// The value is read again on every show, as the other bound controls do.
void BoundComboBox::showEvent(QShowEvent* event) {
  Refresh();
  QComboBox::showEvent(event);
}

}  // namespace vadrel::ui
