// Report formats (".FRX"): a page of positioned items, stored as a DBF
// table of one record per item (layout in doc/report_format.md), and the
// pages a format gives over a data table: plain positioned texts, lines and
// boxes that a preview or a PDF writer draws as they are.
#pragma once

#include <string>
#include <vector>

#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/xbase/dbf_format.h"

namespace vadrel::app {

enum class ReportItemKind : char {
  kText = 'T',   // a fixed text
  kField = 'F',  // a field of the data table's record
  kLine = 'L',
  kBox = 'B',
};

enum class ReportAlign : char { kLeft = 'L', kCenter = 'C', kRight = 'R' };

// One item of a format. Positions and sizes in millimetres from the page's
// top left corner.
struct ReportItem {
  ReportItemKind kind = ReportItemKind::kText;
  std::string text;  // kText: the text; kField: the field name
  double left = 0, top = 0, width = 0, height = 0;
  std::string font;      // blank: kReportDefaultFont
  double font_size = 0;  // points; 0: kReportDefaultFontSize
  bool bold = false;
  ReportAlign align = ReportAlign::kLeft;
  std::string picture;  // kField over a number: its picture
  double pen = 0;       // kLine, kBox: thickness in mm; 0: kReportDefaultPen
  int record = 0;       // the item's record number in the file (0: not yet written)
};

inline constexpr const char* kReportDefaultFont = "Arial";
inline constexpr double kReportDefaultFontSize = 10;
inline constexpr double kReportDefaultPen = 0.25;
inline constexpr double kReportMaxPageSize = 2000;  // mm

struct ReportFormat {
  double page_width = 215.9;  // letter paper, mm
  double page_height = 279.4;
  std::string data_name;  // the data table it is meant for (informative)
  std::vector<ReportItem> items;
};

// The fields of a format file, in their order.
std::vector<xbase::FieldDef> ReportFormatFields();

// Checks a format against the file's rules (page size, kinds, sizes, items
// inside the page, field names, texts that fit their fields);
// InvalidArgument naming `name` (the file) and the item's record number, or
// for an item not yet written the record it will take (its place in the
// list plus one, after the page record).
Status ValidateReportFormat(const std::string& name, const ReportFormat& format);

// Reads a format file (name in any case). NotFound when missing; Corruption
// naming the file, and the item when the fault is in one, for a file that is
// not a table, lacks a field, or breaks a rule; nothing is returned then.
Status ReadReportFormat(FileSystem& fs, const std::string& path, ReportFormat* format);

// Writes a format whole or not at all: the table is built beside the file,
// then its bytes replace the file. A format that breaks a rule is refused
// with InvalidArgument and nothing is written.
Status WriteReportFormat(FileSystem& fs, const std::string& path, const ReportFormat& format);

// --- pages

enum class PlacedKind { kText, kLine, kBox };

// What is drawn on a page: a text (with its font) in its box, a line from
// (left, top) to (left + width, top + height), or a box's outline.
struct PlacedItem {
  PlacedKind kind = PlacedKind::kText;
  double left = 0, top = 0, width = 0, height = 0;
  std::string text;  // UTF-8
  std::string font;
  double font_size = 0;
  bool bold = false;
  ReportAlign align = ReportAlign::kLeft;
  double pen = 0;
};

struct ReportPage {
  std::vector<PlacedItem> items;
};

struct ReportLayout {
  double page_width = 0, page_height = 0;
  std::vector<ReportPage> pages;
};

// Lays out a format (named `name` in messages) over the data table at
// data_path: one page per record not deleted, in record order, each with
// every item, the field items holding the record's values (doc/
// report_format.md says how each type prints). An empty data_path, or a
// table with no records, gives one page with blank fields. The table is
// opened shared and nothing is written to it. A field the table lacks or a picture on a
// field that is not numeric: InvalidArgument naming the format, the item
// and the field.
Status LayoutReport(FileSystem& fs, const std::string& name, const ReportFormat& format,
                    const std::string& data_path, ReportLayout* layout);

}  // namespace vadrel::app
