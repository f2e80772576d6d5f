// The commands the ribbon runs, by command name ("SOLOTERRENO",
// "REINDEXA", ...). Each screen folder adds its own; the main window hands
// the whole map to its ribbon.
#pragma once

#include <QMap>
#include <QString>
#include <functional>

namespace vadrel::ui {

using CommandMap = QMap<QString, std::function<void()>>;

}  // namespace vadrel::ui
