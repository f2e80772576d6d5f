// The format designer of the runner's "New" and "Edit" modes: the page with
// its texts, data fields, lines and boxes, each moved with the mouse (or
// sized by dragging its lower right corner) or placed by typing its
// position; font, size, bold and alignment of the texts; the page size and
// the data table's name; saved as a ".FRX" format of the program folder.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "app/reports/report_format.h"
#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/base/ui.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;

namespace vadrel::ui {

class DesignItem;

class FormatDesigner : public QDialog {
  Q_OBJECT

 public:
  // path: the format's file, or "" for a new format, whose name is asked
  // for on the first save and which is then kept in program_folder.
  FormatDesigner(FileSystem& fs, Ui& ui, std::string program_folder, std::string path,
                 app::ReportFormat format, QWidget* parent = nullptr);
  ~FormatDesigner() override;

  // The format as it stands on screen.
  const app::ReportFormat& format() const { return format_; }
  // The file it was last saved to ("" while a new format is unsaved).
  const std::string& path() const { return path_; }
  bool modified() const { return modified_; }
  // The item being edited, -1 for none.
  int current() const { return current_; }
  // The field names offered for a data field.
  QStringList field_names() const;

  // Saves the format (asking the name of a new one); false when it was not
  // saved (cancelled, or refused with a message saying why).
  bool Save();

  // Adds an item of that kind near the page's top left corner and selects it.
  void AddItem(app::ReportItemKind kind);
  void RemoveCurrent();
  void Select(int index);

  // Called by the item on the page when the mouse has moved or sized it.
  void ItemMoved(int index, double left, double top, double width, double height);

 protected:
  void reject() override;

 private:
  void BuildPanel(QWidget* panel);
  void RebuildScene();
  void ShowCurrent();      // the panel shows the current item
  // Applies one change of the panel to the current item (none while the
  // panel is being filled).
  void Edit(const std::function<void(app::ReportItem&)>& change);
  void PageChanged();
  void MarkModified();
  // The data table's field names, offered while a field's name is typed:
  // those of the catalogue for the program's tables, else the file's.
  void LoadFieldNames();
  bool AskName(std::string* path);

  FileSystem& fs_;
  Ui& ui_;
  std::string program_folder_;
  std::string path_;
  app::ReportFormat format_;
  bool modified_ = false;
  int current_ = -1;
  bool loading_ = false;  // the panel is being filled, not edited

  QGraphicsScene* scene_;
  QGraphicsView* view_;
  QGraphicsRectItem* page_ = nullptr;
  std::vector<DesignItem*> shapes_;

  QDoubleSpinBox* page_width_;
  QDoubleSpinBox* page_height_;
  QLineEdit* data_name_;
  QLabel* kind_;
  QLineEdit* text_;
  QDoubleSpinBox* left_;
  QDoubleSpinBox* top_;
  QDoubleSpinBox* width_;
  QDoubleSpinBox* height_;
  QFontComboBox* font_;
  QDoubleSpinBox* font_size_;
  QCheckBox* bold_;
  QComboBox* align_;
  QLineEdit* picture_;
  QDoubleSpinBox* pen_;
  QPushButton* remove_;
  QStringListModel* field_names_;
};

// Opens the designer on the format `report` of program_folder (found
// without regard to case), or on a new letter-size format when the name is
// blank or only ".FRX"; returns when it is closed. A format that cannot be
// read is refused before anything is shown: the reason names the file.
Status RunFormatDesigner(FileSystem& fs, Ui& ui, const std::string& program_folder, const std::string& report,
                         QWidget* parent = nullptr);

}  // namespace vadrel::ui
