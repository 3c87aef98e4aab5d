#!/usr/bin/env python3
"""Writes the localised-text tables of the game (text/Languages.h, text/Messages.h) from Markdown.

Usage: tools/gen_text_tables.py TEXTS.md [OUTPUT_DIR]   (OUTPUT_DIR defaults to text/ of this repository)

The Markdown holds the translations in the form the translators deliver them:
- the language table, a table whose header row is "| Index | Language | Picture suffix |";
- one section per message behaviour: a line "Texts of `Name`:" followed by a table with an "Index"
  column and one or more text columns; a behaviour with several texts names each column's scene
  field in backticks, as in "Ball count (`_ballUpText`)";
- optionally a table "| Behaviour | Message (index 0) | ... |" whose quoted index-0 messages are
  checked against the sections.

Each text is written between double quotes; inside the quotes every character is part of the text,
spaces included, except the two characters \\n, which stand for a line break. Any other backslash,
a missing index or an empty cell is an error, so a damaged table never reaches the game.

The output is stable: tables in the order of the Markdown, one entry per line, UTF-8 written as is;
only the line break, the backslash and the double quote are escaped in the C++ literals.
"""

import os
import re
import sys

LANGUAGE_HEADER = ["Index", "Language", "Picture suffix"]
SECTION_RE = re.compile(r"^Texts of `(\w+)`:\s*$")
QUOTED_RE = re.compile(r'^"(.*)"$')
FIELD_RE = re.compile(r"`(\w+)`")


class TableError(Exception):
    pass


def split_row(line):
    """Cells of a Markdown table row. Cells are split at " | " so that a "|" inside quotes stays."""
    body = line.strip()
    if not (body.startswith("|") and body.endswith("|")):
        raise TableError("not a table row: " + line)
    cells = []
    current = ""
    in_quotes = False
    for ch in body[1:-1]:
        if ch == '"':
            in_quotes = not in_quotes
        if ch == "|" and not in_quotes:
            cells.append(current)
            current = ""
        else:
            current += ch
    cells.append(current)
    # Texts are quoted, so the padding around a cell never belongs to a text.
    return [cell.strip() for cell in cells]


def read_table(lines, start):
    """The table starting at lines[start]: (header cells, data rows, index of the line after it)."""
    header = split_row(lines[start])
    if start + 1 >= len(lines) or not re.match(r"^\|(\s*:?-+:?\s*\|)+\s*$", lines[start + 1]):
        raise TableError("table without separator row at line %d" % (start + 1))
    rows = []
    i = start + 2
    while i < len(lines) and lines[i].startswith("|"):
        row = split_row(lines[i])
        if len(row) != len(header):
            raise TableError("line %d has %d cells, header has %d" % (i + 1, len(row), len(header)))
        rows.append((i + 1, row))
        i += 1
    return header, rows, i


def unquote(cell, where):
    """The text of a quoted cell, with \\n turned into a line break."""
    m = QUOTED_RE.match(cell)
    if not m:
        raise TableError("%s: text is not in double quotes: %r" % (where, cell))
    raw = m.group(1)
    if '"' in raw:
        raise TableError("%s: double quote inside a text" % where)
    out = []
    i = 0
    while i < len(raw):
        if raw[i] == "\\":
            if raw[i + 1 : i + 2] != "n":
                raise TableError("%s: unknown escape %r" % (where, raw[i : i + 2]))
            out.append("\n")
            i += 2
        else:
            if ord(raw[i]) < 0x20 or ord(raw[i]) == 0x7F:
                raise TableError("%s: control character in text" % where)
            out.append(raw[i])
            i += 1
    text = "".join(out)
    if not text:
        raise TableError("%s: empty text" % where)
    return text


def check_indices(rows, where):
    for expected, (line_no, row) in enumerate(rows):
        if row[0] != str(expected):
            raise TableError("%s, line %d: index %r where %d was expected" % (where, line_no, row[0], expected))


