#!/usr/bin/perl
# Comparison helper for bench/table_bench.cpp: does one piece of work with
# Perl's XBase (Debian libdbd-xbase-perl) and prints the seconds spent on
# the work alone, so interpreter start-up is not counted.
#
# Usage:
#   other_readers.pl scan  FILE.dbf             read every field of every record
#   other_readers.pl index FILE.cdx TAG         walk every key of a tag in order
#   other_readers.pl seek  FILE.cdx TAG KEYS    look up each line of KEYS in the tag
# Output (one line): "seconds=S records=N found=F"; exit status 2 on failure.
use strict;
use warnings;
use Time::HiRes qw(time);
use XBase;
use XBase::Index;

sub fail { print STDERR "other_readers.pl: @_\n"; exit 2; }

my $mode = shift @ARGV // fail('no mode given');

if ($mode eq 'scan') {
  my $file = shift @ARGV // fail('scan wants FILE.dbf');
  my $start = time;
  my $table = XBase->new(name => $file, ignorememo => 1)
    or fail("cannot open $file: " . XBase->errstr);
  my $cursor = $table->prepare_select or fail($table->errstr);
  my ($records, $fields) = (0, 0);
  while (my @values = $cursor->fetch) {
    $records++;
    $fields += @values;
  }
  $table->close;
  my $elapsed = time - $start;
  printf "seconds=%.6f records=%d found=%d\n", $elapsed, $records, $fields;
} elsif ($mode eq 'index') {
  my ($file, $tag) = @ARGV;
  fail('index wants FILE.cdx TAG') unless defined $tag;
  my $start = time;
  my $idx = XBase::Index->new($file, tag => $tag, type => 'C')
    or fail("cannot open tag $tag of $file: " . XBase::Index->errstr);
  $idx->prepare_select;
  my $keys = 0;
  while (my ($key, $recno) = $idx->fetch) { $keys++; }
  fail("tag $tag: " . $idx->errstr) if $idx->errstr;
  my $elapsed = time - $start;
  printf "seconds=%.6f records=%d found=%d\n", $elapsed, $keys, $keys;
} elsif ($mode eq 'seek') {
  my ($file, $tag, $keys_file) = @ARGV;
  fail('seek wants FILE.cdx TAG KEYS') unless defined $keys_file;
  open(my $in, '<', $keys_file) or fail("cannot read $keys_file: $!");
  chomp(my @wanted = <$in>);
  close $in;
  my $start = time;
  my $idx = XBase::Index->new($file, tag => $tag, type => 'C')
    or fail("cannot open tag $tag of $file: " . XBase::Index->errstr);
  my $found = 0;
  for my $want (@wanted) {
    $idx->prepare_select_eq($want) or fail("seek $want: " . $idx->errstr);
    my ($key, $recno) = $idx->fetch;
    $found++ if defined $key && substr($key, 0, length $want) eq $want;
  }
  my $elapsed = time - $start;
  printf "seconds=%.6f records=%d found=%d\n", $elapsed, scalar @wanted, $found;
} else {
  fail("unknown mode '$mode'");
}
