#!/usr/bin/env python3
"""Generates an EMC record specification file and its readable companion.

Reads a layout source (data/emcsp301.src) and a prose template
(data/emcsp301.doc.md), checks the layout, and writes

  * the specification file the converter loads (data/emcsp301.dat): one
    15-byte line per field, "IIIFFSSSLLLT" + blank + CR LF, records in slot
    order, fields in number order;
  * the companion (docs/emcsp301.md): the template with one table per record
    type in place of the line "<!-- RECORD TABLES -->".

Usage (from the repository root):
    python3 tools/gen_emc_spec.py            # write both outputs
    python3 tools/gen_emc_spec.py --check    # exit 1 when an output is stale

The source syntax is described at the top of the source file itself.
"""

import argparse
import os
import sys

RECORD_TYPES = (
    "AA0 AA1 BA0 BA1 BA2 CA0 CA1 CB0 DA0 DA1 DA2 DA3 DAM DC0 DC1 DC2 EA0 EA1 "
    "EA2 EA6 EAH EAK EAL EAM FA0 FB0 FB1 FB2 FB3 FC0 FC1 FC2 FD0 FE0 GA0 GC0 "
    "GD0 GD1 GE0 GP0 GU0 GX0 GX1 GX2 HA0 HA1 JA6 JAL JAM JAN XA0 YA0 ZA0"
).split()

MAX_LINE = 994          # longest TRANS.DAT line the converter accepts (CR LF not counted)
NSF_LENGTH = 320        # length of a public NSF 3.01 record
TYPE_CODES = set("ADN0123456789")
TABLE_MARKER = "<!-- RECORD TABLES -->"

# Bytes the converter reads straight from the file header before any field is
# known: (offset, length, field that must cover them exactly or contain them).
AA0_RAW = [(245, 3, 19), (444, 2, 44), (446, 2, 45), (448, 2, 46), (450, 2, 47)]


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


def parse_source(text):
    records = {}
    current = None
    previous_end = None
    for line_no, raw in enumerate(text.splitlines(), 1):
        line = raw.rstrip()
        if not line or line.lstrip().startswith("#"):
            continue
        where = "line %d" % line_no
        if line.startswith("record "):
            parts = line.split(None, 3)
            if len(parts) < 4 or parts[2] not in ("nsf", "own"):
                raise LayoutError("%s: expected 'record <ID> <nsf|own> <title>'" % where)
            rid = parts[1]
            if rid not in RECORD_TYPES:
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
        except ValueError:
            raise LayoutError("%s: field number and length must be numbers" % where)
        if start_text == "+":
            if previous_end is None:
                raise LayoutError("%s: '+' needs a field line before it" % where)
            start = previous_end
        elif start_text.startswith("@"):
            start = int(start_text[1:])
        else:
            start = int(start_text) - 1
        if number in current.fields:
            raise LayoutError("%s: %s-%d given twice" % (where, current.rid, number))
        if current.kind == "own":
            origin = "Own"
        else:
            origin = "NSF" if start < NSF_LENGTH else "Ext"
        field = Field(number, start, length, type_code, cells[1].strip(), cells[2].strip(),
                      origin, line_no)
        current.fields[number] = field
        previous_end = field.end
    return records


def check_layout(records):
    problems = []
    missing = [rid for rid in RECORD_TYPES if rid not in records]
    if missing:
        problems.append("record types without a layout: " + " ".join(missing))
    for rid, record in records.items():
        for field in record.fields.values():
            name = "%s-%d (line %d)" % (rid, field.number, field.line_no)
            if not 1 <= field.number <= 98:
                problems.append(name + ": field numbers run from 1 to 98")
            if field.length < 1 or field.length > 999 or field.start < 0 or field.start > 999:
                problems.append(name + ": start and length must fit three digits")
            if field.end > MAX_LINE:
                problems.append(name + ": ends at %d, beyond %d" % (field.end, MAX_LINE))
            if field.type_code not in TYPE_CODES or len(field.type_code) != 1:
                problems.append(name + ": type code must be one of A D N 0-9")
        first = record.fields.get(1)
        if first is None or first.start != 0 or first.length != 3:
            problems.append(rid + ": field 1 must be the record identifier at offset 0, length 3")
        ordered = sorted(record.fields.values(), key=lambda f: (f.start, f.number))
        for a, b in zip(ordered, ordered[1:]):
            if b.start < a.end:
                problems.append("%s: fields %d and %d overlap" % (rid, a.number, b.number))
    header = records.get("AA0")
    if header:
        for offset, length, number in AA0_RAW:
            f = header.fields.get(number)
            if f is None or f.start > offset or f.end < offset + length:
                problems.append("AA0-%d must cover offsets %d-%d" % (number, offset, offset + length - 1))
    if problems:
        raise LayoutError("\n".join(problems))


def dat_text(records):
    lines = []
    for rid in RECORD_TYPES:
        for number in sorted(records[rid].fields):
            f = records[rid].fields[number]
            lines.append("%s%02d%03d%03d%s \r\n" % (rid, number, f.start, f.length, f.type_code))
    return "".join(lines)


def escape(text):
    return text.replace("|", "\\|")


def tables_text(records):
    out = []
    for rid in RECORD_TYPES:
        record = records[rid]
        out.append("### %s: %s" % (rid, record.title))
        out.append("")
        for note in record.notes:
            out.append(note)
            out.append("")
        out.append("Line length: %d characters." % max(record.reach(), NSF_LENGTH))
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


def doc_text(records, template):
    if TABLE_MARKER not in template:
        raise LayoutError("the template has no line %s" % TABLE_MARKER)
    return template.replace(TABLE_MARKER, tables_text(records).rstrip("\n"))


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source", default=os.path.join(root, "data", "emcsp301.src"))
    parser.add_argument("--template", default=os.path.join(root, "data", "emcsp301.doc.md"))
    parser.add_argument("--dat", default=os.path.join(root, "data", "emcsp301.dat"))
    parser.add_argument("--doc", default=os.path.join(root, "docs", "emcsp301.md"))
    parser.add_argument("--check", action="store_true",
                        help="compare with the existing outputs instead of writing them")
    args = parser.parse_args(argv)

    try:
        with open(args.source, encoding="utf-8") as f:
            records = parse_source(f.read())
        check_layout(records)
        with open(args.template, encoding="utf-8") as f:
            template = f.read()
        outputs = {args.dat: dat_text(records), args.doc: doc_text(records, template)}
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
