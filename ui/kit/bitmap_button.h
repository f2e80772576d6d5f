// BitmapButton: the program's push button with a picture: a bitmap from the
// program folder ("ok.BMP", found whatever the case of the file name) drawn
// above the caption, and a tooltip. Without the bitmap it shows the caption.
// Like a push button it is pressed by a click, by the space bar and by
// Enter while it has the focus.
#pragma once

#include <QString>
#include <QToolButton>

namespace vadrel::ui {

class BitmapButton : public QToolButton {
  Q_OBJECT

 public:
  explicit BitmapButton(QWidget* parent = nullptr);
  // A button with caption (also the accessible name), the bitmap file_name
  // from folder and the tooltip.
  BitmapButton(const QString& caption, const QString& folder, const QString& file_name,
               const QString& tooltip, QWidget* parent = nullptr);

  // Sets the text under the picture and the accessible name ('&' marks the
  // shortcut letter and is left out of the name).
  void SetCaption(const QString& caption);

  // Loads file_name from folder, the name matched without regard to case.
  // Returns false (and shows the caption alone) when the file is missing or
  // is not a picture.
  bool SetBitmap(const QString& folder, const QString& file_name);
  bool hasBitmap() const { return has_bitmap_; }

  // The path of name inside folder matched without regard to case; empty
  // when there is no such file.
  static QString FindFile(const QString& folder, const QString& name);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool has_bitmap_ = false;
};

}  // namespace vadrel::ui
