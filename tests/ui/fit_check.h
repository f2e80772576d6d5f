// Whether a text shows whole: the room a line edit or a grid cell leaves
// for its text, measured the way Qt draws them, against the advance of the
// text at the widget's own font.
#pragma once

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLineEdit>
#include <QString>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vadrel::testing {

// The pixels a line edit has for its text: the contents rectangle the style
// gives inside the frame, less the text margins, the two pixels QLineEdit
// keeps on each side and the pixel of the cursor after the text.
inline int TextRoom(const QLineEdit* edit) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->contentsRect();
  option.lineWidth =
      edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  option.features = QStyleOptionFrame::None;
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  const QMargins margins = edit->textMargins();
  return contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
}

// The pixels a cell has for its text: the cell's rectangle less the margin
// the item delegate keeps on each side (the focus frame's margin and one).
inline int TextRoom(const QAbstractItemView* view, const QModelIndex& index) {
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  return view->visualRect(index).width() - 2 * margin;
}

// "" when text fits room at font_of's font; else what was measured.
inline QString Cut(const QWidget* font_of, const QString& text, int room) {
  const int advance = font_of->fontMetrics().horizontalAdvance(text);
  if (advance <= room) return QString();
  return QStringLiteral("\"%1\" takes %2 px, room %3 px").arg(text).arg(advance).arg(room);
}

// The field shows text (its display text when none is given) whole.
inline QString FieldCut(const QLineEdit* edit, QString text = QString()) {
  if (text.isNull()) text = edit->text();
  return Cut(edit, text, TextRoom(edit));
}

// The cell shows its display text whole, on one line.
inline QString CellCut(const QAbstractItemView* view, const QModelIndex& index) {
  const QString text = index.data(Qt::DisplayRole).toString();
  if (view->property("wordWrap").toBool()) return QStringLiteral("the view wraps \"%1\"").arg(text);
  return Cut(view, text, TextRoom(view, index));
}

}  // namespace vadrel::testing
