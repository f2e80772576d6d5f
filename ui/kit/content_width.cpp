// Widths measured with fractional metrics and rounded up once at the end:
// adding advances already rounded to pixels could come out short of the
// width the text takes when drawn.

#include "ui/kit/content_width.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace vadrel::ui {
namespace {

double Widest(const QFontMetricsF& metrics, QStringView characters) {
  double widest = 0;
  for (QChar c : characters) widest = std::max(widest, metrics.horizontalAdvance(c));
  return widest;
}

int RoundUp(double width) { return static_cast<int>(std::ceil(width)); }

}  // namespace

int PictureWidth(const QFontMetricsF& metrics, std::string_view picture) {
  const double digit = Widest(metrics, u"0123456789 -*");
  const double comma = Widest(metrics, u", -*");
  double width = 0;
  for (char c : picture) {
    if (c == '9') {
      width += digit;
    } else if (c == ',') {
      width += comma;
    } else {
      const char16_t literal[] = {static_cast<char16_t>(static_cast<unsigned char>(c)), u'*'};
      width += Widest(metrics, QStringView(literal, 2));
    }
  }
  return RoundUp(width);
}

int UpperTextWidth(const QFontMetricsF& metrics, int length) {
  if (length <= 0) return 0;
  return RoundUp(length * Widest(metrics, u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

int TextWidth(const QFontMetricsF& metrics, const QString& text) {
  return RoundUp(metrics.horizontalAdvance(text));
}

}  // namespace vadrel::ui
