// The home exemption check: the price against 1,500,000 UDIs at the value
// the notary typed, the excess kept in WM_NFACCAS for the calculation, and
// the lines of the notice that tells how much of the sale will be taxed.

#include "app/sale/house_exemption.h"

#include "core/base/picture.h"
#include "core/base/round.h"
#include "core/store/value_names.h"

namespace vadrel::app {
namespace {

constexpr double kExemptUdis = 1500000;
constexpr const char* kNoticeAmount = "$999,999,999.99";

std::string NoticeAmount(double x) { return FormatPicture(x, kNoticeAmount); }

}  // namespace

UdiNotice CheckUdiExemption(Program& program, const std::string& case_name) {
  store::ValueStore& v = program.values;
  const double price = v.GetNumber(names::WM_NPRECIOVENTA_1525);
  const double udi = v.GetNumber(names::WM_NVALUDI);
  v.SetNumber(names::WM_NCONSUP, price);
  const double excess = Round(price - kExemptUdis * udi, 4);
  v.SetNumber(names::WM_NFACCAS, excess);

  UdiNotice notice;
  const double exempt_amount = Round(kExemptUdis * udi, 2);
  // The two amounts keep their full width, so both "$" signs line up.
  notice.price_line = "Excedente= " + NoticeAmount(price) + " - " + NoticeAmount(exempt_amount);
  notice.difference_line = "Excedente= " + NoticeAmount(price - exempt_amount);
  notice.exempt = excess <= 0;
  if (notice.exempt) {
    notice.message = "Exedente menor o igual a cero. El calculo esta excento por articulo 109-15 a) de L.I.S.R.";
    return notice;
  }
  // When land and construction were bought apart the proportion is of the
  // whole sale, land included.
  double whole = price;
  if (case_name == "DIF") whole += v.GetNumber(names::WM_NPRECITERRENOVENTA);
  const double proportion = whole != 0 ? Round(Round(whole - kExemptUdis * udi, 4) / whole, 8) : 0;
  // The picture has no decimals, so the percentage shows whole ("33%").
  notice.message = "Los valores de Adquisicion, venta y otras deducciones se ajustaran al " +
                   FormatPictureTrim(proportion * 100, "999,99%");
  return notice;
}

}  // namespace vadrel::app
