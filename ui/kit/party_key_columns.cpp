#include "ui/kit/party_key_columns.h"

#include "app/parties/identity_documents.h"

namespace vadrel::ui {

GridColumn RfcColumn() {
  GridColumn c{"RFC", "RFC", "", "", 82, true};
  c.check = [](const std::string& text) { return app::RfcProblem(text); };
  return c;
}

GridColumn CurpColumn() {
  GridColumn c{"CURP", "Curp", "", "", 150, true};
  c.check = [](const std::string& text) { return app::CurpProblem(text); };
  return c;
}

}  // namespace vadrel::ui
