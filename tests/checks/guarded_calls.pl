#!/usr/bin/perl
# Where product code hands Qt a function to call later (a signal's connection, a queued call,
# a single-shot timer), it hands it through ui::Guarded at that very call, so that no
# exception of ours goes back into Qt. This lists every connect, QMetaObject::invokeMethod
# and QTimer::singleShot of the product's folders whose arguments hold no Guarded(...), and
# exits with 1 when there is one. A guard inside the handler does not count: the next
# handler written the same way may forget it, and only the one at the call is checked here.
#   guarded_calls.pl <source root>
use strict;
use warnings;

my $root = shift // '.';
my @folders = qw(platform common menu maker browser setup tools);

# The text of a C++ file with comments, string and character literals blanked out; line
# breaks stay, so positions keep their line numbers.
sub code_only {
    my ($text) = @_;
    $text =~ s{
        ( //[^\n]* | /\*.*?\*/ | "(?:\\.|[^"\\\n])*" | '(?:\\.|[^'\\\n])*' )
    }{
        my $m = $1;
        my $keep = substr($m, 0, 1) eq '"' ? '""' : substr($m, 0, 1) eq "'" ? "' '" : '';
        my $lines = () = $m =~ /\n/g;
        $keep . ("\n" x $lines);
    }gsex;
    return $text;
}

# The text between the parenthesis at $open and its match.
sub arguments {
    my ($text, $open) = @_;
    my $depth = 0;
    for (my $i = $open; $i < length $text; ++$i) {
        my $c = substr($text, $i, 1);
        ++$depth if $c eq '(';
        if ($c eq ')') {
            --$depth;
            return substr($text, $open + 1, $i - $open - 1) if $depth == 0;
        }
    }
    return substr($text, $open + 1);
}

my @files;
for my $folder (@folders) {
    next unless -d "$root/$folder";
    open(my $find, '-|', 'find', "$root/$folder", '-type', 'f', '(', '-name', '*.cpp', '-o', '-name', '*.h', ')')
        or die "guarded_calls: cannot list $root/$folder\n";
    push @files, map { chomp; $_ } <$find>;
    close $find;
}

my $found = 0;
for my $file (sort @files) {
    open(my $in, '<', $file) or die "guarded_calls: cannot read $file\n";
    my $text = code_only(do { local $/; <$in> });
    close $in;
    while ($text =~ /\b(connect|invokeMethod|singleShot)\s*\(/g) {
        my ($call, $open) = ($1, pos($text) - 1);
        next if arguments($text, $open) =~ /\bGuarded\s*\(/;
        my $line = 1 + (() = substr($text, 0, $open) =~ /\n/g);
        (my $name = $file) =~ s{^\Q$root\E/}{};
        print "$name:$line: $call hands Qt a handler without ui::Guarded\n";
        ++$found;
    }
}
exit($found ? 1 : 0);
