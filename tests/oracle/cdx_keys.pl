#!/usr/bin/perl
# Second opinion on our .cdx files: lists each tag (creation order), its
# expressions and its keys in index order as Debian's XBase::Index reads them.
# Usage: perl cdx_keys.pl FILE.cdx [--type TAG=C|N]...   (tags default to C)
use strict;
use warnings;
use XBase::Index;

my ($file, %type);
while (@ARGV) {
  my $arg = shift @ARGV;
  if ($arg eq '--type') {
    my $arg_value = shift @ARGV;
    die "--type wants TAG=C or TAG=N\n" unless defined $arg_value && $arg_value =~ /^([^=]+)=([CN])$/;
    $type{uc $1} = $2;
  } elsif (!defined $file) {
    $file = $arg;
  } else {
    die "usage: $0 FILE.cdx [--type TAG=C|N]...\n";
  }
}
die "usage: $0 FILE.cdx [--type TAG=C|N]...\n" unless defined $file;

# Opening without a tag walks the tag directory; the names come back sorted.
my $top = XBase::Index->new($file, type => 'C')
  or die "cannot open $file: " . XBase::Index->errstr;
my @names = $top->tags;

my @tags;
for my $name (@names) {
  my $kind = $type{uc $name} // 'C';
  my $idx = XBase::Index->new($file, tag => $name, type => $kind)
    or die "cannot open tag $name: " . XBase::Index->errstr;
  push @tags, { name => $name, kind => $kind, idx => $idx, at => $idx->{adjusted_offset} };
}

# Creation order is the order of the tag headers in the file.
for my $tag (sort { $a->{at} <=> $b->{at} } @tags) {
  my $idx = $tag->{idx};
  print "TAG $tag->{name}\n";
  print "KEY ", printable($idx->{key_string}), "\n";
  print "FOR ", printable($idx->{for_string}), "\n";
  my $count = 0;
  $idx->prepare_select;
  while (my ($key, $recno) = $idx->fetch) {
    my $shown;
    if ($tag->{kind} eq 'N') {
      $shown = sprintf '%.15g', $key;
    } else {
      ($shown = $key) =~ s/ +$//;
      $shown = printable($shown);
    }
    print "$recno\t$shown\n";
    $count++;
  }
  die "tag $tag->{name}: " . $idx->errstr if $idx->errstr;
  print "COUNT $count\n";
}

# Bytes outside printable ASCII, and the backslash, as \xNN.
sub printable {
  my ($s) = @_;
  $s = '' unless defined $s;
  $s =~ s/([^\x20-\x5B\x5D-\x7E])/sprintf('\\x%02X', ord $1)/ge;
  return $s;
}