def parse(markdown):
    lines = markdown.splitlines()
    languages = None
    messages = []  # (behaviour, column label, field or None, [16 texts])
    index_zero = {}  # behaviour -> quoted index-0 message of the overview table
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("|") and split_row(line) == LANGUAGE_HEADER:
            if languages is not None:
                raise TableError("second language table at line %d" % (i + 1))
            _, rows, i = read_table(lines, i)
            check_indices(rows, "language table")
            languages = [(int(r[0]), r[1], r[2]) for _, r in rows]
            for index, name, suffix in languages:
                if not name or not re.match(r"^[a-z]+(-[a-z]+)?$", suffix):
                    raise TableError("language %d: bad name or picture suffix %r" % (index, suffix))
            continue
        if line.startswith("|") and split_row(line)[:2] == ["Behaviour", "Message (index 0)"]:
            _, rows, i = read_table(lines, i)
            for _, row in rows:
                name = FIELD_RE.search(row[0])
                if name and QUOTED_RE.match(row[1]):
                    index_zero[name.group(1)] = unquote(row[1], "index-0 message of " + name.group(1))
            continue
        m = SECTION_RE.match(line)
        if m:
            behaviour = m.group(1)
            j = i + 1
            while j < len(lines) and not lines[j].strip():
                j += 1
            header, rows, i = read_table(lines, j)
            if header[0] != "Index" or len(header) < 2:
                raise TableError("texts of %s: first column must be Index" % behaviour)
            check_indices(rows, "texts of " + behaviour)
            for column in range(1, len(header)):
                field = FIELD_RE.search(header[column])
                if len(header) > 2 and not field:
                    raise TableError("texts of %s: column %r names no field" % (behaviour, header[column]))
                texts = [
                    unquote(row[column], "texts of %s, line %d" % (behaviour, line_no)) for line_no, row in rows
                ]
                messages.append((behaviour, header[column], field.group(1) if field else None, texts))
            continue
        i += 1

    if languages is None:
        raise TableError("no language table found")
    if not messages:
        raise TableError("no message tables found")
    for behaviour, _, _, texts in messages:
        if len(texts) != len(languages):
            raise TableError("texts of %s: %d entries for %d languages" % (behaviour, len(texts), len(languages)))
    for behaviour, text in index_zero.items():
        own = [t for b, _, f, t in messages if b == behaviour and f is None]
        if not own:
            raise TableError("%s has an index-0 message but no texts section" % behaviour)
        if own[0][0] != text:
            raise TableError("%s: index-0 message differs from its texts section" % behaviour)
    return languages, messages


def cpp_literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def constant_name(behaviour, field):
    """kExitText for ExitText; kBallUpText for the _ballUpText column of UpgradeText."""
    base = field.lstrip("_") if field else behaviour
    return "k" + base[0].upper() + base[1:]


GENERATED = "// Generated by tools/gen_text_tables.py; do not edit. Change the translation tables and regenerate.\n"


def write_languages(languages):
    out = [GENERATED, "#pragma once\n\n#include <array>\n#include <string_view>\n\nnamespace lang {\n\n"]
    out.append("struct Language {\n")
    out.append("    int index;                      // the game state's iLanguageCode\n")
    out.append("    std::string_view name;          // in English\n")
    out.append("    std::string_view pictureSuffix; // ends the names of per-language pictures\n")
    out.append("};\n\n")
    out.append("inline constexpr int kLanguageCount = %d;\n\n" % len(languages))
    out.append("inline constexpr std::array<Language, kLanguageCount> kLanguages = {{\n")
    for index, name, suffix in languages:
        out.append("    {%d, %s, %s},\n" % (index, cpp_literal(name), cpp_literal(suffix)))
    out.append("}};\n\n} // namespace lang\n")
    return "".join(out)


def write_messages(languages, messages):
    out = [GENERATED]
    out.append('#pragma once\n\n#include "text/Languages.h"\n\n#include <array>\n#include <string_view>\n\n')
    out.append("namespace lang {\n\n")
    out.append("// One text per language, indexed by the language index. Texts keep every character of the\n")
    out.append("// translation, trailing spaces and the space some languages put before a line break included.\n")
    out.append("using Message = std::array<std::string_view, kLanguageCount>;\n")
    for behaviour, label, field, texts in messages:
        out.append("\n// %s" % behaviour)
        if field:
            out.append(", %s" % re.sub(r"\s*\(`\w+`\)", "", label).lower())
            out.append(" (%s)" % field)
        out.append("\n")
        out.append("inline constexpr Message %s = {\n" % constant_name(behaviour, field))
        for (index, _, suffix), text in zip(languages, texts):
            out.append("    /* %2d %-7s */ %s,\n" % (index, suffix, cpp_literal(text)))
        out.append("};\n")
    out.append("\n} // namespace lang\n")
    return "".join(out)


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[2] if len(argv) == 3 else os.path.join(here, "..", "text")
    with open(argv[1], encoding="utf-8") as f:
        markdown = f.read()
    try:
        languages, messages = parse(markdown)
    except TableError as e:
        sys.stderr.write("gen_text_tables: %s\n" % e)
        return 1
    names = [constant_name(b, f) for b, _, f, _ in messages]
    if len(set(names)) != len(names):
        sys.stderr.write("gen_text_tables: two tables give the same constant name\n")
        return 1
    for file_name, content in (
        ("Languages.h", write_languages(languages)),
        ("Messages.h", write_messages(languages, messages)),
    ):
        with open(os.path.join(out_dir, file_name), "w", encoding="utf-8", newline="\n") as f:
            f.write(content)
    print("gen_text_tables: %d languages, %d message tables" % (len(languages), len(messages)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
