// SheetPages: how a calculation sheet falls on printed pages — how many text
// rows a page holds, where the page breaks go, and each page's header and
// footer texts. Pure arithmetic over measures, so it is tested without painting.
#pragma once

#include <string>
#include <vector>

#include "core/base/ui.h"

namespace vadrel::ui {

// The measures the layout needs, all in one unit (printer device pixels when
// they come from a printer). The font is measured at its nominal size.
struct SheetMetrics {
  double page_width = 0;  // printable area of the page
  double page_height = 0;
  double char_width = 0;    // advance of one character of the fixed-pitch font
  double line_spacing = 0;  // distance from one text row to the next
};

// One printed page: the header centred over the page, the sheet's lines
// under it, and the footer right-aligned at the bottom of the page.
struct SheetPage {
  int number = 1;  // from 1
  std::string header;
  std::vector<std::string> lines;
  std::string footer;
};

// A page is a grid of rows of one text column kColumns characters wide:
//   row 0             the header, centred
//   row 1             blank
//   rows 2 ..         the sheet's lines, as many as fit
//   row rows-2        blank
//   row rows-1        the footer "Página:   1", right-aligned
// The sheet's lines break onto a new page when one is full, between any two
// lines. An empty sheet still gives one page with its header and footer.
class SheetPages {
 public:
  static constexpr int kColumns = 100;
  static constexpr int kHeaderRows = 2;  // the header and a blank row
  static constexpr int kFooterRows = 2;  // a blank row and the footer

  // rows_per_page counts every row of the page, header and footer included;
  // a page always keeps room for at least one line of the sheet.
  SheetPages(const Sheet& sheet, int rows_per_page);

  // The scale that makes the kColumns-wide text column fit the page width:
  // 1 when it fits at the font's own size, less than 1 when it must shrink.
  static double Scale(const SheetMetrics& metrics);
  // Text rows one page holds at that scale.
  static int RowsPerPage(const SheetMetrics& metrics);
  // "Página: " + the page number right-aligned in 3 positions.
  static std::string Footer(int page_number);

  int rows_per_page() const { return rows_per_page_; }
  int lines_per_page() const { return rows_per_page_ - kHeaderRows - kFooterRows; }
  int page_count() const { return static_cast<int>(pages_.size()); }
  const std::vector<SheetPage>& pages() const { return pages_; }

 private:
  int rows_per_page_;
  std::vector<SheetPage> pages_;
};

}  // namespace vadrel::ui
