#!/bin/sh
# README.txt as player-readme.awk makes it from a small README.md whose parts stand out of their
# order, with headings, lists and tables: compared whole with the file a player should get. The
# expected file is kept with plain line ends; the made one must have CR LF on every line.
#   player-readme-layout-test.sh player-readme.awk FIXTURE.md EXPECTED.txt
set -eu
made=$(mktemp)
expected=$(mktemp)
trap 'rm -f "$made" "$expected"' EXIT
awk -v version=9.8.7 -v out="$made" -f "$1" "$2"
sed 's/$/\r/' "$3" >"$expected"
if ! cmp -s "$expected" "$made"; then
    echo "README.txt made from $2 differs from $3 (< expected, > made, CR as ^M):" >&2
    diff "$expected" "$made" | cat -v >&2
    exit 1
fi
