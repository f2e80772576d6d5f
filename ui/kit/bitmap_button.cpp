// Bitmap buttons. They take the focus on a click, as push buttons do, so an
// entry field being edited is left (and confirmed) before the button acts.

#include "ui/kit/bitmap_button.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

namespace vadrel::ui {

// Starts as text only; SetBitmap switches the style once a picture loads.
BitmapButton::BitmapButton(QWidget* parent) : QToolButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setAutoRaise(false);
}

BitmapButton::BitmapButton(const QString& caption, const QString& folder, const QString& file_name,
                           const QString& tooltip, QWidget* parent)
    : BitmapButton(parent) {
  SetCaption(caption);
  setToolTip(tooltip);
  SetBitmap(folder, file_name);
}

// "&Salir" shows with its shortcut letter, and its accessible name is "Salir".
void BitmapButton::SetCaption(const QString& caption) {
  setText(caption);
  QString name = caption;
  name.remove(QLatin1Char('&'));
  setAccessibleName(name.trimmed());
}

// has_bitmap_ is reset first, so a failed reload leaves it false and the button falls back to text
// only.
bool BitmapButton::SetBitmap(const QString& folder, const QString& file_name) {
  has_bitmap_ = false;
  const QString path = FindFile(folder, file_name);
  QPixmap pixmap;
  if (!path.isEmpty()) pixmap.load(path);
  if (pixmap.isNull()) {
    setIcon(QIcon());
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    return false;
  }
  setIcon(QIcon(pixmap));
  // The icon is drawn at the picture's own size, without scaling.
  setIconSize(pixmap.size());
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  has_bitmap_ = true;
  return true;
}

// An empty folder means the current directory. The exact name is tried first, then a
// case-insensitive scan that returns the first match in the directory listing's order.
QString BitmapButton::FindFile(const QString& folder, const QString& name) {
  if (name.isEmpty()) return QString();
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
  for (const QString& entry : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  }
  return QString();
}

// Gives an accessible name to buttons whose caption was set by setText (for example from a form)
// rather than by SetCaption.
void BitmapButton::showEvent(QShowEvent* event) {
  if (accessibleName().isEmpty()) SetCaption(text());
  QToolButton::showEvent(event);
}

}  // namespace vadrel::ui
