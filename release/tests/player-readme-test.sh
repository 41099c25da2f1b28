#!/bin/sh
# The players' README.txt as the build made it from README.md: plain text for Notepad, with no
# Markdown left in it, the title and the three parts for players, and every unit of the guide.
#   player-readme-test.sh README.txt VERSION
set -u
file=$1
version=$2
status=0
complain() {
    echo "$file: $*" >&2
    status=1
}

[ -s "$file" ] || { complain "missing or empty"; exit 1; }
[ "$(head -n 1 "$file")" = "Vellumgard $version$(printf '\r')" ] || complain "the first line is not \"Vellumgard $version\""
lines=$(wc -l <"$file")
[ "$(grep -c "$(printf '\r')\$" "$file")" -eq "$lines" ] || complain "not every line ends in CR LF"
long=$(tr -d '\r' <"$file" | awk 'length($0) > 76 { n++ } END { print n + 0 }')
[ "$long" -eq 0 ] || complain "$long lines are longer than 76 columns"
for mark in '](' '**' '`' '|' '<!--' '<version>' '![' '#'; do
    if grep -qF -- "$mark" "$file"; then
        complain "Markdown is left in it: $(grep -nF -- "$mark" "$file" | head -n 1 | tr -d '\r')"
    fi
done
for text in "Running the game on Windows" "How to play" "Vellumgard-$version-win64.zip" \
    Brannoc Ulmi Vashel Ennet Poldrum "Good to know:"; do
    grep -qF -- "$text" "$file" || complain "does not say \"$text\""
done
exit $status
