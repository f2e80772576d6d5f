// The button pictures: every bitmap the screens name, drawn by the program
// and written into the program folder when missing, so each button shows a
// clear picture on a machine that has none of them.
#pragma once

#include <QString>
#include <QStringList>

namespace vadrel::ui {

// Names of every bitmap the screens use ("SoloTe.BMP", "ok.BMP", ...).
QStringList BitmapNames();

// Writes each missing bitmap into folder (a file already there under the
// name in any case is kept). Returns the names it could not write.
QStringList EnsureBitmaps(const QString& folder);

// The file of a bitmap in folder, matched without regard to case; an empty
// string when there is none.
QString BitmapPath(const QString& folder, const QString& name);

}  // namespace vadrel::ui
