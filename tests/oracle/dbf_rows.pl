#!/usr/bin/env perl
# Independent reader for the tests: prints a DBF file through Perl's XBase
# module (Debian libdbd-xbase-perl), one line per field descriptor
# ("FIELD name type width decimals"), then one line per record
# ("ROW deleted|field1|field2|..."), values with trailing blanks removed.
use strict;
use warnings;
use XBase;

my $file = shift or die "usage: $0 file.dbf\n";
my $table = XBase->new(name => $file, ignorememo => 1)
  or die "cannot open $file: " . XBase->errstr . "\n";
my @names = $table->field_names;
my @types = $table->field_types;
my @lengths = $table->field_lengths;
my @decimals = $table->field_decimals;
for my $i (0 .. $#names) {
  printf "FIELD %s %s %d %d\n", $names[$i], $types[$i], $lengths[$i], $decimals[$i] // 0;
}
printf "COUNT %d\n", $table->last_record + 1;
for my $n (0 .. $table->last_record) {
  my @values = $table->get_record($n);
  die "cannot read record $n: " . $table->errstr . "\n" unless @values;
  my $deleted = shift @values;
  my @out = map { my $v = defined $_ ? $_ : ''; $v =~ s/\s+$//; $v } @values;
  print "ROW ", ($deleted ? 1 : 0), "|", join("|", @out), "\n";
}
