// SPDX-License-Identifier: Apache-2.0
// Small fixed-size tables gathered from repeating EMC records (reference
// numbers, payer amounts, claim adjustments, provider identifiers, line
// attachments and adjudications), the searches over them, and the qualifier
// tests the provider writers share.
//
// Every builder walks the records of one type in file order and moves that
// type's cursor. Text fields are cut to the width of their table column;
// amounts are kept whole.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "emc/claim_table.h"
#include "emc/provider_slot.h"

namespace emc {

// ---- Reference code lists -------------------------------------------------

struct CodeListEntry {
    std::string value;           // up to 50 characters; empty: the entry holds nothing
    std::string qualifier;       // up to 3
    std::string other_payer_id;  // up to 30
};

inline constexpr int kCodeListSize = 25;
// The entries, and where the filled part ends: entries from `used` on are
// empty, so searches stop there (a list built by build_code_list knows it;
// any other list is searched whole).
struct ClaimCodeList : std::array<CodeListEntry, kCodeListSize> {
    int used = kCodeListSize;
};

inline constexpr int kClaimCodes = 0;  // DAM records of the current DA0: fields 6, 7, 8
inline constexpr int kLineCodes = 1;   // JAN records of the current FA0: fields 7, 8, 9

// Builds a code list (professional). In mode kClaimCodes an entry with a
// value and no qualifier gets "9F" when EA0-24 is filled and "G1" otherwise.
ClaimCodeList build_code_list(ClaimTable& table, int mode, bool ea0_24_not_empty);
// The same into an existing list, whose entries are emptied first (their
// buffers are kept: the line list is built for every service line).
void build_code_list(ClaimTable& table, int mode, bool ea0_24_not_empty, ClaimCodeList& list);
// Empties every entry of a list in place.
void clear_code_list(ClaimCodeList& list);

// First position from `start` (to 24) whose qualifier equals `qualifier` and,
// when `value` is not empty, whose value equals `value`; -1 when none.
int find_code(const ClaimCodeList& list, std::string_view qualifier, std::string_view value, int start);

// The first entry with the qualifier whose value is not empty; nullptr when none.
const CodeListEntry* find_filled_code(const ClaimCodeList& list, std::string_view qualifier);

// ---- Payer amounts --------------------------------------------------------

struct AmountEntry {
    std::string qualifier;  // up to 3
    std::string amount;     // implied_decimal with 2 decimals; "Z" an explicit zero
};

inline constexpr int kAmountTableSize = 51;
using AmountTable = std::array<AmountEntry, kAmountTableSize>;

// DC2 records of the current DA0 (professional) or 39 records of the current
// 30 (institutional): field pairs 5/6, 7/8, ... 43/44 as (qualifier,
// amount), up to the first pair with an empty qualifier in each record. With
// mark_zero an amount that converts to "0" is stored as "Z".
AmountTable build_amount_table(ClaimTable& table, bool mark_zero = false);
// The same into an existing table, whose entries are emptied first (their
// buffers are kept).
void build_amount_table(ClaimTable& table, bool mark_zero, AmountTable& out);

// First position from `start` (to 50) whose qualifier equals; -1 when none.
int find_amount(const AmountTable& table, std::string_view qualifier, int start);

// ---- Claim adjustments ----------------------------------------------------

struct AdjustmentEntry {
    std::string group_code;   // up to 2
    std::string reason_code;  // up to 5
    std::string amount;       // implied_decimal with 2 decimals
    std::string quantity;     // implied_decimal with 3 decimals
};

inline constexpr int kAdjustmentTableSize = 595;
// The adjustments in record order, at most kAdjustmentTableSize.
using AdjustmentTable = std::vector<AdjustmentEntry>;

// DC1 records of the current DA0 (professional) or 38 records of the current
// 30 (institutional): groups of four fields 5-8, 9-12, ... 41-44, up to the
// first group with an empty group code in each record.
AdjustmentTable build_adjustment_table(ClaimTable& table);

// Professional line adjustments of one adjudicating payer: every FC2 record
// of the claim whose parent is the current FA0 and whose FC2-5 equals `key`;
// groups 7-10, 11-14, ... 43-46.
AdjustmentTable build_line_adjustment_table(ClaimTable& table, std::string_view key);

// Institutional line adjustments: the `child_type` records (59 or 69) of the
// service record `parent_record` whose field 5 equals `key`; groups 7-10 ...
// 43-46. The walk passes over the records of earlier service records and
// stops at a record of a later one or at a greater key of this one.
AdjustmentTable build_line_adjustment_table(ClaimTable& table, RecordType child_type, int parent_record,
                                            std::string_view key);

// First position from `start` whose group code equals; -1 when none.
int find_adjustment(const AdjustmentTable& table, std::string_view group_code, int start);

// ---- Qualifier tests (professional provider writers) ----------------------

// 0 for an empty qualifier, 1 for the primary identifier qualifiers "24",
// "34" and "XX", 2 for any other.
int qualifier_class(std::string_view qualifier);

// Trims the qualifier in place and rewrites "1A", "1B", "1C", "1D", "1E" and
// "1H" as "G2"; then whether "|" qualifier "|" occurs in `list`, a text such
// as "|EI|SY|ZZ|PXC|0B|1G|G2|LU|".
bool qualifier_in_list(std::string& qualifier, std::string_view list);

// Whether a (qualifier, identifier) pair is not yet carried by the slot:
// primary-class qualifiers compare with the slot's primary identifier, the
// others with its secondary identifiers. Empty parts give false.
bool identifier_is_new(const ProviderSlot& slot, std::string_view qualifier, std::string_view identifier);

// Subscriber relationship code as the version wants it: dental claims map
// "43", "17", "10" to "19" and "23", "24" to "76"; 005010 turns every code
// other than "01", "18", "19", "20", "21", "39", "40", "53" into "G8".
void normalize_relationship(std::string& code, bool is_dental, bool is_5010);

// ---- Institutional provider identifiers -----------------------------------

struct ProviderIdEntry {
    bool used = false;
    std::string identifier;      // up to 50
    std::string qualifier;       // up to 3
    std::string other_payer_id;  // up to 30
};

inline constexpr int kProviderIdListSize = 21;
// The entries, and where the filled part ends: entries from `used` on are
// empty, so searches stop there (a list built here knows it; any other list
// is searched whole).
struct ProviderIdList : std::array<ProviderIdEntry, kProviderIdListSize> {
    int used = kProviderIdListSize;
};

// 81 records whose 81-5 equals `key`: identifier 81-6, qualifier 81-7. In
// 005010 "1A", "1B", "1C", "1D", "1H" become "G2" and only qualifiers
// beginning with "XX", "ZZA", "PXC", "0B", "1G", "G2" or "LU" are kept.
ProviderIdList build_provider_ids(ClaimTable& table, std::string_view key, bool is_5010);
// The same into an existing list (its buffers are kept: claim and line
// providers rebuild one for every role).
void build_provider_ids(ClaimTable& table, std::string_view key, bool is_5010, ProviderIdList& list);

// `child_type` records of `parent_record` whose field 4 equals `key`:
// identifier field 5, qualifier 6, other-payer identifier 7. In 005010 the
// same rewrite, keeping "XX", "0B", "1G", "G2" and "LU".
ProviderIdList build_provider_ids(ClaimTable& table, RecordType child_type, int parent_record,
                                  std::string_view key, bool is_5010);
void build_provider_ids(ClaimTable& table, RecordType child_type, int parent_record, std::string_view key,
                        bool is_5010, ProviderIdList& list);

// First entry from `start` (to 20) not yet used whose qualifier equals;
// marked used when `mark`. -1 when none.
int find_provider_id(ProviderIdList& list, std::string_view qualifier, int start, bool mark);

// "XX"; in 004010 when there is none: "24", "34", "EI" (rewritten "24"),
// "SY" (rewritten "34"). -1 when none.
int choose_primary_id(ProviderIdList& list, bool mark, bool is_5010);

// The first entry not yet used, not "XX", with an identifier; marks it used
// and rewrites "24" as "EI" and "34" as "SY". -1 when none.
int next_secondary_id(ProviderIdList& list);

// ---- Institutional provider records ---------------------------------------

struct ProviderRecord {
    std::string name;        // up to 60
    std::string first_name;  // up to 35
    std::string identifier;  // up to 50
    std::string qualifier;

