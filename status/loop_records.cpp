// SPDX-License-Identifier: Apache-2.0
#include "status/loop_records.h"

#include <algorithm>

#include "status/run_context.h"

namespace status {

namespace {

// Stores the segments of the current hierarchy branch in fixed records and looks up single values
// in them by loop label and field reference. BuildLoopTables sizes the records and lists their
// addresses in LoopRecordList, of which each row of LoopAssociationTable covers a run of indexes.
// The copy functions fill the records and the clear functions empty them when a level starts anew,
// so neither disturbs the tables. A lookup parses the reference, searches the loop's records for
// the identifier and qualifiers, and returns the trimmed element or component, or an empty text
// when nothing fits.
const std::string kEmptyText;

void ClearRecords(TSTCRecords& records) {
    // Removing the records added at the end leaves the others in place.
    if (records.size() > std::size_t(kStatusRecordsPerLevel)) records.resize(std::size_t(kStatusRecordsPerLevel));
    for (auto& record : records) record.Clear();
}

template <std::size_t N>
void ClearRecords(std::array<TREFSegment, N>& records) {
    for (auto& record : records) record.Clear();
}

// Decimal value of a text made only of digits; 0 for anything else.
int DecimalOrZero(std::string_view text) {
    // Nine digits at most, because 999999999 still fits a 32-bit int and a longer text might
    // overflow.
    if (text.empty() || text.size() > 9) return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The base of a reference (identifier, position, component) into `parsed`.
void ParseBase(std::string_view base_text, FieldReference& parsed) {
    // The last two characters are the position and those before them the identifier. "STC01-2"
    // splits at the dash into component 2 and "STC01", which gives segment "STC" and position 1.
    std::string base = TrimBlanks(base_text);
    if (auto dash = base.find('-'); dash != std::string::npos) {
        // Read before the erase below, which cuts off the dash and what follows. A component that
        // is not a number becomes 0, which means the whole element.
        parsed.Component = DecimalOrZero(std::string_view(base).substr(dash + 1));
        base.erase(dash);
    }
    if (base.size() >= 2) {
        parsed.Position = DecimalOrZero(std::string_view(base).substr(base.size() - 2));
        parsed.Segment = base.substr(0, base.size() - 2);
    } else {
        parsed.Position = DecimalOrZero(base);
        parsed.Segment.clear();
    }
}

// Steps shared by both lookups once the record is known: the element at the
// position, the component, trimmed.
std::string ValueOf(const TAnsiRecord& record, const FieldReference& parsed, char component_separator) {
    // LastIndex is the limit here, not the number of texts, which may be larger.
    if (parsed.Position < 0 || parsed.Position > record.LastIndex) return {};
    std::string_view value = record.Element(parsed.Position);
    // Counts pieces from 1. With ':' as separator and component 2, "A7:20:PR" has its first piece
    // end at index 2, so the second starts at 3, ends at 5 and yields "20". Component 4 runs out
    // of separators and yields an empty text.
    if (parsed.Component > 0) {
        int piece = 1;
        std::size_t start = 0;
        for (;;) {
            std::size_t end = value.find(component_separator, start);
            if (piece == parsed.Component) {
                value = value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
                break;
            }
            if (end == std::string_view::npos) return {};
            start = end + 1;
            ++piece;
        }
    }
    return TrimBlanks(value);
}

bool MatchesQualifiers(const TAnsiRecord& record, const FieldReference& parsed) {
    for (std::size_t i = 0; i < parsed.Qualifiers.size(); ++i) {
        const std::string& qualifier = parsed.Qualifiers[i];
        const int position = static_cast<int>(i) + 1;
        // Qualifier i is compared with element i + 1. An empty qualifier accepts any value, and
        // one beyond the record's LastIndex is ignored.
        if (qualifier.empty() || position > record.LastIndex) continue;
        if (record.Element(position) != qualifier) return false;
    }
    return true;
}

// Loop number (first four characters) and level letter (fifth) of a label;
// "2000C_2" counts as letter C and number 2000.
std::string_view LoopNumber(std::string_view label) { return label.substr(0, std::min<std::size_t>(4, label.size())); }
// A label without a fifth character gets '\0', which sorts before the level letters.
char LevelLetter(std::string_view label) { return label.size() > 4 ? label[4] : '\0'; }

}  // namespace

TAnsiRecord::TAnsiRecord(std::size_t texts, std::int32_t last_index) : LastIndex(last_index), Elements(texts) {}

const std::string& TAnsiRecord::Element(int position) const {
    // The result is a reference, so the empty text must outlive the call. Callers can therefore
    // ask for elements a short segment lacks, such as the level code of an HL, without checking
    // first.
    if (position < 0 || static_cast<std::size_t>(position) >= Elements.size()) return kEmptyText;
    return Elements[static_cast<std::size_t>(position)];
}

// Empties the texts but keeps their number and LastIndex, so the record can be filled again at
// once.
void TAnsiRecord::Clear() {
    for (auto& text : Elements) text.clear();
}

LoopDataStore::LoopDataStore() { BuildLoopTables(*this); }

void BuildLoopTables(LoopDataStore& s) {
    // Record sizes and LastIndex come from the record types; make sure they
    // hold whatever happened to the records before.
    auto reset = [](TAnsiRecord& record, std::size_t texts, std::int32_t last_index) {
        record.Elements.assign(texts, std::string());
        record.LastIndex = last_index;
        record.FieldCount = 0;
    };
    auto nm1 = [&](TAnsiRecord& r) { reset(r, 10, 9); };
    auto per = [&](TAnsiRecord& r) { reset(r, 9, 8); };
    auto small4 = [&](TAnsiRecord& r) { reset(r, 4, 3); };  // DMG, TRN, DTP
    auto small3 = [&](TAnsiRecord& r) { reset(r, 3, 2); };  // REF, QTY, AMT
    auto stc = [&](TSTCRecords& rs) {
        // Has to run before the address of the first record goes into LoopRecordList, since
        // resizing may move the records.
        rs.resize(std::size_t(kStatusRecordsPerLevel));
        for (auto& r : rs) reset(r, 14, 12);
    };

    nm1(s.NM1_2100A);
    per(s.PER_2100A);
    small4(s.TRN_2200A);
    small4(s.DTP_050_2200A);
    small4(s.DTP_009_2200A);
    nm1(s.NM1_2100B);
    small4(s.TRN_2200B);
    stc(s.STC_2200B);
    small3(s.QTY_90_2200B);
    small3(s.QTY_AA_2200B);
    small3(s.AMT_YU_2200B);
    small3(s.AMT_YY_2200B);
    nm1(s.NM1_2100C);
    nm1(s.NM1_2100C_2);
    small4(s.TRN_2200C);
    stc(s.STC_2200C);
    for (auto& r : s.REF_2200C) small3(r);
    small3(s.QTY_QA_2200C);
    small3(s.QTY_QC_2200C);
    small3(s.AMT_YU_2200C);
    small3(s.AMT_YY_2200C);
    small4(s.DMG_2000D);
    nm1(s.NM1_2100D);
    small4(s.DMG_2000E);
    nm1(s.NM1_2100E);
    small4(s.TRN_2200D);
    stc(s.STC_2200D);
    for (auto& r : s.REF_2200D) small3(r);
    small4(s.DTP_2200D);
    reset(s.SVC_2220D, 8, 7);
    stc(s.STC_2220D);
    small3(s.REF_FJ_2220D);
    small3(s.REF_XZ_2220D);
    small4(s.DTP_2220D);
    reset(s.Unfilled, kSegmentTexts, 0);

    auto& list = s.LoopRecordList;
    // Holds addresses inside s, so the list is good for this store only. The indexes must agree
    // with the rows of LoopAssociationTable below.
    list = {};
    list[0] = &s.NM1_2100A;
    list[1] = &s.PER_2100A;
    list[2] = &s.TRN_2200A;
    list[3] = &s.DTP_050_2200A;
    list[4] = &s.DTP_009_2200A;
    list[5] = &s.NM1_2100B;
    list[6] = &s.TRN_2200B;
    list[7] = &s.STC_2200B[0];
    list[8] = &s.QTY_90_2200B;
    list[9] = &s.QTY_AA_2200B;
    list[10] = &s.AMT_YU_2200B;
    list[11] = &s.AMT_YY_2200B;
    list[12] = &s.NM1_2100C;
    list[13] = &s.NM1_2100C_2;
    list[14] = &s.TRN_2200C;
    list[15] = &s.STC_2200C[0];
    // Slots 16 to 21 are kept for these, so REF_2200C can have at most six entries before it runs
    // into slot 22.
    for (std::size_t i = 0; i < s.REF_2200C.size(); ++i) list[16 + i] = &s.REF_2200C[i];
    list[22] = &s.QTY_QA_2200C;
    list[23] = &s.QTY_QC_2200C;
    list[24] = &s.AMT_YU_2200C;
    list[25] = &s.AMT_YY_2200C;
    list[26] = &s.DMG_2000D;
    list[27] = &s.NM1_2100D;
    list[28] = &s.DMG_2000E;
    list[29] = &s.NM1_2100E;
    list[30] = &s.TRN_2200D;
    list[31] = &s.STC_2200D[0];
    // Fills slots 32 to 39, which leaves room for eight entries before the DTP at 40.
    for (std::size_t i = 0; i < s.REF_2200D.size(); ++i) list[32 + i] = &s.REF_2200D[i];
    list[40] = &s.DTP_2200D;
    list[41] = &s.SVC_2220D;
    list[42] = &s.STC_2220D[0];
    list[43] = &s.REF_FJ_2220D;
    list[44] = &s.REF_XZ_2220D;
    list[45] = &s.DTP_2220D;
    list[46] = &s.Unfilled;
    list[47] = nullptr;

    // Each row gives a label, its first index and its number of records: {"2200B", 6, 6} covers
    // slots 6 to 11. Dependent claims and lines share the D records, so their values are looked up
    // under "2200D" and "2220D"; there are no rows for 2200E or 2220E.
    s.LoopAssociationTable = {{
        {"2100A", 0, 2},
        {"2200A", 2, 3},
        {"2100B", 5, 1},
        {"2200B", 6, 6},
        {"2100C", 12, 1},
        {"2100C_2", 13, 1},
        {"2200C", 14, 12},
        {"2000D", 26, 1},
        {"2100D", 27, 1},
        {"2000E", 28, 1},
        {"2100E", 29, 1},
        {"2200D", 30, 11},
        {"2220D", 41, 5},
        {"", 46, 1},
    }};
}

void CopySegment(const TAnsiRecord& current_segment, TAnsiRecord& record) {
    for (int position = 0; position <= record.LastIndex && static_cast<std::size_t>(position) < record.Elements.size();
         ++position) {
        // A position the segment lacks reads as empty and overwrites old text, so nothing of an
        // earlier segment is left up to LastIndex.
        record.Elements[static_cast<std::size_t>(position)] = current_segment.Element(position);
    }
}

void CopyStatusSegment(const TAnsiRecord& current_segment, TSTCRecords& records) {
    // Records are filled in order: past the first ten every record is taken.
    // (A segment whose identifier is empty cannot reach here: only "STC" is copied.)
    if (records.size() <= std::size_t(kStatusRecordsPerLevel)) {
        for (auto& record : records) {
            if (!record.HoldsSegment()) {
                CopySegment(current_segment, record);
                return;
            }
        }
    }
    CopySegment(current_segment, records.emplace_back());
}

void ClearLoopData(LoopDataStore& s, std::string_view loop) {
    // Only these two labels reach the claim's own records. A higher label such as "2000A" clears
    // the names below it but leaves the claim data alone.
    if (loop == "2200D" || loop == "2200E") {
        s.TRN_2200D.Clear();
        ClearRecords(s.STC_2200D);
        ClearRecords(s.REF_2200D);
        s.DTP_2200D.Clear();
    }
    // With "2200D" the letter D comes before E, so the dependent is cleared. With "2200E" the
    // letters are equal and 2200 is above 2000, so the dependent's name stays. The tests below
    // work the same way for their levels.
    if (LoopPrecedes(loop, "2000E")) {
        s.NM1_2100E.Clear();
        s.DMG_2000E.Clear();
    }
    if (LoopPrecedes(loop, "2000D")) {
        s.NM1_2100D.Clear();
        s.DMG_2000D.Clear();
    }
    if (LoopPrecedes(loop, "2200C")) {
        s.TRN_2200C.Clear();
        ClearRecords(s.STC_2200C);
        ClearRecords(s.REF_2200C);
        s.QTY_QA_2200C.Clear();
        s.QTY_QC_2200C.Clear();
        s.AMT_YU_2200C.Clear();
        s.AMT_YY_2200C.Clear();
    }
    if (LoopPrecedes(loop, "2000C")) s.NM1_2100C.Clear();
    if (LoopPrecedes(loop, "2000C_2")) s.NM1_2100C_2.Clear();
    if (LoopPrecedes(loop, "2200B")) {
        s.TRN_2200B.Clear();
        ClearRecords(s.STC_2200B);
        s.QTY_90_2200B.Clear();
        s.QTY_AA_2200B.Clear();
        s.AMT_YU_2200B.Clear();
        s.AMT_YY_2200B.Clear();
    }
    if (LoopPrecedes(loop, "2000B")) s.NM1_2100B.Clear();
    if (LoopPrecedes(loop, "2000A")) {
        s.NM1_2100A.Clear();
        s.PER_2100A.Clear();
    }
    if (LoopPrecedes(loop, "2200A")) {
        s.TRN_2200A.Clear();
        s.DTP_050_2200A.Clear();
        s.DTP_009_2200A.Clear();
    }
}

void ClearServiceLineData(LoopDataStore& s) {
    // ClearLoopData does not touch these records, so a new service line has to be prepared through
    // this function.
    s.SVC_2220D.Clear();
    ClearRecords(s.STC_2220D);
    s.REF_FJ_2220D.Clear();
    s.REF_XZ_2220D.Clear();
    s.DTP_2220D.Clear();
}

bool LoopPrecedes(std::string_view a, std::string_view b) {
    const char letter_a = LevelLetter(a);
    const char letter_b = LevelLetter(b);
    // The letter decides first: "2200B" precedes "2000C" although its number is higher. With equal
    // letters the lower number comes first, and equal labels count as preceding, so clearing a
    // loop includes the loop itself.
    if (letter_a < letter_b) return true;
    if (letter_a > letter_b) return false;
    return LoopNumber(a) <= LoopNumber(b);
}

FieldReference ParseFieldReference(std::string_view reference) {
    FieldReference parsed;
    const std::size_t star = reference.find('*');
    if (star == std::string_view::npos) {
        ParseBase(reference, parsed);
        return parsed;
    }
    // "REF02*XZ" gives segment "REF", position 2 and the qualifier "XZ" for element 1.
    ParseBase(reference.substr(0, star), parsed);
    std::string rest = TrimBlanks(reference.substr(star + 1));
    while (!rest.empty()) {
        if (rest.front() == '*') {
            rest = TrimBlanks(std::string_view(rest).substr(1));
            // A star with nothing before it keeps its place as an empty qualifier, so later ones
            // stay tied to their elements. "DTP03**D8" yields an empty qualifier and "D8": element
            // 1 is free and element 2 must be "D8".
            parsed.Qualifiers.emplace_back();
            continue;
        }
        const std::size_t next = rest.find('*');
        if (next == std::string::npos) {
            parsed.Qualifiers.push_back(TrimBlanks(rest));
            rest.clear();
        } else {
            parsed.Qualifiers.push_back(TrimBlanks(std::string_view(rest).substr(0, next)));
            rest = TrimBlanks(std::string_view(rest).substr(next + 1));
        }
    }
    // Qualifiers past the limit are dropped without notice, so they do not narrow the search.
    if (parsed.Qualifiers.size() > static_cast<std::size_t>(kMaxReferenceQualifiers)) {
        parsed.Qualifiers.resize(kMaxReferenceQualifiers);
    }
    return parsed;
}

std::string LookupField(const LoopDataStore& store, char component_separator, std::string_view loop,
                        std::string_view reference) {
    const TLoopAssociationEntry* entry = nullptr;
    for (const auto& candidate : store.LoopAssociationTable) {
        // Labels are compared exactly, and an unknown one gives an empty result.
        if (candidate.Loop == loop) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr) return {};

    const FieldReference parsed = ParseFieldReference(reference);
    for (std::int32_t i = entry->FirstRecord; i < entry->FirstRecord + entry->RecordCount; ++i) {
        if (i < 0 || i >= kLoopRecordCount) break;
        const TAnsiRecord* record = store.LoopRecordList[static_cast<std::size_t>(i)];
        if (record == nullptr) continue;
        // Also passes over cleared records, whose identifier is empty, when the reference names a
        // segment.
        if (record->Element(0) != parsed.Segment) continue;
        if (!MatchesQualifiers(*record, parsed)) continue;
        // The first match settles the result, even if its element is empty. Of each STC list only
        // the first record is in LoopRecordList; the others are read through LookupStatusField.
        return ValueOf(*record, parsed, component_separator);
    }
    return {};
}

std::string LookupField(const StatusRun& run, std::string_view loop, std::string_view reference) {
    return LookupField(run.LoopDataStore, run.InputDelimiters.ComponentSeparator, loop, reference);
}

std::string LookupStatusField(const TAnsiRecord& record, char component_separator, std::string_view reference) {
    FieldReference parsed;
    // Only the base is parsed, so the reference takes no qualifiers. The segment name in it is not
    // compared with the record, which the caller has already chosen.
    ParseBase(reference, parsed);
    return ValueOf(record, parsed, component_separator);
}

std::string LookupStatusField(const StatusRun& run, const TAnsiRecord& record, std::string_view reference) {
    return LookupStatusField(record, run.InputDelimiters.ComponentSeparator, reference);
}

std::string TrimBlanks(std::string_view text) {
    // Only spaces count as blanks; tabs stay. For "  AB " the first index is 2 and the last 3, so
    // 3 - 2 + 1 = 2 characters are kept.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace status
