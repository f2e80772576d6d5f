// Value files: the ".MEC" (sale) and ".MED" (acquisition) files that keep
// the named values of a saved calculation. The layout is fixed byte for
// byte because users keep these files for years; doc/value_file.md shows it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/store/value.h"
#include "core/store/value_store.h"

namespace vadrel::store {

// One value as a file holds it: the name (at most 10 characters, upper case
// as written by us) and the value.
using ValueRecord = std::pair<std::string, Value>;

// Writes every value of store whose name begins with prefix (without regard
// to case; "WM" for sales, "WM_" for acquisitions) to the file at path,
// replacing it (an existing file whose name differs only in case is the one
// replaced). Records follow in descending byte order of the full names;
// names are cut to 10 characters, so two names sharing their first 10 give
// two records of the same name. Texts, numbers, dates and logicals are
// written; lists, nil and dates with time are skipped, and so is a text of
// 32767 or more bytes once in Windows-1252. A number's width and decimals
// are those of its NumberText (digits after the point; width = characters
// before it + decimals + 1 when there are decimals, at most 255).
// InvalidArgument, before the file is touched, when the first 10 characters
// of a name to write are not all visible ASCII (0x21-0x7E); otherwise the
// failures of the file system, naming the file.
Status WriteValueFile(FileSystem& fs, const std::string& path, const ValueStore& store,
                      std::string_view prefix);

// Reads every record of the file at path (found without regard to the case
// of its name), in file order, into *records, replacing its contents. Text
// is converted from Windows-1252 to UTF-8; a date-with-time record (type
// 0xD4) gives a Value::DateTime. Reading ends at the end byte 0x1A where a
// record would begin, or at the end of the file. NotFound when there is no
// such file; Corruption naming the file and the byte offset when anything
// does not follow the layout: a name that is empty, not ended by a 0 within
// 11 bytes or holding bytes outside 0x21-0x7E, an unknown type code, a text
// of length 0, data running past the end, a day number that is not a date,
// or a few bytes left at the end that do not begin with 0x1A. On any failure
// *records is left as it was.
Status ReadValueFile(FileSystem& fs, const std::string& path, std::vector<ValueRecord>* records);

// Sets each record's value in store under the record's name, in order, so
// that of two records with one name the later wins. Values not in records
// keep their contents.
void ApplyValues(ValueStore& store, const std::vector<ValueRecord>& records);

// ReadValueFile, then ApplyValues only when the whole file was read.
Status RestoreValueFile(FileSystem& fs, const std::string& path, ValueStore& store);

}  // namespace vadrel::store
