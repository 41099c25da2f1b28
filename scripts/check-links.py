#!/usr/bin/env python3
"""Checks every relative link of the documentation: README.md and the Markdown files under docs/.

    python3 scripts/check-links.py [ROOT]

ROOT is the repository's top folder (by default the one holding this script). A link must name a
file or folder inside ROOT, and its #anchor a heading of the Markdown file it names (or an
<a name>/<a id> there), with the anchors GitHub gives headings; into another file, only a line
anchor (#L12, #L12-L20) of a line the file has. Links with a scheme (https:, mailto:) are left
alone. Prints one line per broken link, FILE:LINE: TARGET: what is wrong, and exits with 1 if
there is any.
"""

import pathlib
import re
import sys
import unicodedata
import urllib.parse

FENCE = re.compile(r"^ {0,3}(```+|~~~+)")
ATX_HEADING = re.compile(r"^ {0,3}#{1,6}(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
# [text](target "title") and ![alt](target): the text may hold one level of brackets and break
# across lines.
INLINE_LINK = re.compile(
    r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>\n]*>|[^\s()]+(?:\([^\s()]*\)[^\s()]*)*)"
    r"(?:\s+(?:\"[^\"]*\"|'[^']*'|\([^)]*\)))?\s*\)"
)
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:[ \t]*(<[^>\n]*>|\S+)", re.M)
HTML_LINK = re.compile(r"<(?:a|img)\b[^>]*?\s(?:href|src)\s*=\s*(\"[^\"]*\"|'[^']*')", re.I)
HTML_ANCHOR = re.compile(r"<a\b[^>]*?\s(?:name|id)\s*=\s*(\"[^\"]*\"|'[^']*')", re.I)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")
LINE_ANCHOR = re.compile(r"^L([0-9]+)(?:-L([0-9]+))?$")


def documentation(root):
    files = [root / "README.md"] if (root / "README.md").is_file() else []
    return files + sorted((root / "docs").rglob("*.md"))


def without_code(text):
    """The text with fenced blocks and code spans blanked out, lines and columns kept."""
    lines = text.split("\n")
    fence = None
    for i, line in enumerate(lines):
        opening = FENCE.match(line)
        if fence is None and opening:
            fence = opening.group(1)[0] * len(opening.group(1))
            lines[i] = ""
        elif fence is not None:
            if line.strip().startswith(fence) and line.strip().strip(fence[0]) == "":
                fence = None
            lines[i] = ""
    text = "\n".join(lines)
    # A code span: a run of backticks up to the next run of the same length.
    return re.sub(r"(`+)(?:(?!\1)[\s\S])+?\1(?!`)", lambda m: re.sub(r"[^\n]", " ", m.group(0)),
                  text)


def heading_text(markdown):
    """A heading's text as GitHub renders it: links and images become their text, marks go."""
    text = re.sub(r"!\[([^\]]*)\]\([^)]*\)", "", markdown)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"<[^>]+>", "", text)
    return text.replace("`", "").replace("*", "")


def slug(text):
    """GitHub's anchor of a heading: lower case, spaces to hyphens, punctuation dropped."""
    kept = []
    for c in text.strip().lower():
        category = unicodedata.category(c)
        if c in " -" or category[0] in "LMN" or category == "Pc":
            kept.append("-" if c == " " else c)
    return "".join(kept)


def anchors(path):
    """The anchors of a Markdown file: each heading's (a repeated one with -1, -2, ...) and those
    of <a name> and <a id>."""
    text = path.read_text(encoding="utf-8")
    # Headings are found outside code, and their text is taken with its code spans.
    original = text.split("\n")
    found = set()
    seen = {}
    previous = ""
    for i, line in enumerate(without_code(text).split("\n")):
        heading = None
        atx = ATX_HEADING.match(line)
        if atx:
            heading = ATX_HEADING.match(original[i]).group(1) or ""
        elif (SETEXT_UNDERLINE.match(line) and previous.strip()
              and not ATX_HEADING.match(previous) and not re.match(r"^\s*([-*+>|]|\d+\.)", previous)):
            heading = original[i - 1].strip()
        if heading is not None:
            base = slug(heading_text(heading))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
            previous = ""
        else:
            previous = line
    for match in HTML_ANCHOR.finditer(text):
        found.add(match.group(1)[1:-1])
    return found


def links(text):
    """(line, target) of every link outside code."""
    text = without_code(text)
    found = []
    for pattern in (INLINE_LINK, REFERENCE_DEFINITION, HTML_LINK):
        for match in pattern.finditer(text):
            target = match.group(1)
            if target[0] in "<\"'":
                target = target[1:-1]
            found.append((text.count("\n", 0, match.start(1)) + 1, target))
    return sorted(found)


def problem(root, source, target, anchor_cache):
    """What is wrong with a relative link from source, or None."""
    path_part, _, anchor = target.partition("#")
    path_part = urllib.parse.unquote(path_part.partition("?")[0])
    anchor = urllib.parse.unquote(anchor)
    if path_part == "":
        destination = source
    elif path_part.startswith("/"):
        destination = root / path_part.lstrip("/")
    else:
        destination = source.parent / path_part
    destination = destination.resolve()
    if destination != root and root not in destination.parents:
        return "points outside the repository"
    if not destination.exists():
        return "no such file"
    if not anchor:
        return None
    if destination.is_dir():
        return "an anchor into a folder"
    if destination.suffix.lower() in (".md", ".markdown"):
        if destination not in anchor_cache:
            anchor_cache[destination] = anchors(destination)
        if anchor not in anchor_cache[destination]:
            return f"no heading with the anchor #{anchor}"
        return None
    lines = LINE_ANCHOR.match(anchor)
    if not lines:
        return f"#{anchor} is no line anchor, and the file is not Markdown"
    count = len(destination.read_text(encoding="utf-8", errors="replace").split("\n"))
    last = int(lines.group(2) or lines.group(1))
    if not 1 <= int(lines.group(1)) <= last <= count:
        return f"the file has no line {last if last > count else lines.group(1)}"
    return None


def main(arguments):
    root = pathlib.Path(arguments[1] if len(arguments) > 1 else pathlib.Path(__file__).parent.parent)
    root = root.resolve()
    anchor_cache = {}
    broken = 0
    for source in documentation(root):
        for line, target in links(source.read_text(encoding="utf-8")):
            if SCHEME.match(target) or target.startswith("//"):
                continue
            wrong = problem(root, source.resolve(), target, anchor_cache)
            if wrong:
                print(f"{source.relative_to(root)}:{line}: {target}: {wrong}")
                broken += 1
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
