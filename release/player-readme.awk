# Makes the players' README.txt from Markdown files of the documentation: the parts between a line
# "<!-- README.txt N -->" and a line "<!-- /README.txt -->", in the order of their numbers N (1 to 9)
# whichever file holds them, as plain text for Notepad: the title underlined with "=" and headings
# with "-", paragraphs and list items wrapped at 76 columns, each table row a list item of its
# cells, images left out, Markdown's marks taken off, "<version>" replaced by the version, Windows
# line ends.
#
#   awk -v version=1.0.0 -v out=README.txt -f player-readme.awk docs/windows.md docs/how-to-play.md
#
# Another package's README takes the parts marked "<!-- MARK N -->" to "<!-- /MARK -->" instead,
# under a title of its own: -v "mark=web README.txt" -v "title=Vellumgard 1.0.0 for web browsers".
#
# Written for any POSIX awk, Debian's mawk included, and for ASCII text: a line longer than the
# width may result from other characters, which count as more than one.

BEGIN {
    width = 76
    if (mark == "") {
        mark = "README.txt"
    }
    if (title == "") {
        title = "Vellumgard " version
    }
    opening = "<!-- " mark " "
    inside = 0
    pending = ""      # the paragraph or list item being gathered
    lead = ""         # what its first line starts with
    hang = ""         # and its other lines
    tableRow = 0      # rows of the current table seen so far
    tableColumns = 0  # its columns, by its header row
    part = 0          # the number of the part being read
    blank = 1         # the last line of the part was blank (none at its start either)
}

# Lines go to their part's text; END writes the parts in order.
function emit(line) {
    text[part] = text[part] line "\r\n"
    blank = line == ""
}

function separate() {
    if (!blank) {
        emit("")
    }
}

function repeated(mark, count,    s) {
    s = ""
    while (length(s) < count) {
        s = s mark
    }
    return s
}

# Markdown's inline marks off: images go, a link becomes its text, code and bold marks go.
function plain(text,    link) {
    gsub(/!\[[^]]*\]\([^)]*\)/, "", text)
    while (match(text, /\[[^]]*\]\([^)]*\)/)) {
        link = substr(text, RSTART + 1, RLENGTH - 1)
        sub(/\]\(.*$/, "", link)
        text = substr(text, 1, RSTART - 1) link substr(text, RSTART + RLENGTH)
    }
    gsub(/\*\*/, "", text)
    gsub(/`/, "", text)
    gsub(/×/, "x", text)
    gsub(/<version>/, version, text)
    gsub(/[ \t]+/, " ", text)
    sub(/^ /, "", text)
    sub(/ $/, "", text)
    return text
}

function wrapped(text, first, rest,    words, count, i, line, used) {
    count = split(text, words, / /)
    line = first
    used = 0
    for (i = 1; i <= count; i++) {
        if (words[i] == "") {
            continue
        }
        if (used > 0 && length(line) + 1 + length(words[i]) > width) {
            emit(line)
            line = rest
            used = 0
        }
        line = line (used > 0 ? " " : "") words[i]
        used++
    }
    if (used > 0) {
        emit(line)
    }
}

function flush() {
    if (pending != "") {
        wrapped(plain(pending), lead, hang)
    }
    pending = ""
}

function begin(text, first, rest) {
    flush()
    pending = text
    lead = first
    hang = rest
}

# A row of two columns becomes "* FIRST: SECOND"; a row of more, one line of the item per cell.
function tableLine(line,    cells, count, i, cell, item, written) {
    sub(/^\|/, "", line)
    sub(/\|$/, "", line)
    count = split(line, cells, /\|/)
    tableRow++
    if (tableRow == 1) {
        tableColumns = count
        return  # the header row
    }
    if (line ~ /^[-:| ]+$/) {
        return  # the rule under it
    }
    if (tableColumns == 2) {
        wrapped(plain(cells[1]) ": " plain(cells[2]), "* ", "  ")
        return
    }
    written = 0
    for (i = 1; i <= count; i++) {
        cell = plain(cells[i])
        if (cell == "") {
            continue
        }
        wrapped(cell, written == 0 ? "* " : "  ", "  ")
        written++
    }
}

# A part ends with its file at the latest: one left open must not take in the next file's text.
FNR == 1 {
    flush()
    inside = 0
}

index($0, opening) == 1 && substr($0, length(opening) + 1) ~ /^[1-9] -->$/ {
    inside = 1
    part = substr($0, length(opening) + 1, 1) + 0
    blank = 1
    tableRow = 0
    next
}
$0 == "<!-- /" mark " -->" {
    flush()
    inside = 0
    next
}
!inside {
    next
}

/^[ \t]*$/ {
    flush()
    tableRow = 0
    separate()
    next
}
/^#+ / {
    flush()
    heading = $0
    sub(/^#+ /, "", heading)
    heading = plain(heading)
    separate()
    emit(heading)
    emit(repeated("-", length(heading)))
    emit("")
    next
}
/^\|/ {
    flush()
    tableLine($0)
    next
}
/^- / {
    item = $0
    sub(/^- /, "", item)
    begin(item, "* ", "  ")
    next
}
/^[0-9]+\. / {
    number = $0
    sub(/ .*$/, "", number)
    item = $0
    sub(/^[0-9]+\. /, "", item)
    begin(item, number " ", repeated(" ", length(number) + 1))
    next
}
{
    if (pending == "") {
        begin($0, "", "")
    } else {
        pending = pending " " $0
    }
}

END {
    flush()
    printf "%s\r\n%s\r\n\r\n", title, repeated("=", length(title)) > out
    written = ""
    for (part = 1; part <= 9; part++) {
        if (part in text) {
            if (written != "") {
                printf "\r\n" > out  # one blank line between two parts
            }
            written = text[part]
            sub(/(\r\n)+$/, "\r\n", written)
            printf "%s", written > out
        }
    }
}
