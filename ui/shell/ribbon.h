// The ribbon bar of the main window: seven tabs, one group each with its
// caption and gradient, and the command buttons (picture above caption,
// tooltip). A button whose command is not given is shown disabled.
#pragma once

#include <QMap>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/kit/command_map.h"

class QTabBar;
class QStackedWidget;

namespace vadrel::ui {

struct RibbonButtonSpec {
  QString caption;
  QString bitmap;   // file name in the program folder
  QString tooltip;
  QString command;  // the command it runs ("SOLOTERRENO", "REINDEXA", ...)
  int width = 150;
};

struct RibbonTabSpec {
  QString title;          // "ISR POR ENAJENACION"
  QString group_caption;  // "Enajenaciones"
  std::vector<RibbonButtonSpec> buttons;
};

// The tabs, groups and buttons of the main window, in order.
const std::vector<RibbonTabSpec>& MainRibbonSpec();

class Ribbon : public QWidget {
  Q_OBJECT

 public:
  using Commands = CommandMap;
  // Builds the ribbon; pictures come from program_folder.
  Ribbon(const std::vector<RibbonTabSpec>& spec, const Commands& commands, const QString& program_folder,
         QWidget* parent = nullptr);

  int tabCount() const;
  void setCurrentTab(int index);
  QToolButton* button(const QString& caption, int tab = -1) const;  // first match; nullptr when none
  QToolButton* exitButton() const { return exit_; }

 signals:
  void exitRequested();

 private:
  QTabBar* tabs_;
  QStackedWidget* pages_;
  QToolButton* exit_;
};

}  // namespace vadrel::ui
