// SheetPages: rows per page from the measures, page breaks and the header
// and footer texts of each page.

#include "ui/preview/sheet_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vadrel::ui {

SheetPages::SheetPages(const Sheet& sheet, int rows_per_page)
    : rows_per_page_(std::max(rows_per_page, kHeaderRows + kFooterRows + 1)) {
  const size_t per_page = static_cast<size_t>(lines_per_page());
  size_t next = 0;
  do {
    SheetPage page;
    page.number = page_count() + 1;
    page.header = sheet.page_header;
    page.footer = Footer(page.number);
    const size_t end = std::min(sheet.lines.size(), next + per_page);
    page.lines.assign(sheet.lines.begin() + static_cast<std::ptrdiff_t>(next),
                      sheet.lines.begin() + static_cast<std::ptrdiff_t>(end));
    pages_.push_back(std::move(page));
    next = end;
  } while (next < sheet.lines.size());
}

double SheetPages::Scale(const SheetMetrics& metrics) {
  const double column = metrics.char_width * kColumns;
  if (column <= 0 || metrics.page_width <= 0 || column <= metrics.page_width) return 1.0;
  return metrics.page_width / column;
}

int SheetPages::RowsPerPage(const SheetMetrics& metrics) {
  const double row = metrics.line_spacing * Scale(metrics);
  if (row <= 0 || metrics.page_height <= 0) return 0;
  // A hair of tolerance so a page that holds exactly n rows is not cut to n-1
  // by rounding in the measures.
  return static_cast<int>(std::floor(metrics.page_height / row + 1e-9));
}

std::string SheetPages::Footer(int page_number) {
  char number[16];
  std::snprintf(number, sizeof number, "%3d", page_number);
  return std::string("Página: ") + number;
}

}  // namespace vadrel::ui
