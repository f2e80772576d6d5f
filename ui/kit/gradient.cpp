// Reading and painting the background gradients. The text form is the one
// the program keeps among its named values; any deviation from it gives a
// plain background rather than a half-read gradient.

#include "ui/kit/gradient.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRect>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "core/store/program_values.h"
#include "core/store/value_store.h"
#include "core/store/value_names.h"

namespace vadrel::ui {
namespace {

// A cursor over the gradient text; every reader skips the blanks before its
// item and returns nullopt/false without consuming anything useful on error.
class Reader {
 public:
  // Reader holds a view of the text, not a copy, so the text must outlive it. Parse creates and
  // uses it within one call.
  explicit Reader(std::string_view text) : text_(text) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  // Trailing blanks are skipped, so text ending in "} " still counts as ended.
  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }
  bool Take(char c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Peek does not consume anything, so Parse can tell the empty list "{}" from a list of bands.
  bool Peek(char c) {
    SkipBlanks();
    return pos_ < text_.size() && text_[pos_] == c;
  }
  // Takes word without regard to case.
  bool TakeWord(std::string_view word) {
    SkipBlanks();
    // Checking the remaining length first keeps the loop inside the text: "nRG" at the very end
    // cannot match "nRGB".
    if (text_.size() - pos_ < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(text_[pos_ + i])) !=
          std::tolower(static_cast<unsigned char>(word[i])))
        return false;
    }
    pos_ += word.size();
    return true;
  }
  // Digits with at most one point ("0.50", ".5", "1"); no sign, no exponent.
  std::optional<double> Number() {
    SkipBlanks();
    size_t start = pos_;
    bool digits = false, point = false;
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (std::isdigit(static_cast<unsigned char>(c))) {
        digits = true;
      } else if (c == '.' && !point) {
        point = true;
      } else {
        break;
      }
      ++pos_;
    }
    // A lone "." has no digits and is refused with the position restored. "5." and ".5" are
    // accepted and read as 5 and 0.5.
    if (!digits) {
      pos_ = start;
      return std::nullopt;
    }
    return std::stod(std::string(text_.substr(start, pos_ - start)));
  }
  // Digits only, within [0, max].
  std::optional<unsigned long> Whole(unsigned long max) {
    SkipBlanks();
    size_t start = pos_;
    unsigned long value = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      value = value * 10 + static_cast<unsigned long>(text_[pos_] - '0');
      // The limit is tested after every digit, so the value stops before it can grow far. With max
      // 255, "256" fails at its third digit, while "0255" passes as 255.
      if (value > max) return std::nullopt;
      ++pos_;
    }
    // Text with no digit at all, such as "-5", is refused.
    if (pos_ == start) return std::nullopt;
    return value;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

std::optional<QColor> ReadColor(Reader& r) {
  // The word is matched in any case, so "NRGB(1,2,3)" also reads. Anything else must be a bare
  // number read as a Windows colour.
  if (r.TakeWord("nRGB")) {
    if (!r.Take('(')) return std::nullopt;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
      if (i > 0 && !r.Take(',')) return std::nullopt;
      std::optional<unsigned long> part = r.Whole(255);
      if (!part) return std::nullopt;
      parts[i] = static_cast<int>(*part);
    }
    if (!r.Take(')')) return std::nullopt;
    return QColor(parts[0], parts[1], parts[2]);
  }
  std::optional<unsigned long> value = r.Whole(0xFFFFFF);
  if (!value) return std::nullopt;
  return Gradient::FromWindowsColor(*value);
}

std::optional<Gradient::Band> ReadBand(Reader& r) {
  if (!r.Take('{')) return std::nullopt;
  std::optional<double> fraction = r.Number();
  // A fraction of 0 or above 1, such as 1.5, makes ReadBand fail, and Parse then returns the whole
  // gradient empty.
  if (!fraction || *fraction <= 0 || *fraction > 1 || !r.Take(',')) return std::nullopt;
  std::optional<QColor> start = ReadColor(r);
  if (!start || !r.Take(',')) return std::nullopt;
  std::optional<QColor> end = ReadColor(r);
  if (!end || !r.Take('}')) return std::nullopt;
  return Gradient::Band{*fraction, *start, *end};
}

// A throwaway store holds only the declared program values, so the result comes from the declared
// start text, never from a value changed later.
Gradient ProgramValue(std::string_view name) {
  store::ValueStore values;
  store::DeclareProgramValues(values);
  return Gradient::FromStore(values, name);
}

}  // namespace

Gradient Gradient::Parse(std::string_view text) {
  Reader r(text);
  std::vector<Band> bands;
  if (!r.Take('{')) return Gradient();
  // Peeking first lets "{}" parse as a valid gradient with no bands.
  if (!r.Peek('}')) {
    do {
      std::optional<Band> band = ReadBand(r);
      // A failed band discards the bands already read rather than keeping them.
      if (!band) return Gradient();
      bands.push_back(*band);
    } while (r.Take(','));
  }
  // Anything other than blanks after the closing brace rejects the whole text.
  if (!r.Take('}') || !r.AtEnd()) return Gradient();
  return Gradient(std::move(bands));
}

Gradient Gradient::FromStore(const store::ValueStore& store, std::string_view name) {
  return Parse(store.GetText(name));
}

const Gradient& Gradient::ProgramDialog() {
  // The function-local static const is read on the first call and never changes afterwards.
  static const Gradient gradient = ProgramValue(names::WBGRADDLG);
  return gradient;
}

const Gradient& Gradient::ProgramFolder() {
  static const Gradient gradient = ProgramValue(names::WBGRADFOL);
  return gradient;
}

QColor Gradient::FromWindowsColor(unsigned long value) {
  // The red component is the low byte and blue the third byte: 0x0000FF gives (255, 0, 0) and
  // 0xFF0000 gives (0, 0, 255).
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

void Gradient::Paint(QPainter& painter, const QRect& rect) const {
  if (bands_.empty() || rect.isEmpty()) return;
  // Band edges come from the running total of fractions rather than from adding heights that were
  // each rounded, so rounding does not accumulate. Three bands of 1/3 over 100 px end at 33, 67
  // and 100.
  const int height = rect.height();
  double covered = 0;
  int top = rect.top();
  const int bottom = rect.top() + height;  // one past the last row
  for (const Band& band : bands_) {
    // Once a band reaches the bottom, the remaining bands are dropped.
    if (top >= bottom) return;
    covered += band.fraction;
    int band_bottom = rect.top() + static_cast<int>(std::lround(covered * height));
    // A band that runs past the bottom is cut: fractions 0.7 and 0.6 over 100 px give the second
    // band rows 70..99.
    if (band_bottom > bottom) band_bottom = bottom;
    // A band that rounds to no rows, such as 0.004 over 100 px, is skipped without moving top.
    if (band_bottom <= top) continue;
    // Each band gets its own gradient spanning just its rows, so it shows its full run from start
    // colour to end colour.
    QLinearGradient fill(0, top, 0, band_bottom);
    fill.setColorAt(0, band.start);
    fill.setColorAt(1, band.end);
    painter.fillRect(QRect(rect.left(), top, rect.width(), band_bottom - top), fill);
    top = band_bottom;
  }
  // The rows left below the bands take the last band's end colour: a single 0.5 band over 100 px
  // leaves rows 50..99 in that colour.
  if (top < bottom)
    painter.fillRect(QRect(rect.left(), top, rect.width(), bottom - top), bands_.back().end);
}

}  // namespace vadrel::ui
