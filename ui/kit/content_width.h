// The room a field or a grid column needs at the font in use: the widest
// figure a numeric picture can show and the width of a text, in whole
// pixels rounded up. Fields and columns are sized from these rather than
// from pixel widths fixed for another font, so no figure is ever cut.
#pragma once

#include <QString>
#include <string_view>

class QFontMetricsF;

namespace vadrel::ui {

// The widest text FormatPicture (base/picture.h) can give for picture:
// each position at the widest character it may show ('9': a digit, the
// blank, the minus or the '*' of an overflow; ',': the comma, the blank or
// the minus; any other character itself or '*').
int PictureWidth(const QFontMetricsF& metrics, std::string_view picture);

// The widest text of length characters made of digits and capital letters
// (an RFC, a deed number): length times the widest of those characters.
int UpperTextWidth(const QFontMetricsF& metrics, int length);

// The advance of text.
int TextWidth(const QFontMetricsF& metrics, const QString& text);

}  // namespace vadrel::ui
