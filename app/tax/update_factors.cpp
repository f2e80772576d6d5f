// Update factors over the shared reference tables: TIndices for the INPC
// factor, TCongres and Con_TCon for the adjustment factor. The tables are
// positioned and ordered here and left where the lookups end.

#include "app/tax/update_factors.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "core/base/round.h"
#include "app/tables/open_tables.h"
#include "core/store/catalog.h"
#include "core/xbase/table.h"
#include "core/store/value_names.h"
#include "core/store/field_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

std::string ZeroPadded(int value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// Positions TIndices on the record of year; when missing shows the two boxes.
bool SeekYear(Program& program, xbase::Table& indices, int year) {
  bool found = false;
  indices.Seek(ZeroPadded(year, 4), false, &found);
  if (found) return true;
  program.ui.Info("No existe indice");
  program.ui.Info(ZeroPadded(year, 4));
  return false;
}

}  // namespace

int YearsHeld(Date acquisition, Date sale) {
  int years = 1;
  if (acquisition.year() != sale.year()) {
    years = sale.year() - acquisition.year();
    if (sale.month() * 100 + sale.day() < acquisition.month() * 100 + acquisition.day()) --years;
  }
  return years <= 0 ? 1 : years;
}

double BestFactor(double adjustment_factor, double inpc_factor) {
  return adjustment_factor > inpc_factor ? adjustment_factor : inpc_factor;
}

int TableInForce(Program& program, const std::string& headers_alias, Date date) {
  xbase::Table* headers = program.tables.Get(headers_alias);
  if (headers == nullptr) return 0;
  headers->SetOrder("Vigencia");
  std::vector<std::pair<int, Date>> list;  // Numero and Vigencia, in Vigencia order
  for (headers->GoTop(); !headers->Eof(); headers->Skip()) {
    list.emplace_back(static_cast<int>(headers->GetNumber(fields::Numero)), headers->GetDate(fields::Vigencia));
  }
  if (list.empty()) return 0;
  if (list.size() > 1 && date >= list.front().second) {
    for (size_t i = 1; i < list.size(); ++i) {
      if (list[i].second > date) return list[i - 1].first;
    }
  }
  return list.back().first;
}

InpcFactor LookUpInpcFactor(Program& program, Date acquisition, Date sale) {
  InpcFactor result;
  if (acquisition.IsEmpty() || sale.IsEmpty()) return result;
  xbase::Table* indices = program.tables.Get(aliases::TIndices);
  if (indices == nullptr) return result;
  indices->SetOrder("Anio");

  if (!SeekYear(program, *indices, acquisition.year())) {
    result.missing_year = true;
    return result;
  }
  const double acquisition_index = indices->GetNumber(store::InpcField(acquisition.month()));

  const int month = sale.month();
  const int year = sale.year();
  double sale_index = 0;
  if (month >= 2) {
    if (!SeekYear(program, *indices, year)) {
      result.missing_year = true;
      return result;
    }
    sale_index = indices->GetNumber(store::InpcField(month - 1));
    if (sale_index == 0) {
      if (month >= 3) {
        sale_index = indices->GetNumber(store::InpcField(month - 2));
      } else {
        if (!SeekYear(program, *indices, year - 1)) {
          result.missing_year = true;
          return result;
        }
        sale_index = indices->GetNumber(store::InpcField(12));
      }
    }
  } else {
    if (!SeekYear(program, *indices, year - 1)) {
      result.missing_year = true;
      return result;
    }
    sale_index = indices->GetNumber(store::InpcField(12));
    if (sale_index == 0) sale_index = indices->GetNumber(store::InpcField(11));
  }

  double factor = acquisition_index != 0 ? Round(sale_index / acquisition_index, 4) : 0;
  if (factor < 1) factor = 1;
  result.factor = factor;
  result.acquisition_index = acquisition_index;
  result.sale_index = sale_index;
  result.indices_read = true;
  return result;
}

double InpcUpdateFactor(Program& program, Date acquisition, Date sale, double& acquisition_index,
                  double& sale_index) {
  InpcFactor found = LookUpInpcFactor(program, acquisition, sale);
  if (found.indices_read) {
    acquisition_index = found.acquisition_index;
    sale_index = found.sale_index;
  }
  return found.factor;
}

double InpcUpdateFactor(Program& program, Date acquisition, Date sale, const std::string& acquisition_value,
                  const std::string& sale_value) {
  InpcFactor found = LookUpInpcFactor(program, acquisition, sale);
  if (found.indices_read) {
    program.values.SetNumber(acquisition_value, found.acquisition_index);
    program.values.SetNumber(sale_value, found.sale_index);
  }
  return found.factor;
}

double AdjustmentFactor(Program& program, double years, Date date, bool* table_found) {
  if (table_found != nullptr) *table_found = false;
  const int number = TableInForce(program, aliases::TCongres, date);
  xbase::Table* headers = program.tables.Get(aliases::TCongres);
  xbase::Table* rows = program.tables.Get(aliases::Con_TCon);
  if (headers == nullptr || rows == nullptr) return 0;
  headers->SetOrder("numero");
  bool found = false;
  headers->Seek(ZeroPadded(number, 3), false, &found);
  if (!found) {
    program.ui.Warning("No existe la tabla solicitada");
    return 0;
  }
  if (table_found != nullptr) *table_found = true;
  program.values.SetNumber(names::WM_NTABAJUSTE, headers->GetNumber(fields::Numero));

  rows->SetOrder("numero");
  double factor = 0;
  const std::string key = ZeroPadded(number, 3);
  if (RestrictToKeyRange(program, aliases::Con_TCon, key, key, false)) {
    for (; !rows->Eof(); rows->Skip()) {
      if (rows->GetNumber(fields::LInf) <= years && years <= rows->GetNumber(fields::LSup)) {
        factor = rows->GetNumber(fields::Factor);
        break;
      }
    }
  }
  LiftKeyRange(program, aliases::Con_TCon);
  return factor;
}

}  // namespace vadrel::app
