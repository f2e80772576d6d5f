// The element bindings: reads go through the list's elements, writes
// replace one element in place, leaving the rest of the list untouched.

#include "ui/kit/list_element_binding.h"

#include <QCheckBox>
#include <utility>

#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "core/store/value.h"
#include "core/store/value_store.h"

namespace vadrel::ui {

// The binding keeps a reference to store, so store must outlive it.
ListElementBinding::ListElementBinding(store::ValueStore& store, QObject* parent)
    : QObject(parent), store_(store) {}

// A missing name, a value that is not a list, or an index that is negative or past the end all
// give nullptr. Show turns nullptr into the empty date, 0 or unchecked.
const store::Value* ListElementBinding::Element(const std::string& name, int index) const {
  const store::Value* list = store_.Find(name);
  if (list == nullptr || !list->is_list() || index < 0) return nullptr;
  const auto& items = list->list();
  if (static_cast<size_t>(index) >= items.size()) return nullptr;
  return &items[static_cast<size_t>(index)];
}

// A missing element is not created, so the list never grows: a write to index 5 of a three-element
// list is dropped.
void ListElementBinding::Write(const std::string& name, int index, const store::Value& value) {
  store::Value* list = store_.FindMutable(name);
  std::vector<store::Value>* items = list != nullptr ? list->mutable_list() : nullptr;
  if (items == nullptr || index < 0 || static_cast<size_t>(index) >= items->size()) return;
  (*items)[static_cast<size_t>(index)] = value;
}

void ListElementBinding::BindNumber(MaskedField* field, std::string name, int index) {
  bindings_.push_back({field, name, index});
  // Only confirmation (Enter or leaving the field) writes the element, not every keystroke. The
  // lambda captures name and index by copy.
  connect(field, &MaskedField::confirmed, this, [this, field, name, index] {
    Write(name, index, store::Value::Number(field->number()));
  });
  // bindings_.back() is the entry just added, so the element's current value is shown at once.
  Show(bindings_.back());
}

void ListElementBinding::BindDate(DateField* field, std::string name, int index) {
  bindings_.push_back({field, name, index});
  connect(field, &MaskedField::confirmed, this, [this, field, name, index] {
    Write(name, index, store::Value::FromDate(field->date()));
  });
  Show(bindings_.back());
}

void ListElementBinding::BindLogical(QCheckBox* box, std::string name, int index) {
  bindings_.push_back({box, name, index});
  // clicked is used rather than toggled because clicked comes only from the user: the setChecked
  // in Show emits no clicked and so writes nothing back.
  connect(box, &QCheckBox::clicked, this, [this, name, index](bool checked) {
    Write(name, index, store::Value::Logical(checked));
  });
  Show(bindings_.back());
}

void ListElementBinding::Show(const Binding& binding) const {
  const store::Value* element = Element(binding.name, binding.index);
  // A DateField is also a MaskedField, so it is tested first; otherwise a date would be shown as a
  // number.
  if (auto* date = qobject_cast<DateField*>(binding.control)) {
    date->SetDate(element != nullptr ? element->date() : Date());
  } else if (auto* field = qobject_cast<MaskedField*>(binding.control)) {
    field->SetNumber(element != nullptr ? element->number() : 0);
  } else if (auto* box = qobject_cast<QCheckBox*>(binding.control)) {
    box->setChecked(element != nullptr && element->logical());
  }
}

// Every bound control is re-read from its element, for example after the list has been changed
// elsewhere.
void ListElementBinding::Refresh() {
  for (const Binding& binding : bindings_) Show(binding);
}

}  // namespace vadrel::ui
