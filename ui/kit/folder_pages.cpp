// The tabbed folder. Each page is watched for its paint events so that the
// gradient goes under the page's own painting and under its children,
// whatever widget class the page is.

#include "ui/kit/folder_pages.h"

#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTabBar>
#include <utility>

namespace vadrel::ui {
namespace {

// One function-local static is shared by every folder and is read from the program's start value
// on first use. SetDefaultGradient assigns to it, so folders built afterwards start with the new
// value, while existing folders keep their own copy.
Gradient& DefaultFolderGradient() {
  static Gradient gradient = Gradient::ProgramFolder();
  return gradient;
}

// Every '&' is removed and the blanks around the text are trimmed, so "&Terreno " gives "Terreno".
QString TitleName(QString title) {
  title.remove(QLatin1Char('&'));
  return title.trimmed();
}

}  // namespace

FolderPages::FolderPages(QWidget* parent)
    : QTabWidget(parent), gradient_(DefaultFolderGradient()) {}

int FolderPages::AddPage(QWidget* page, const QString& title) { return addTab(page, title); }

void FolderPages::tabInserted(int index) {
  QTabWidget::tabInserted(index);
  QWidget* page = widget(index);
  const QString name = TitleName(tabText(index));
  tabBar()->setAccessibleTabName(index, name);
  if (page != nullptr) {
    // An accessible name the page already has, for example one set by a form, is kept.
    if (page->accessibleName().isEmpty()) page->setAccessibleName(name);
    // Removing the filter before installing it leaves a single filter entry for a page that is
    // inserted again.
    page->removeEventFilter(this);
    page->installEventFilter(this);
  }
}

void FolderPages::SetGradient(Gradient gradient) {
  gradient_ = std::move(gradient);
  // Each page paints the same folder gradient, so every page is repainted.
  for (int i = 0; i < count(); ++i) widget(i)->update();
}

void FolderPages::SetDefaultGradient(Gradient gradient) {
  DefaultFolderGradient() = std::move(gradient);
}

const Gradient& FolderPages::DefaultGradient() { return DefaultFolderGradient(); }

bool FolderPages::Next() {
  // With no pages currentIndex() is -1. Next then tests 0 >= 0 and returns false, and Previous
  // also returns false at -1.
  if (currentIndex() + 1 >= count()) return false;
  setCurrentIndex(currentIndex() + 1);
  return true;
}

bool FolderPages::Previous() {
  if (currentIndex() <= 0) return false;
  setCurrentIndex(currentIndex() - 1);
  return true;
}

bool FolderPages::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && !gradient_.empty()) {
    auto* page = qobject_cast<QWidget*>(watched);
    // indexOf skips a widget that still has the filter but is no longer one of the folder's pages.
    if (page != nullptr && indexOf(page) >= 0) {
      QPainter painter(page);
      // Clipping to the event's region limits the drawing to the part of the page being repainted.
      painter.setClipRegion(static_cast<QPaintEvent*>(event)->region());
      gradient_.Paint(painter, page->rect());
    }
  }
  // The base result is passed on rather than true, so the page still gets its paint event and
  // draws itself and its children over the gradient.
  return QTabWidget::eventFilter(watched, event);
}

}  // namespace vadrel::ui
