#!/bin/sh
# A package's README.txt as the build made it from the documentation: plain text for Notepad, with no
# Markdown left in it, its title, and each TEXT that its parts for players say.
#   player-readme-test.sh README.txt TITLE TEXT...
set -u
file=$1
title=$2
shift 2
status=0
complain() {
    echo "$file: $*" >&2
    status=1
}

[ -s "$file" ] || { complain "missing or empty"; exit 1; }
[ "$(head -n 1 "$file")" = "$title$(printf '\r')" ] || complain "the first line is not \"$title\""
lines=$(wc -l <"$file")
[ "$(grep -c "$(printf '\r')\$" "$file")" -eq "$lines" ] || complain "not every line ends in CR LF"
long=$(tr -d '\r' <"$file" | awk 'length($0) > 76 { n++ } END { print n + 0 }')
[ "$long" -eq 0 ] || complain "$long lines are longer than 76 columns"
for mark in '](' '**' '`' '|' '<!--' '<version>' '![' '#'; do
    if grep -qF -- "$mark" "$file"; then
        complain "Markdown is left in it: $(grep -nF -- "$mark" "$file" | head -n 1 | tr -d '\r')"
    fi
done
# The texts as a reader reads them, whichever line ends the wrapping put inside them.
flowing=$(tr -d '\r' <"$file" | tr '\n' ' ' | tr -s ' ')
for text in "$@"; do
    case "$flowing" in
    *"$text"*) ;;
    *) complain "does not say \"$text\"" ;;
    esac
done
exit $status
