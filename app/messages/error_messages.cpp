// The table of coded error messages, their texts and titles.

#include "app/messages/error_messages.h"

#include <cstdio>

namespace vadrel::app {

ErrorMessage ErrorMessageFor(int code) {
  const std::string attention = "¡ ATENCION !";
  switch (code) {
    case 1:
      return {"La base de datos esta siendo usada en forma exclusiva por otro usuario. Por favor "
              "intente mas tarde",
              attention};
    case 2: return {"El registro esta siendo ocupado por otro usuario. Por favor intente mas tarde", attention};
    case 3: return {"Hay archivos ocupados por otros usuarios. Por favor intente mas tarde", attention};
    case 4: return {"El archivo de entrada no esta disponible para lectura", attention};
    case 5: return {"La estructura del archivo de entrada esta mal definida", attention};
    case 7: return {"El Registro ya Existe", attention};
    case 8: return {"Los datos estan incompletos", attention};
    case 10: return {"Este registro esta referenciado por otro Archivo. La baja no procede", attention};
    case 11: return {"Este registro no puede borrarse", ""};
    case 12: return {"No existe la tabla de recargos", ""};
    case 99: {
      char number[16];
      std::snprintf(number, sizeof number, "%10d", code);  // right-aligned in ten characters
      return {"Los Archivos estan dañados " + std::string(number), attention};
    }
    default: return {"Indefinido", attention};
  }
}

void ShowErrorCode(Ui& ui, int code) {
  ErrorMessage m = ErrorMessageFor(code);
  ui.Stop(m.text, m.title);
}

}  // namespace vadrel::app
