// ListElementBinding: keeps entry fields and check boxes in step with single
// elements of list values of the ValueStore (the improvement rows), shown on
// Refresh() and written when a field is confirmed or a box clicked.
#pragma once

#include <QObject>
#include <string>
#include <vector>

class QCheckBox;

namespace vadrel::store {
class Value;
class ValueStore;
}

namespace vadrel::ui {

class DateField;
class MaskedField;

class ListElementBinding : public QObject {
  Q_OBJECT

 public:
  // store must outlive the binding and its controls.
  ListElementBinding(store::ValueStore& store, QObject* parent = nullptr);

  // Element index (0 for the first) of the list named name. An element
  // past the end of the list, or a name that is no list, shows the empty
  // value and takes no writes.
  void BindNumber(MaskedField* field, std::string name, int index);
  void BindDate(DateField* field, std::string name, int index);
  void BindLogical(QCheckBox* box, std::string name, int index);

  // Shows every bound element again.
  void Refresh();

 private:
  struct Binding {
    QObject* control;
    std::string name;
    int index;
  };

  const store::Value* Element(const std::string& name, int index) const;
  void Write(const std::string& name, int index, const store::Value& value);
  void Show(const Binding& binding) const;

  store::ValueStore& store_;
  std::vector<Binding> bindings_;
};

}  // namespace vadrel::ui