    void clear() { *this = ProviderRecord{}; }
};

// Same provider: equal identifiers when the first has one; different when
// either has one and they differ; otherwise equal names, first names and
// qualifiers.
bool same_provider(const ProviderRecord& a, const ProviderRecord& b);

// ---- Institutional service-line lists -------------------------------------

struct PaperworkEntry {
    std::string report_type;        // field 5
    std::string transmission_code;  // field 6
    std::string qualifier;          // field 7, identifier qualifier
    std::string control_number;     // field 9
    std::string description;        // field 10
};

inline constexpr int kPaperworkListSize = 11;
// Entries from `used` on are empty.
struct PaperworkList : std::array<PaperworkEntry, kPaperworkListSize> {
    int used = kPaperworkListSize;
};

// `child_type` records (55 or 65) of `parent_record` whose field 4 is "PWK",
// in file order.
PaperworkList build_paperwork_list(ClaimTable& table, RecordType child_type, int parent_record);
// The same into an existing list, whose buffers are kept.
void build_paperwork_list(ClaimTable& table, RecordType child_type, int parent_record, PaperworkList& list);

struct LineAdjudicationEntry {
    std::string key;                  // field 5
    std::string payer_id;             // field 6
    std::string revenue_code;         // field 7
    std::string procedure_code;       // field 8
    std::string procedure_qualifier;  // field 9
    std::array<std::string, 4> modifiers;  // fields 10-13
    std::string paid_amount;          // field 14, 2 decimals
    std::string units;                // field 15, 3 decimals
    std::string line_number;          // field 16
    std::string adjudication_date;    // field 17
    std::string description;          // field 18
    std::string remaining_amount;     // field 19, 2 decimals
};

inline constexpr int kLineAdjudicationListSize = 26;
// Entries from `used` on are empty.
struct LineAdjudicationList : std::array<LineAdjudicationEntry, kLineAdjudicationListSize> {
    int used = kLineAdjudicationListSize;
};

// `child_type` records (58 or 68) of `parent_record`, in file order.
LineAdjudicationList build_line_adjudication_list(ClaimTable& table, RecordType child_type,
                                                  int parent_record);
// The same into an existing list, whose buffers are kept.
void build_line_adjudication_list(ClaimTable& table, RecordType child_type, int parent_record,
                                  LineAdjudicationList& list);

}  // namespace emc
