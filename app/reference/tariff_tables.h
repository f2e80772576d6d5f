// The numbered reference tables kept as a header file plus a file of rows:
// the Art. 154 tariff tables and the Congress adjustment tables. One set of
// operations serves both; a TableFamily describes where the two differ.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/base/date.h"
#include "core/base/ui.h"
#include "app/program/program.h"

namespace vadrel::xbase {
class Table;
}

namespace vadrel::app {

class TableUndo;

// One column of the row grid of a family, as the editor shows it.
struct RowColumn {
  std::string header;        // "L. Inf."
  std::string field;         // a field of the rows file, or "#" for the position
  std::string picture;       // shown
  std::string edit_picture;  // typed (empty: not editable)
  int width = 80;
  bool editable = false;
  // Storing it rewrites the previous row's upper limit (the lower limit).
  bool carries_lower_limit = false;
};

// What tells the two table families apart.
struct TableFamily {
  std::string headers;         // alias of the header file: "Tablas"
  std::string rows;            // alias of the rows file: "Con_Tab"
  std::string list_caption;    // "Tablas Art. 154"
  std::string editor_caption;  // "Art. 154 Generales"
  std::string report_title;    // "Listado de tablas de ISR"
  int first_position = 1;      // the "#" of a table's first row
  // New rows get the proposed year ranges: row i has LInf = i - 1 and
  // LSup = i - 0.01; otherwise every field is 0.
  bool proposed_ranges = false;
  bool repaint_after_store = false;
  std::vector<RowColumn> columns;
};

const TableFamily& TariffFamily();      // Tablas / Con_Tab
const TableFamily& AdjustmentFamily();  // TCongres / Con_TCon

// The editor's copy of a header record.
struct TableHeader {
  int numero = 0;
  std::string nombre;
  Date vigencia;
  int rengs = 0;
  uint32_t recno = 0;  // the record being edited; 0 for a new table
};

enum class EditMode { kAlta, kEdita };

// Called after a record lock or an append has been refused, with the number
// of refusals so far; true tries again, false gives up. The window waits
// with its events running and lets the user give up.
using RetryWait = std::function<bool(int refusals)>;

class TariffTables {
 public:
  // Without a wait, a refused lock is tried again for about five seconds.
  TariffTables(Program& program, const TableFamily& family, RetryWait wait = {});

  const TableFamily& family() const { return family_; }
  xbase::Table* headers() const;
  xbase::Table* rows() const;

  // The index key of a table number: "007".
  static std::string NumberKey(int number);

  // The operations the screens call show a stop box with the reason when a
  // file cannot be read or written, and then give false (or, for those that
  // end an edit, just return); the rest give the Status to their caller.

  // Incremental search of the list: with the number order active the key is
  // the numeric value of text as three digits ("12" finds 012, a letter
  // 000); otherwise text itself. When nothing is found the header file stays
  // where it was.
  [[nodiscard]] bool Seek(const std::string& text);

  // *in_use tells whether a header with that number is on file.
  [[nodiscard]] Status NumberInUse(int number, bool* in_use);

  // Number order on both files; the rows restricted to one table's number.
  [[nodiscard]] bool UseNumberOrder();
  [[nodiscard]] bool ShowRowsOf(int number);
  void ShowAllRows();

  // The record numbers of a table's rows, in bracket order.
  [[nodiscard]] Status RowsOf(int number, std::vector<uint32_t>* recnos);

  // Makes the rows file hold exactly `count` rows of a new table: missing
  // rows are appended (blank, or with the proposed ranges), extra ones
  // deleted from the end, so leaving the row count again never duplicates
  // them. Refuses (false, nothing touched, no box) a number whose header is
  // on file; false after the box when a row is held and the wait gave up.
  [[nodiscard]] bool MakeRows(int count, int number);

  // The lower limit stored at position (from 0) of a table's rows: the
  // previous row's upper limit becomes value - 0.01. The first row changes
  // nothing. False (after the box) when the previous row could not be
  // locked or written.
  [[nodiscard]] bool CarryLowerLimit(int number, int position, double value);

