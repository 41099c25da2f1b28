#!/bin/sh
# The link check on a small tree of its own, whose README.md lists links that point where they
# should and links that are broken: it must exit with 1 and name exactly the broken ones.
#   link-check-test.sh PYTHON check-links.py FIXTURE-FOLDER EXPECTED.txt
set -u
made=$(mktemp)
trap 'rm -f "$made"' EXIT
"$1" "$2" "$3" >"$made"
status=$?
if [ "$status" -ne 1 ]; then
    echo "the link check exited with $status, not 1" >&2
    exit 1
fi
if ! cmp -s "$4" "$made"; then
    echo "the link check's report differs from $4 (< expected, > made):" >&2
    diff "$4" "$made" >&2
    exit 1
fi
