#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Generates the EMC record specification files and their readable companions.

Two specifications are kept this way:

  * "301": professional and dental files (NSF 3.01 plus extensions):
    data/emcsp301.src + data/emcsp301.doc.md -> data/emcsp301.dat + docs/emcsp301.md
    15-byte lines "IIIFFSSSLLLT" + blank + CR LF (three-character identifiers);
  * "c60": institutional files (UB-92 6.0 plus extensions):
    data/emcspc60.src + data/emcspc60.doc.md -> data/emcspc60.dat + docs/emcspc60.md
    13-byte lines "TTFFSSSLLLT" + CR LF (two-digit record types).

For each, the generator reads the layout source and the prose template, checks
the layout, and writes the specification file the converter loads (records in
slot order, fields in number order) and the companion (the template with one
table per record type in place of the line "<!-- RECORD TABLES -->").

Usage (from the repository root):
    python3 tools/gen_emc_spec.py               # write the outputs of both
    python3 tools/gen_emc_spec.py --spec c60    # only the institutional one
    python3 tools/gen_emc_spec.py --check       # exit 1 when an output is stale

The source syntax is described at the top of each source file.
"""

import argparse
import os
import sys

TYPE_CODES = set("ADN0123456789")
TABLE_MARKER = "<!-- RECORD TABLES -->"


class Dialect:
    """What differs between the two specifications."""

    def __init__(self, name, stem, record_types, id_length, max_line, public_kind,
                 public_origin, public_length, raw_fields, min_reach, line_format):
        self.name = name
        self.stem = stem                    # file name stem: emcsp301, emcspc60
        self.record_types = record_types    # identifiers in slot order
        self.id_length = id_length          # characters of the record identifier
        self.max_line = max_line            # longest TRANS.DAT line (CR LF not counted)
        self.public_kind = public_kind      # record kind keyword of the public layout
        self.public_origin = public_origin  # "Origin" of a public field in the companion
        self.public_length = public_length  # length of a public record
        # Bytes the converter reads straight from the file header before any
        # field is known: (record, offset, length, field that must cover them).
        self.raw_fields = raw_fields
        # Shortest line some records must be written at: record -> length.
        self.min_reach = min_reach
        self.line_format = line_format      # one specification line


PROFESSIONAL = Dialect(
    "301", "emcsp301",
    ("AA0 AA1 BA0 BA1 BA2 CA0 CA1 CB0 DA0 DA1 DA2 DA3 DAM DC0 DC1 DC2 EA0 EA1 "
     "EA2 EA6 EAH EAK EAL EAM FA0 FB0 FB1 FB2 FB3 FC0 FC1 FC2 FD0 FE0 GA0 GC0 "
     "GD0 GD1 GE0 GP0 GU0 GX0 GX1 GX2 HA0 HA1 JA6 JAL JAM JAN XA0 YA0 ZA0").split(),
    id_length=3, max_line=994, public_kind="nsf", public_origin="NSF", public_length=320,
    raw_fields=[("AA0", 245, 3, 19), ("AA0", 444, 2, 44), ("AA0", 446, 2, 45),
                ("AA0", 448, 2, 46), ("AA0", 450, 2, 47)],
    min_reach={},
    line_format="%s%02d%03d%03d%s \r\n")

INSTITUTIONAL = Dialect(
    "c60", "emcspc60",
    ("01 02 10 11 20 21 25 26 30 31 32 34 37 38 39 40 41 44 50 53 54 55 57 58 59 "
     "60 61 63 64 65 66 67 68 69 70 71 72 73 74 80 81 90 91 95 99").split(),
    id_length=2, max_line=995, public_kind="ub92", public_origin="UB92", public_length=192,
    raw_fields=[("01", 190, 2, 27), ("01", 375, 2, 37), ("01", 377, 2, 38),
                ("01", 379, 2, 39), ("01", 381, 2, 40)],
    # Batch headers are compared with the previous batch's up to offset 664,
    # and records of different lengths count as different providers.
    min_reach={"10": 665},
    line_format="%s%02d%03d%03d%s\r\n")

DIALECTS = {d.name: d for d in (PROFESSIONAL, INSTITUTIONAL)}


class LayoutError(Exception):
    pass


class Field:
    def __init__(self, number, start, length, type_code, meaning, x12, origin, line_no):
        self.number = number
        self.start = start
        self.length = length
        self.type_code = type_code
        self.meaning = meaning
        self.x12 = x12
        self.origin = origin
        self.line_no = line_no

    @property
    def end(self):
        return self.start + self.length


class Record:
    def __init__(self, rid, kind, title, line_no):
        self.rid = rid
        self.kind = kind
        self.title = title
        self.notes = []
        self.fields = {}
        self.line_no = line_no

    def reach(self):
        return max((f.end for f in self.fields.values()), default=0)


def parse_source(text, dialect):
    records = {}
    current = None
    previous_end = None
    kinds = (dialect.public_kind, "own")
    for line_no, raw in enumerate(text.splitlines(), 1):
        line = raw.rstrip()
        if not line or line.lstrip().startswith("#"):
            continue
        where = "line %d" % line_no
        if line.startswith("record "):
            parts = line.split(None, 3)
            if len(parts) < 4 or parts[2] not in kinds:
                raise LayoutError("%s: expected 'record <ID> <%s|own> <title>'" % (where, kinds[0]))
            rid = parts[1]
            if rid not in dialect.record_types:
                raise LayoutError("%s: unknown record type %s" % (where, rid))
            if rid in records:
                raise LayoutError("%s: record type %s given twice" % (where, rid))
            current = Record(rid, parts[2], parts[3].strip(), line_no)
            records[rid] = current
            previous_end = None
            continue
        if current is None:
            raise LayoutError("%s: field or note before the first record line" % where)
        if line.startswith("note "):
            current.notes.append(line[5:].strip())
            continue
        cells = line.split("|")
        if len(cells) != 3:
            raise LayoutError("%s: expected '<fld> <start> <len> <type> | meaning | X12'" % where)
        head = cells[0].split()
        if len(head) != 4:
            raise LayoutError("%s: expected four columns before the first '|'" % where)
        number_text, start_text, length_text, type_code = head
        try:
            number = int(number_text)
            length = int(length_text)
            if start_text == "+":
                if previous_end is None:
                    raise LayoutError("%s: '+' needs a field line before it" % where)
                start = previous_end
            elif start_text.startswith("@"):
                start = int(start_text[1:])
            else:
                start = int(start_text) - 1
        except ValueError:
            raise LayoutError("%s: field number, start and length must be numbers" % where)
        if number in current.fields:
            raise LayoutError("%s: %s-%d given twice" % (where, current.rid, number))
        if current.kind == "own":
            origin = "Own"
        else:
            origin = dialect.public_origin if start < dialect.public_length else "Ext"
        field = Field(number, start, length, type_code, cells[1].strip(), cells[2].strip(),
                      origin, line_no)
        current.fields[number] = field
        previous_end = field.end
    return records


def check_layout(records, dialect):
    problems = []
    missing = [rid for rid in dialect.record_types if rid not in records]
    if missing:
        problems.append("record types without a layout: " + " ".join(missing))
    for rid, record in records.items():
        for field in record.fields.values():
            name = "%s-%d (line %d)" % (rid, field.number, field.line_no)
            if not 1 <= field.number <= 98:
                problems.append(name + ": field numbers run from 1 to 98")
            if field.length < 1 or field.length > 999 or field.start < 0 or field.start > 999:
                problems.append(name + ": start and length must fit three digits")
            if field.end > dialect.max_line:
                problems.append(name + ": ends at %d, beyond %d" % (field.end, dialect.max_line))
            if field.type_code not in TYPE_CODES or len(field.type_code) != 1:
                problems.append(name + ": type code must be one of A D N 0-9")
        first = record.fields.get(1)
        if first is None or first.start != 0 or first.length != dialect.id_length:
            problems.append("%s: field 1 must be the record identifier at offset 0, length %d"
                            % (rid, dialect.id_length))
        ordered = sorted(record.fields.values(), key=lambda f: (f.start, f.number))
        for a, b in zip(ordered, ordered[1:]):
            if b.start < a.end:
                problems.append("%s: fields %d and %d overlap" % (rid, a.number, b.number))
    for rid, offset, length, number in dialect.raw_fields:
        f = records.get(rid, Record(rid, "", "", 0)).fields.get(number)
        if f is None or f.start > offset or f.end < offset + length:
            problems.append("%s-%d must cover offsets %d-%d" % (rid, number, offset, offset + length - 1))
    for rid, length in dialect.min_reach.items():
        if rid in records and records[rid].reach() < length:
            problems.append("%s: the layout must reach offset %d (a line of %d characters)"
                            % (rid, length - 1, length))
    if problems:
        raise LayoutError("\n".join(problems))


def dat_text(records, dialect):
    lines = []
    for rid in dialect.record_types:
        for number in sorted(records[rid].fields):
            f = records[rid].fields[number]
            lines.append(dialect.line_format % (rid, number, f.start, f.length, f.type_code))
    return "".join(lines)


def escape(text):
    return text.replace("|", "\\|")


def tables_text(records, dialect):
    out = []
    for rid in dialect.record_types:
        record = records[rid]
        out.append("### %s: %s" % (rid, record.title))
        out.append("")
        for note in record.notes:
            out.append(note)
            out.append("")
        out.append("Line length: %d characters." % max(record.reach(), dialect.public_length))
        out.append("")
        out.append("| Field | Start | Offset | Length | Type | Origin | Meaning | X12 use |")
        out.append("|---|---|---|---|---|---|---|---|")
        for number in sorted(record.fields):
            f = record.fields[number]
            out.append("| %s-%d | %d | %d | %d | %s | %s | %s | %s |" % (
                rid, number, f.start + 1, f.start, f.length, f.type_code, f.origin,
                escape(f.meaning), escape(f.x12)))
        out.append("")
    return "\n".join(out)


def doc_text(records, template, dialect):
    if TABLE_MARKER not in template:
        raise LayoutError("the template has no line %s" % TABLE_MARKER)
    return template.replace(TABLE_MARKER, tables_text(records, dialect).rstrip("\n"))


def outputs_of(dialect, source, template, dat, doc):
    """The two output texts of one specification, by path."""
    with open(source, encoding="utf-8") as f:
        records = parse_source(f.read(), dialect)
    check_layout(records, dialect)
    with open(template, encoding="utf-8") as f:
        template_text = f.read()
    return {dat: dat_text(records, dialect), doc: doc_text(records, template_text, dialect)}


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--spec", choices=sorted(DIALECTS) + ["all"], default="all",
                        help="which specification to generate (default: all)")
    parser.add_argument("--source", help="layout source (default data/<stem>.src)")
    parser.add_argument("--template", help="companion template (default data/<stem>.doc.md)")
    parser.add_argument("--dat", help="specification file (default data/<stem>.dat)")
    parser.add_argument("--doc", help="companion (default docs/<stem>.md)")
    parser.add_argument("--check", action="store_true",
                        help="compare with the existing outputs instead of writing them")
    args = parser.parse_args(argv)

    chosen = list(DIALECTS.values()) if args.spec == "all" else [DIALECTS[args.spec]]
    paths_given = any((args.source, args.template, args.dat, args.doc))
    if paths_given and len(chosen) != 1:
        parser.error("--source, --template, --dat and --doc need --spec 301 or --spec c60")

    outputs = {}
    try:
        for d in chosen:
            outputs.update(outputs_of(
                d,
                args.source or os.path.join(root, "data", d.stem + ".src"),
                args.template or os.path.join(root, "data", d.stem + ".doc.md"),
                args.dat or os.path.join(root, "data", d.stem + ".dat"),
                args.doc or os.path.join(root, "docs", d.stem + ".md")))
    except (LayoutError, OSError) as e:
        print("gen_emc_spec: %s" % e, file=sys.stderr)
        return 2

    stale = []
    for path, text in outputs.items():
        data = text.encode("utf-8")
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("gen_emc_spec: out of date: %s" % " ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