  // Loads the current header record into a buffer.
  TableHeader LoadCurrent() const;
  // Locks a header record, waiting as RetryWait says; false when given up
  // (no box: the user chose) or after the box of another failure.
  [[nodiscard]] bool LockHeader(uint32_t recno);

  // Saves the buffer: error 8 for a number or row count of 0, error 7 for a
  // new table whose number is in use (false, nothing saved); "Alta
  // Efectuada" after a new table, only once every field is written. True
  // when saved. A write that fails puts the header record back as it was (a
  // new one is deleted again) and shows a stop box with the reason; false.
  [[nodiscard]] bool Save(EditMode mode, const TableHeader& buffer);

  // Undoes a new table: deletes the rows of its number, unless a header with
  // that number is on file (those rows belong to that table).
  void CancelEdit(EditMode mode, const TableHeader& buffer);

  // Asks "¿Desea borrar el registro?" (no by default); on yes deletes the
  // table's rows and its header. True when deleted. A write that fails
  // recalls every record deleted so far and shows a stop box with the
  // reason; false.
  [[nodiscard]] bool Delete(const TableHeader& buffer);

  // The printed list over the headers in their current order; the header
  // file ends on its last record.
  [[nodiscard]] bool Report(Sheet* sheet);

  // Tries op until it succeeds or the wait gives up: another user's hold
  // (Busy) is waited for, any other failure is returned at once.
  [[nodiscard]] Status Retry(const std::function<Status()>& op);

 private:
  [[nodiscard]] Status RemoveRows(int number, size_t keep);
  [[nodiscard]] Status WriteRows(int count, int number);
  // Puts the edit back and shows what + the reason in a stop box.
  void Refuse(const std::string& what, const Status& why, TableUndo& undo);
  // Shows the stop box of a failure; true when st is ok.
  bool Shown(const Status& st);

  Program& program_;
  const TableFamily& family_;
  RetryWait wait_;
};

// SEEKTABLAS: the operations under the names the screens and the menus know them by.
// The tariff tables:
[[nodiscard]] bool SeekTariffTable(Program& program, const std::string& text);
// VRENGSTABLAS.
[[nodiscard]] bool MakeTariffRows(Program& program, int rows, int number, RetryWait wait = {});
// VLINFTABLAS.
[[nodiscard]] bool CarryTariffLowerLimit(Program& program, int number, int position, double lower, RetryWait wait = {});
// VALIDAGRABATABLAS.
[[nodiscard]] bool SaveTariffTable(Program& program, EditMode mode, const TableHeader& buffer, RetryWait wait = {});
// TABLASCANCELAEDICION.
void CancelTariffTableEdit(Program& program, EditMode mode, const TableHeader& buffer);
// BORRATABLAS.
[[nodiscard]] bool DeleteTariffTable(Program& program, const TableHeader& buffer, RetryWait wait = {});
// REPORTETABLAS.
[[nodiscard]] bool TariffTableListSheet(Program& program, Sheet* sheet);
// SEEKTCONGRES: the adjustment tables:
[[nodiscard]] bool SeekAdjustmentTable(Program& program, const std::string& text);
// VRENGSTCONGRES.
[[nodiscard]] bool MakeAdjustmentRows(Program& program, int rows, int number, RetryWait wait = {});
// VLINFTCONGRES.
[[nodiscard]] bool CarryAdjustmentLowerLimit(Program& program, int number, int position, double lower, RetryWait wait = {});
// VALIDAGRABATCONGRES.
[[nodiscard]] bool SaveAdjustmentTable(Program& program, EditMode mode, const TableHeader& buffer, RetryWait wait = {});
// TCONGRESCANCELAEDICION.
void CancelAdjustmentTableEdit(Program& program, EditMode mode, const TableHeader& buffer);
// BORRATCONGRES.
[[nodiscard]] bool DeleteAdjustmentTable(Program& program, const TableHeader& buffer, RetryWait wait = {});
// REPORTETCONGRES.
[[nodiscard]] bool AdjustmentTableListSheet(Program& program, Sheet* sheet);

}  // namespace vadrel::app
