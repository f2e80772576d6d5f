// Gradient: the background bands of dialogs and tabbed folder pages, read
// from the program's gradient texts ("{ {0.5, nRGB(194,217,240), 16711164},
// ... }") and painted top to bottom as vertical linear gradients.
#pragma once

#include <QColor>
#include <string_view>
#include <utility>
#include <vector>

class QPainter;
class QRect;

namespace vadrel::store {
class ValueStore;
}

namespace vadrel::ui {

class Gradient {
 public:
  // One band: the share of the height it covers (0 < fraction <= 1) and the
  // colours at its top and at its bottom.
  struct Band {
    double fraction = 0;
    QColor start;
    QColor end;
  };

  // No bands: painting leaves a plain background.
  Gradient() = default;
  explicit Gradient(std::vector<Band> bands) : bands_(std::move(bands)) {}

  // Reads the text form: a brace list of bands, each a brace list of the
  // fraction, the start colour and the end colour. A colour is either
  // nRGB(r, g, b) (r, g and b within 0..255; the name in any case) or a bare
  // Windows colour value 0..16777215 (red in the low byte, blue in the high
  // byte). Blanks are free between items. Text that does not follow this
  // form, a fraction outside (0, 1] or a part out of range gives no bands.
  static Gradient Parse(std::string_view text);

  // The gradient held as text under name in store (no bands when missing).
  static Gradient FromStore(const store::ValueStore& store, std::string_view name);

  // The program's two start values, as start-up declares them: the dialog
  // background (WBGRADDLG) and the folder page background (WBGRADFOL).
  static const Gradient& ProgramDialog();
  static const Gradient& ProgramFolder();

  // A Windows colour value: 0x00BBGGRR.
  static QColor FromWindowsColor(unsigned long value);

  const std::vector<Band>& bands() const { return bands_; }
  bool empty() const { return bands_.empty(); }

  // Paints the bands over rect, top to bottom, each band fraction × height
  // tall (rounded to whole pixels). When the fractions add up to less than
  // the whole height, the rest takes the last band's end colour; when they
  // add up to more, the bands are cut at the bottom. With no bands nothing
  // is painted, so the widget's own background stays.
  void Paint(QPainter& painter, const QRect& rect) const;

 private:
  std::vector<Band> bands_;
};

// Shorthands for Gradient::Parse and Gradient::Paint.
inline Gradient ParseGradient(std::string_view text) { return Gradient::Parse(text); }
inline void PaintGradient(QPainter& painter, const QRect& rect, const Gradient& gradient) {
  gradient.Paint(painter, rect);
}

}  // namespace vadrel::ui
