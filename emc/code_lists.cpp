// SPDX-License-Identifier: Apache-2.0
#include "emc/code_lists.h"

#include <algorithm>

#include "emc/conversions.h"

namespace emc {

namespace {

// Walks the records of `child` whose parent is `parent`, in file order, moving
// the type's cursor. With `grouped` the walk ends at the first record of
// another parent once `taken()` reports that something was taken (the records
// of one parent lie together). `visit` returns false to end the walk.
template <class Taken, class Visit>
void walk_children(ClaimTable& table, RecordType child, int parent, bool grouped, Taken taken,
                   Visit visit) {
    // Record number 0 means there is no parent. Returning here visits nothing and leaves the child
    // type's cursor where it was.
    if (parent == 0) return;
    // kNext goes on from the type's own cursor, so `visit` must not select records of `child`
    // itself. Reading through field_at or field_view_at is fine, since neither moves a cursor.
    for (int r = table.select_EMC_record(child, kFirst); r != 0; r = table.select_EMC_record(child, kNext)) {
        if (table.EMC_parent(r) == parent) {
            // A false from `visit` is how callers with a fixed-size list stop before writing past
            // its end.
            if (!visit(r)) return;
        } else if (grouped && taken()) {
            // With children of parents 4, 9, 9, 15 and parent 9, the first is passed over because
            // nothing is taken yet, and the one under 15 ends the walk.
            return;
        }
    }
}

// Appends up to ten groups of four fields from `first_field` on, ending at
// the first group with an empty group code.
void add_adjustment_groups(const ClaimTable& table, int record, int first_field, AdjustmentTable& out) {
    // Each group is code, reason, amount and quantity. From field 5 the groups start at 5, 9, ...
    // 41 and the last one ends at field 44; from field 7 the last one ends at 46.
    for (int g = 0; g < 10; ++g) {
        // Tested before each group and not once per record, because a single record can bring ten
        // groups and would overrun the limit part way through.
        if (static_cast<int>(out.size()) >= kAdjustmentTableSize) return;
        const int f = first_field + 4 * g;
        std::string group = table.field_at(record, f);
        if (group.empty()) return;
        AdjustmentEntry e;
        e.group_code = cut_to(group, 2);
        e.reason_code = cut_to(table.field_at(record, f + 1), 5);
        e.amount = implied_decimal(table.field_at(record, f + 2), 2);
        e.quantity = implied_decimal(table.field_at(record, f + 3), 3);
        out.push_back(std::move(e));
    }
}

// Empties the entries [from, to) of a list in place (their buffers are kept).
template <class List, class Clear>
void clear_entries(List& list, int from, int to, Clear clear) {
    // A negative `from` counts as 0, and `to` may lie past the end of the list. When `from` is not
    // below `to` nothing is cleared, so callers need not compare their counts first.
    for (int i = from < 0 ? 0 : from; i < to && i < static_cast<int>(list.size()); ++i)
        clear(list[static_cast<std::size_t>(i)]);
}

bool starts_with_any(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    // A text shorter than a prefix does not match it: "G" fails against "G2", while "G2X" passes.
    for (auto p : prefixes)
        if (text.substr(0, p.size()) == p) return true;
    return false;
}

// Qualifier rewrite and filter of 005010 provider identifiers; false when the
// entry is dropped.
bool keep_5010_identifier(std::string& qualifier, std::initializer_list<std::string_view> allowed) {
    // The rewrite comes before the filter, so "1C" is tested as "G2" and passes where `allowed`
    // holds "G2". The caller's string is changed as well, which puts the new qualifier in its list
    // entry.
    if (starts_with_any(qualifier, {"1A", "1B", "1C", "1D", "1H"})) qualifier = "G2";
    return starts_with_any(qualifier, allowed);
}

}  // namespace

// ---- Reference code lists -------------------------------------------------

ClaimCodeList build_code_list(ClaimTable& table, int mode, bool ea0_24_not_empty) {
    // The in-place overload clears according to the list's old `used` count, so a new list has to
    // start out value-initialised.
    ClaimCodeList list{};
    build_code_list(table, mode, ea0_24_not_empty, list);
    return list;
}

// Clears just the first `used` entries. This relies on the entries from `used` on being empty
// already, so code that fills a list has to set `used` to cover what it wrote.
void clear_code_list(ClaimCodeList& list) {
    for (int i = 0; i < list.used; ++i) {
        CodeListEntry& e = list[static_cast<std::size_t>(i)];
        e.value.clear();
        e.qualifier.clear();
        e.other_payer_id.clear();
    }
    list.used = 0;
}

// Collects the DAM children of the current DA0, or in any other mode the JAN children of the
// current FA0. The caller must have made that parent current beforehand; without one the list ends
// up empty.
void build_code_list(ClaimTable& table, int mode, bool ea0_24_not_empty, ClaimCodeList& list) {
    clear_code_list(list);
    const bool claim = mode == kClaimCodes;
    const RecordType child = claim ? rt::DAM : rt::JAN;
    const int parent = table.current(claim ? rt::DA0 : rt::FA0);
    // Value, qualifier and other payer identifier lie in three successive fields: 6, 7 and 8 in
    // DAM, 7, 8 and 9 in JAN.
    const int f = claim ? 6 : 7;
    int n = 0;
    walk_children(table, child, parent, true, [&] { return n > 0; }, [&](int r) {
        // Each child takes a slot even when its fields are blank, so entry 0 is the parent's first
        // child, entry 1 its second, and so on.
        CodeListEntry& e = list[n++];
        e.value = cut_to(table.field_at(r, f), 50);
        e.qualifier = cut_to(table.field_at(r, f + 1), 3);
        e.other_payer_id = cut_to(table.field_at(r, f + 2), 30);
        // Claim-level values without a qualifier get a default one, since find_code matches on the
        // qualifier. Line-level entries keep their empty qualifier.
        if (claim && !e.value.empty() && e.qualifier.empty()) e.qualifier = ea0_24_not_empty ? "9F" : "G1";
        return n < kCodeListSize;
    });
    list.used = n;
}

// An empty `value` matches any value. To go through all entries of one qualifier, pass the last
// index found plus one as `start`; a negative `start` counts as 0.
int find_code(const ClaimCodeList& list, std::string_view qualifier, std::string_view value, int start) {
    for (int i = start < 0 ? 0 : start; i < list.used; ++i) {
        const CodeListEntry& entry = list[static_cast<std::size_t>(i)];
        if (entry.qualifier != qualifier) continue;
        if (!value.empty() && entry.value != value) continue;
        return i;
    }
    return -1;
}

const CodeListEntry* find_filled_code(const ClaimCodeList& list, std::string_view qualifier) {
    // The first entry with the qualifier may have a blank value, so the search resumes behind it
    // until a filled one turns up. The pointer returned refers into `list` and shows other data
    // once the list is rebuilt.
    for (int i = find_code(list, qualifier, "", 0); i >= 0; i = find_code(list, qualifier, "", i + 1)) {
        const auto& entry = list[static_cast<std::size_t>(i)];
        if (!entry.value.empty()) return &entry;
    }
    return nullptr;
}

// ---- Payer amounts --------------------------------------------------------

AmountTable build_amount_table(ClaimTable& table, bool mark_zero) {
    AmountTable out{};
    build_amount_table(table, mark_zero, out);
    return out;
}

void build_amount_table(ClaimTable& table, bool mark_zero, AmountTable& out) {
    const bool prof = table.dialect() == Dialect::Professional;
    const RecordType child = prof ? rt::DC2 : it(39);
    const int parent = table.current(prof ? rt::DA0 : it(30));
    int n = 0;
    walk_children(table, child, parent, true, [&] { return n > 0; }, [&](int r) {
        // Qualifier and amount alternate from fields 5 and 6 to fields 43 and 44, at most 20 pairs
        // a record. The size test stops a record in the middle when the table fills up.
        for (int f = 5; f <= 43 && n < kAmountTableSize; f += 2) {
            const std::string_view qualifier = table.field_view_at(r, f);
            // A blank qualifier ends this record's pairs only; the walk still goes on to the
            // parent's next record.
            if (qualifier.empty()) break;
            AmountEntry& e = out[static_cast<std::size_t>(n++)];
            e.qualifier.assign(qualifier.substr(0, 3));
            e.amount = implied_decimal(table.field_view_at(r, f + 1), 2);
            if (mark_zero && e.amount == "0") e.amount = "Z";
        }
        return n < kAmountTableSize;
    });
    // The table carries no count and find_amount searches all of it, so everything behind the new
    // entries is emptied. Otherwise amounts of an earlier claim would still be found.
    clear_entries(out, n, kAmountTableSize, [](AmountEntry& e) {
        e.qualifier.clear();
        e.amount.clear();
    });
}

int find_amount(const AmountTable& table, std::string_view qualifier, int start) {
    for (int i = start < 0 ? 0 : start; i < kAmountTableSize; ++i)
        if (table[i].qualifier == qualifier) return i;
    return -1;
}

// ---- Claim adjustments ----------------------------------------------------

AdjustmentTable build_adjustment_table(ClaimTable& table) {
    AdjustmentTable out;
    const bool prof = table.dialect() == Dialect::Professional;
    const RecordType child = prof ? rt::DC1 : it(38);
    const int parent = table.current(prof ? rt::DA0 : it(30));
    // What counts as taken is a stored group, not a visited record: a child whose first group code
    // is blank adds nothing and does not let the walk end early.
    walk_children(table, child, parent, true, [&] { return !out.empty(); }, [&](int r) {
        add_adjustment_groups(table, r, 5, out);
        return static_cast<int>(out.size()) < kAdjustmentTableSize;
    });
    return out;
}

AdjustmentTable build_line_adjustment_table(ClaimTable& table, std::string_view key) {
    AdjustmentTable out;
    const int parent = table.current(rt::FA0);
    // Walks every FC2 record without an early end, so matching keys may lie anywhere among the
    // line's children. Groups of several matching records are appended in file order.
    walk_children(table, rt::FC2, parent, false, [] { return false; }, [&](int r) {
        if (table.field_at(r, 5) == key) add_adjustment_groups(table, r, 7, out);
        return static_cast<int>(out.size()) < kAdjustmentTableSize;
    });
    return out;
}

// Unlike the overload above, this one stops early and so needs the children in ascending order of
// parent record, and of key within one parent.
AdjustmentTable build_line_adjustment_table(ClaimTable& table, RecordType child_type, int parent_record,
                                            std::string_view key) {
    AdjustmentTable out;
    if (parent_record == 0) return out;
    for (int r = table.select_EMC_record(child_type, kFirst); r != 0;
         r = table.select_EMC_record(child_type, kNext)) {
        const int parent = table.EMC_parent(r);
        // For parent_record 12 and children under 8, 12, 12, 20, the first is skipped, the next
        // two are examined and the last ends the loop.
        if (parent > parent_record) break;
        if (parent != parent_record) continue;
        const std::string record_key = table.field_at(r, 5);
        // Keys compare as text, so "10" sorts before "2". The early stop suits keys of equal
        // width, such as "02" before "10".
        if (record_key > key) break;
        if (record_key != key) continue;
        add_adjustment_groups(table, r, 7, out);
        if (static_cast<int>(out.size()) >= kAdjustmentTableSize) break;
    }
    return out;
}

int find_adjustment(const AdjustmentTable& table, std::string_view group_code, int start) {
    for (int i = start < 0 ? 0 : start; i < static_cast<int>(table.size()); ++i)
        if (table[i].group_code == group_code) return i;
    return -1;
}

// ---- Qualifier tests ------------------------------------------------------

int qualifier_class(std::string_view qualifier) {
    // Class 0 is no qualifier, class 1 the kinds identifier_is_new compares with a slot's primary
    // identifier, and class 2 those it compares with the secondary ones.
    if (qualifier.empty()) return 0;
    if (qualifier == "24" || qualifier == "34" || qualifier == "XX") return 1;
    return 2;
}

// `list` must have a bar on both sides of each token, as in "|XX|G2|", so that "1" cannot match
// inside "1G". The caller's qualifier stays trimmed, and possibly rewritten to "G2", even when the
// result is false.
bool qualifier_in_list(std::string& qualifier, std::string_view list) {
    qualifier = trim_both(qualifier);
    const std::string token = "|" + qualifier + "|";
    if (std::string_view("|1A|1B|1C|1D|1E|1H|").find(token) != std::string_view::npos) qualifier = "G2";
    return list.find("|" + qualifier + "|") != std::string_view::npos;
}

bool identifier_is_new(const ProviderSlot& slot, std::string_view qualifier, std::string_view identifier) {
    if (identifier.empty() || qualifier.empty()) return false;
    if (qualifier_class(qualifier) == 1)
        return !(identifier == slot.primary_identifier && qualifier == slot.primary_qualifier);
    for (const auto& s : slot.secondary) {
        // Secondary identifiers are taken to be filled from the front, so the first incomplete one
        // ends the comparison.
        if (s.identifier.empty() || s.qualifier.empty()) break;
        if (s.identifier == identifier && s.qualifier == qualifier) return false;
    }
    return true;
}

void normalize_relationship(std::string& code, bool is_dental, bool is_5010) {
    // The dental mapping runs first and its result goes through the 5010 test below. With both
    // flags "43" becomes "19" and stays, while "23" becomes "76" and then "G8".
    if (is_dental) {
        if (code == "43" || code == "17" || code == "10") code = "19";
        else if (code == "23" || code == "24") code = "76";
    }
    if (is_5010) {
        static constexpr std::string_view kAllowed[] = {"01", "18", "19", "20", "21", "39", "40", "53"};
        bool allowed = false;
        for (auto a : kAllowed) allowed = allowed || code == a;
        // An empty code is not in the allowed list either, so it also becomes "G8".
        if (!allowed) code = "G8";
    }
}

// ---- Institutional provider identifiers -----------------------------------

namespace {

void clear_provider_id(ProviderIdEntry& e) {
    e.used = false;
    e.identifier.clear();
    e.qualifier.clear();
    e.other_payer_id.clear();
}

// Ends a provider identifier list built in place with `n` entries: the entry
// at n may hold a record that was passed over.
void finish_provider_ids(ProviderIdList& list, int n) {
    // Covers both leftovers of the previous build and a rejected record at n. With an old count of
    // 5 and n = 2, entries 2 to 4 are cleared; with an old count of 1, entry 2 alone.
    clear_entries(list, n, std::max(list.used, n + 1), clear_provider_id);
    list.used = n;
}

}  // namespace

ProviderIdList build_provider_ids(ClaimTable& table, std::string_view key, bool is_5010) {
    ProviderIdList list{};
    build_provider_ids(table, key, is_5010, list);
    return list;
}

void build_provider_ids(ClaimTable& table, std::string_view key, bool is_5010, ProviderIdList& list) {
    int n = 0;
    const RecordType type = it(81);
    for (int r = table.select_EMC_record(type, kFirst); r != 0 && n < kProviderIdListSize;
         r = table.select_EMC_record(type, kNext)) {
        // There is no parent test here: every type 81 record of the claim group with this key in
        // field 5 is a candidate.
        if (table.field_view_at(r, 5) != key) continue;
        // The record is written into slot n before it is checked. A rejected one leaves n alone,
        // so the next candidate overwrites it.
        ProviderIdEntry& e = list[static_cast<std::size_t>(n)];
        e.identifier.assign(table.field_view_at(r, 6).substr(0, 50));
        e.qualifier.assign(table.field_view_at(r, 7).substr(0, 3));
        if (is_5010 && !keep_5010_identifier(e.qualifier, {"XX", "ZZA", "PXC", "0B", "1G", "G2", "LU"}))
            continue;
        if (e.identifier.empty()) continue;
        e.used = false;
        // This overload reads no other payer identifier, so a value left in the slot by an earlier
        // build has to be removed.
        e.other_payer_id.clear();
        ++n;
    }
    finish_provider_ids(list, n);
}

ProviderIdList build_provider_ids(ClaimTable& table, RecordType child_type, int parent_record,
                                  std::string_view key, bool is_5010) {
    ProviderIdList list{};
    build_provider_ids(table, child_type, parent_record, key, is_5010, list);
    return list;
}

void build_provider_ids(ClaimTable& table, RecordType child_type, int parent_record, std::string_view key,
                        bool is_5010, ProviderIdList& list) {
    int n = 0;
    walk_children(table, child_type, parent_record, false, [] { return false; }, [&](int r) {
        // Returning true passes over a record and keeps the walk going. The fields here lie one
        // lower than in the type 81 records: key in 4, identifier in 5, qualifier in 6.
        if (table.field_view_at(r, 4) != key) return true;
        ProviderIdEntry& e = list[static_cast<std::size_t>(n)];
        e.identifier.assign(table.field_view_at(r, 5).substr(0, 50));
        e.qualifier.assign(table.field_view_at(r, 6).substr(0, 3));
        e.other_payer_id.assign(table.field_view_at(r, 7).substr(0, 30));
        if (is_5010 && !keep_5010_identifier(e.qualifier, {"XX", "0B", "1G", "G2", "LU"})) return true;
        if (e.identifier.empty()) return true;
        e.used = false;
        ++n;
        return n < kProviderIdListSize;
    });
    finish_provider_ids(list, n);
}

// Entries already used are skipped, so repeated calls with `mark` hand out each entry of a
// qualifier once. Without `mark` the same entry is found again.
int find_provider_id(ProviderIdList& list, std::string_view qualifier, int start, bool mark) {
    for (int i = start < 0 ? 0 : start; i < list.used; ++i) {
        if (list[i].used || list[i].qualifier != qualifier) continue;
        if (mark) list[i].used = true;
        return i;
    }
    return -1;
}

int choose_primary_id(ProviderIdList& list, bool mark, bool is_5010) {
    int i = find_provider_id(list, "XX", 0, mark);
    // With is_5010 nothing but "XX" can be primary, and the result is -1 when no unused "XX" is
    // left.
    if (i >= 0 || is_5010) return i;
    if ((i = find_provider_id(list, "24", 0, mark)) >= 0) return i;
    if ((i = find_provider_id(list, "34", 0, mark)) >= 0) return i;
    if ((i = find_provider_id(list, "EI", 0, mark)) >= 0) {
        // The entry takes its primary form even when `mark` is false, so a later call finds it
        // under "24". next_secondary_id does the reverse.
        list[i].qualifier = "24";
        return i;
    }
    if ((i = find_provider_id(list, "SY", 0, mark)) >= 0) {
        list[i].qualifier = "34";
        return i;
    }
    return -1;
}

// Each call hands out one more unused entry, until -1. Choose the primary with `mark` set first,
// or a "24" or "34" meant as primary can come out here as a secondary.
int next_secondary_id(ProviderIdList& list) {
    for (int i = 0; i < list.used; ++i) {
        ProviderIdEntry& e = list[i];
        if (e.used || e.qualifier == "XX" || e.identifier.empty()) continue;
        e.used = true;
        if (e.qualifier == "24") e.qualifier = "EI";
        else if (e.qualifier == "34") e.qualifier = "SY";
        return i;
    }
    return -1;
}

// ---- Institutional provider records ---------------------------------------

bool same_provider(const ProviderRecord& a, const ProviderRecord& b) {
    if (!a.identifier.empty() && a.identifier == b.identifier) return true;
    // Reached when the identifiers differ or are both empty. A single filled one is enough to tell
    // the providers apart, so names decide only when neither has an identifier.
    if ((!a.identifier.empty() || !b.identifier.empty()) && a.identifier != b.identifier) return false;
    return a.name == b.name && a.first_name == b.first_name && a.qualifier == b.qualifier;
}

// ---- Institutional service-line lists -------------------------------------

PaperworkList build_paperwork_list(ClaimTable& table, RecordType child_type, int parent_record) {
    PaperworkList list{};
    build_paperwork_list(table, child_type, parent_record, list);
    return list;
}

void build_paperwork_list(ClaimTable& table, RecordType child_type, int parent_record, PaperworkList& list) {
    int n = 0;
    walk_children(table, child_type, parent_record, false, [] { return false; }, [&](int r) {
        // Children of other kinds take no slot, so entries are numbered by PWK records and not by
        // children.
        if (table.field_view_at(r, 4) != "PWK") return true;
        PaperworkEntry& e = list[static_cast<std::size_t>(n++)];
        e.report_type.assign(table.field_view_at(r, 5));
        e.transmission_code.assign(table.field_view_at(r, 6));
        e.qualifier.assign(table.field_view_at(r, 7));
        e.control_number.assign(table.field_view_at(r, 9));
        e.description.assign(table.field_view_at(r, 10));
        return n < kPaperworkListSize;
    });
    // Empties what a longer previous list left behind: with 4 entries before and 1 now, entries 1
    // to 3. `list.used` must still hold the old count here, so it is set afterwards.
    clear_entries(list, n, list.used, [](PaperworkEntry& e) {
        e.report_type.clear();
        e.transmission_code.clear();
        e.qualifier.clear();
        e.control_number.clear();
        e.description.clear();
    });
    list.used = n;
}

LineAdjudicationList build_line_adjudication_list(ClaimTable& table, RecordType child_type,
                                                  int parent_record) {
    LineAdjudicationList list{};
    build_line_adjudication_list(table, child_type, parent_record, list);
    return list;
}

void build_line_adjudication_list(ClaimTable& table, RecordType child_type, int parent_record,
                                  LineAdjudicationList& list) {
    int n = 0;
    walk_children(table, child_type, parent_record, false, [] { return false; }, [&](int r) {
        // No child is filtered out, so one slot is used per record and the size test after it
        // keeps n within the list.
        LineAdjudicationEntry& e = list[static_cast<std::size_t>(n++)];
        e.key.assign(table.field_view_at(r, 5));
        e.payer_id.assign(table.field_view_at(r, 6));
        e.revenue_code.assign(table.field_view_at(r, 7));
        e.procedure_code.assign(table.field_view_at(r, 8));
        e.procedure_qualifier.assign(table.field_view_at(r, 9));
        // The four modifiers come from fields 10 to 13; a blank one is stored as an empty string
        // and keeps its position.
        for (int m = 0; m < 4; ++m) e.modifiers[static_cast<std::size_t>(m)].assign(table.field_view_at(r, 10 + m));
        e.paid_amount = implied_decimal(table.field_view_at(r, 14), 2);
        e.units = implied_decimal(table.field_view_at(r, 15), 3);
        e.line_number.assign(table.field_view_at(r, 16));
        e.adjudication_date.assign(table.field_view_at(r, 17));
        e.description.assign(table.field_view_at(r, 18));
        e.remaining_amount = implied_decimal(table.field_view_at(r, 19), 2);
        return n < kLineAdjudicationListSize;
    });
    // The strings are cleared one by one, modifiers included, because a field left out here would
    // carry over from an earlier service line.
    clear_entries(list, n, list.used, [](LineAdjudicationEntry& e) {
        for (std::string* text : {&e.key, &e.payer_id, &e.revenue_code, &e.procedure_code, &e.procedure_qualifier,
                                  &e.paid_amount, &e.units, &e.line_number, &e.adjudication_date, &e.description,
                                  &e.remaining_amount}) {
            text->clear();
        }
        for (std::string& modifier : e.modifiers) modifier.clear();
    });
    list.used = n;
}

}  // namespace emc
