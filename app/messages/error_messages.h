// The coded error messages the modules raise: one stop box per code.
#pragma once

#include <string>

#include "core/base/ui.h"

namespace vadrel::app {

struct ErrorMessage {
  std::string text;
  std::string title;  // "" for the default title of a stop box
};

// The text and title shown for a code; unknown codes give "Indefinido".
ErrorMessage ErrorMessageFor(int code);

// Shows the stop box of a code.
void ShowErrorCode(Ui& ui, int code);

}  // namespace vadrel::app
