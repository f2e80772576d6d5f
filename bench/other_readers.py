#!/usr/bin/python3
# Comparison helper for bench/table_bench.cpp: does one piece of work with
# the Python dbf module (Debian python3-dbf) and prints the seconds spent on
# the work alone, so interpreter start-up and the import are not counted.
#
# Usage (run it with /usr/bin/python3, where Debian's module lives):
#   other_readers.py scan   FILE.dbf         read every field of every record
#   other_readers.py append FILE.dbf COUNT   create a table like the benchmark's
#                                            and append COUNT records to it
# Output (one line): "seconds=S records=N found=F"; exit status 2 on failure.
import datetime
import sys
import time

try:
    import dbf
except ImportError as err:
    print("other_readers.py: the dbf module is missing (%s)" % err, file=sys.stderr)
    sys.exit(2)

# The module's dBase III writer allows 19 digits at most, so Monto is
# N(19,2) here where the C++ benchmark has N(20,2); the values fit both.
FIELD_SPECS = "numero N(6,0); nombre C(30); vigencia D; monto N(19,2)"
FIRST_DATE = datetime.date(2000, 1, 1)


def scan(path):
    start = time.perf_counter()
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    records = fields = 0
    for record in table:
        values = tuple(record)  # converts every field
        records += 1
        fields += len(values)
    table.close()
    return time.perf_counter() - start, records, fields


def append(path, count):
    # The same values as the C++ benchmark writes for record i.
    start = time.perf_counter()
    table = dbf.Table(path, FIELD_SPECS, dbf_type="db3", codepage="cp1252")
    table.open(dbf.READ_WRITE)
    for i in range(count):
        numero = (i * 7919) % 1000000
        table.append((numero,
                      "NOMBRE %07d" % i,
                      FIRST_DATE + datetime.timedelta(days=i % 3650),
                      (i % 100000) * 1.25))
    table.close()
    return time.perf_counter() - start, count, count


def main(argv):
    if len(argv) == 3 and argv[1] == "scan":
        seconds, records, found = scan(argv[2])
    elif len(argv) == 4 and argv[1] == "append":
        seconds, records, found = append(argv[2], int(argv[3]))
    else:
        print("usage: other_readers.py scan FILE.dbf | append FILE.dbf COUNT", file=sys.stderr)
        return 2
    print("seconds=%.6f records=%d found=%d" % (seconds, records, found))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Exception as err:  # reported to the benchmark as a failure
        print("other_readers.py: %s: %s" % (type(err).__name__, err), file=sys.stderr)
        sys.exit(2)
