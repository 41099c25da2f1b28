#!/bin/sh
# README.txt as player-readme.awk makes it from small Markdown files whose parts stand out of their
# order, with headings, lists and tables: compared whole with the file a player should get. The
# expected file is kept with plain line ends; the made one must have CR LF on every line.
#   player-readme-layout-test.sh player-readme.awk EXPECTED.txt FIXTURE.md...
set -eu
made=$(mktemp)
expected=$(mktemp)
trap 'rm -f "$made" "$expected"' EXIT
script=$1
shift
sed 's/$/\r/' "$1" >"$expected"
shift
awk -v version=9.8.7 -v out="$made" -f "$script" "$@"
if ! cmp -s "$expected" "$made"; then
    echo "README.txt made from $* differs from the expected (< expected, > made, CR as ^M):" >&2
    diff "$expected" "$made" | cat -v >&2
    exit 1
fi
