// SPDX-License-Identifier: Apache-2.0
#include "prof/subscriber_patient.h"

#include <cstddef>
#include <string_view>

#include "emc/conversions.h"
#include "prof/run_context.h"
#include "prof/segment_helpers.h"

namespace prof {

namespace {

namespace rt = emc::rt;

// The patient is the subscriber (relationship "18").
bool patient_is_subscriber(const ProfRun& run) { return starts_with(run.SubscriberRelationship, "18"); }

// REF through the claim REF writer from the first entry with the qualifier.
bool reference_from_code_list(ProfRun& run, const char* qualifier, const char* written_as) {
    // A true result means a filled entry was found and passed to REF_2300. What REF_2300 then does
    // with the value is not reported back, so callers that count references count entries, not
    // segments.
    const emc::CodeListEntry* entry = find_claim_code(run, qualifier);
    if (entry == nullptr) return false;
    REF_2300(run, written_as, entry->value);
    return true;
}

// The leading decimal digits of a text as a number (blanks before them are
// skipped); saturates instead of overflowing.
unsigned long leading_number(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    unsigned long value = 0;
    // The npos test comes first because an empty or all-blank text has no start position. Reading
    // stops at the first character that is not a digit: " 150.5" gives 150, while "abc" and an
    // empty text give 0.
    for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > 999999999UL) break;
        value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    }
    return value;
}

// The patient's weight for PAT07/PAT08: the first line with a GU0 weight,
// else the first FA0 weight, else CA0-64; "000" counts as none. Moves the
// current FA0.
unsigned long patient_weight(ProfRun& run) {
    auto filled = [](const std::string& w) { return !w.empty() && w != "000"; };
    std::string source;
    // GU0 is read through the current FA0 (its first GU0).
    for (int type : {rt::GU0, rt::FA0}) {
        int field = type == rt::GU0 ? 17 : 44;
        for (int line = run.emc.select_EMC_record(rt::FA0, emc::kFirst); line != 0 && source.empty();
             line = run.emc.select_EMC_record(rt::FA0, emc::kNext)) {
            std::string weight = run.field(type, field);
            if (filled(weight)) source = weight;
        }
        if (!source.empty()) break;
    }
    if (source.empty()) {
        std::string weight = run.field(rt::CA0, 64);
        if (filled(weight)) source = weight;
    }
    // With no weight found, source is still empty and the result is 0, which add_patient_condition
    // takes as no weight.
    return leading_number(source);
}

// PAT05 to PAT09, shared by both PAT segments.
void add_patient_condition(ProfRun& run) {
    auto& seg = run.seg;
    std::string death_date = run.field(rt::CA0, 21);
    // The format qualifier and the date are filled or left empty together.
    seg.add(death_date.empty() ? "" : "D8");
    seg.add(death_date);
    unsigned long weight = patient_weight(run);
    if (weight > 0) {
        seg.add("01");
        seg.addf("%lu", weight);
    } else {
        // The two empty elements hold the places of unit and weight, so that the indicator after
        // them stays in PAT09.
        seg.add("");
        seg.add("");
    }
    seg.add(first_char(run.field(rt::CA0, 42)) == 'Y' ? "Y" : "");
}

}  // namespace

// Opens the subscriber level and settles what the later writers rely on: the level numbers, the
// dependent flag, the second payer flag and the current DA0. It has to run before the other 2000B,
// 2010B and 2000C writers of the same subscriber.
void HL_2000B(ProfRun& run) {
    auto& st = run.subscriber;
    auto& table = run.emc;
    // HL_2000C draws from the same counter, so the numbers run on through the file: with the
    // counter at 4, the subscriber becomes 5 and a dependent patient 6.
    st.subscriber_level = ++run.env.counters.hl;
    st.patient_level = 0;
    st.dependent = true;

    int first = table.select_EMC_record(rt::DA0, emc::kFirst);
    int second = first != 0 ? table.next_of(first) : 0;
    st.second_payer = second != 0 && starts_with(table.field(rt::DA0, 1, second), "D");

    // The primary payer: the first of the first three DA0 records whose
    // DA0-4 begins with "P", else the first.
    st.primary_payer = first;
    // The walk looks at records by number and leaves the current DA0 alone. Without a DA0 record,
    // first is 0, the loop does not run and primary_payer stays 0.
    int candidate = first;
    for (int n = 0; n < 3 && candidate != 0; ++n, candidate = table.next_of(candidate)) {
        if (starts_with(table.field(rt::DA0, 4, candidate), "P")) {
            st.primary_payer = candidate;
            break;
        }
    }
    // Makes the chosen payer's DA0 current. This must come before the relationship is read below,
    // and SBR, NM1, DMG and PAT later take their DA0 fields from the current record too.
    if (st.primary_payer != 0) table.select_EMC_record(rt::DA0, st.primary_payer);

    run.SubscriberRelationship = run.field(rt::DA0, 17);
    if (patient_is_subscriber(run)) st.dependent = false;

    auto& seg = run.seg;
    seg.add("HL");
    seg.addf("%lu", st.subscriber_level);
    seg.addf("%lu", run.billing.level_number);
    seg.add("22");
    // "1" announces a patient level below this one. It follows the same flag that HL_2000C tests,
    // so the announcement and the level actually written agree.
    seg.add(st.dependent ? "1" : "0");
    seg.emit_segment(1, 0);
}

void SBR_2000B(ProfRun& run) {
    const auto& v = run.version;
    auto& seg = run.seg;
    std::string responsibility = payer_responsibility(run.field(rt::DA0, 2));
    std::string group_number = run.field(rt::DA0, 41);
    std::string group_name = run.field(rt::DA0, 43);
    // DA0-42 stands in only when both the group number and the group name are missing; a group
    // number alone leaves the name empty.
    if (group_name.empty() && group_number.empty()) group_name = run.field(rt::DA0, 42);
    group_name = without_delimiter_marks(group_name);
    bool dental4010 = v.IsDental && !v.Is5010;

    seg.add("SBR");
    seg.add(responsibility);
    // A dependent's relationship is left out here and goes into PAT01, written by PAT_2000C.
    seg.add(patient_is_subscriber(run) ? "18" : "");
    seg.addf("%.30s", group_number.c_str());
    seg.addf("%.60s", group_name.c_str());
    seg.add(dental4010 ? "" : run.field(rt::DA0, 6));
    if (dental4010) {
        char coverage = first_char(run.field(rt::CA0, 22));
        // The whole "or" chain is the condition of the choice. A second payer gives "1" whatever
        // the coverage is; without one, coverage '2' gives "1" and '3' gives "6".
        seg.add(run.subscriber.second_payer || coverage == '1' || coverage == '2' ? "1" : "6");
    } else {
        seg.add("");
    }
    seg.add("");
    seg.add("");
    seg.add(run.view(rt::DA0, 35));
    seg.emit_segment(1, 0);
}

// Carries the patient's condition data when the patient is the subscriber. For a dependent,
// PAT_2000C writes the same elements instead, so at most one of the two writes them.
void PAT_2000B(ProfRun& run) {
    if (run.subscriber.dependent || run.IsDental()) return;
    auto& seg = run.seg;
    seg.add("PAT");
    // PAT01 to PAT04 stay empty so that the shared part starts at PAT05.
    for (int element = 1; element <= 4; ++element) seg.add("");
    add_patient_condition(run);
    seg.emit_segment(1, 6);
}

void NM1_2010BA(ProfRun& run) {
    const auto& v = run.version;
    auto& seg = run.seg;
    bool person = add_subscriber_name(run);
    // The identifier pair is left out only for a subscriber that is not a person, in a 005010
    // version that is neither the base one nor dental A1. In 004010 it is added for persons and
    // organizations alike.
    if (person || !v.Is5010 || v.Is5010Base || (v.Is5010A1 && v.IsDental)) {
        seg.add("MI");
        seg.addf("%.80s", run.field(rt::DA0, 44).c_str());
    }
    seg.emit_segment(1, 0);
}

void N3_2010BA(ProfRun& run) {
    // When the patient is the subscriber, the address comes from the patient's record CA0,
    // otherwise from DA2. N4_2010BA and DMG_2010BA choose by the same flag.
    bool self = !run.subscriber.dependent;
    std::string line1 = self ? run.field(rt::CA0, 69) : run.field(rt::DA2, 21);
    std::string line2 = self ? run.field(rt::CA0, 70) : run.field(rt::DA2, 22);
    write_N3(run, line1, line2);
}

void N4_2010BA(ProfRun& run) {
    bool self = !run.subscriber.dependent;
    std::string city = self ? run.field(rt::CA0, 71) : run.field(rt::DA2, 23);
    std::string state = self ? run.field(rt::CA0, 14) : run.field(rt::DA2, 7);
    std::string postal = self ? run.field(rt::CA0, 15) : run.field(rt::DA2, 8);
    write_N4(run, city, state, postal, run.field(rt::DA2, 20));
}

void DMG_2010BA(ProfRun& run) {
    bool self = !run.subscriber.dependent;
    std::string birth_date = self ? run.field(rt::CA0, 8) : run.field(rt::DA0, 24);
    std::string sex = self ? run.field(rt::CA0, 9) : run.field(rt::DA0, 23);
    // Only a dependent's subscriber gets "U" for a missing or other code; a subscriber who is the
    // patient keeps the first character of CA0-9 as it stands.
    if (!self && !starts_with(sex, "M") && !starts_with(sex, "F")) sex = "U";
    // Without a usable birth date the whole segment is dropped, even if the sex is known.
    if (birth_date.empty() || starts_with(birth_date, "00000000")) return;
    auto& seg = run.seg;
    seg.add("DMG");
    seg.add("D8");
    seg.add(birth_date);
    seg.addf("%.1s", sex.c_str());
    seg.emit_segment(1, 0);
}

void REF_2010BA(ProfRun& run) {
    if (!run.Is5010()) {
        reference_from_code_list(run, "23", "23");
        reference_from_code_list(run, "IG", "IG");
    }
    reference_from_code_list(run, "SY", "SY");
}

bool REF_2010BA_CA_Y4(ProfRun& run) { return reference_from_code_list(run, "Y4", "Y4"); }

// Form 1 writes the subscriber's telephone from DA2 with name and extension. Any other form writes
// the patient's telephone from CA0-16, with PER02 empty and no extension.
void PER_2010BA(ProfRun& run, int form) {
    if (run.IsDental()) return;
    bool subscriber = form == 1;
    std::string name = subscriber ? run.field(rt::DA2, 24) : "";
    std::string telephone = subscriber ? run.field(rt::DA2, 9) : run.field(rt::CA0, 16);
    std::string extension = subscriber ? run.field(rt::DA2, 25) : "";
    if (telephone.empty() || zeros_only(telephone)) return;
    int n = version_width(run, 80, 256);
    auto& seg = run.seg;
    seg.add("PER");
    seg.add("IC");
    seg.addf("%.60s", name.c_str());
    seg.add("TE");
    add_cut_and_trim(run, telephone, n);
    if (!extension.empty()) {
        seg.add("EX");
        add_cut_and_trim(run, extension, n);
    }
    seg.emit_segment(1, 8);
}

void NM1_2010BB(ProfRun& run) {
    write_payer_NM1(run);
}

void N3_2010BB(ProfRun& run) {
    write_N3(run, run.field(rt::DA1, 40), run.field(rt::DA1, 41));
}

void N4_2010BB(ProfRun& run) {
    write_N4(run, run.field(rt::DA1, 42), run.field(rt::DA1, 7), run.field(rt::DA1, 8),
             "");
}

void REF_2010BB(ProfRun& run) {
    const auto& v = run.version;
    // At most three payer references from the claim code list.
    int handed = 0;
    for (const char* qualifier : {"2U", "FY", "NF"}) {
        if (handed < 3 && reference_from_code_list(run, qualifier, qualifier)) ++handed;
    }
    // The tax number takes a place only if one is left: when "2U", "FY" and "NF" are all found,
    // handed is 3 and it is skipped.
    if (handed < 3) {
        const char* tax_qualifier = v.Is5010 ? "EI" : "TJ";
        // An entry listed as "TJ" is preferred to one listed as "EI". Whichever is found goes out
        // under the qualifier of the version, so a "TJ" entry is written as "EI" in 005010.
        if (!reference_from_code_list(run, "TJ", tax_qualifier)) {
            reference_from_code_list(run, "EI", tax_qualifier);
        }
    }
    if (!v.Is5010) return;

    // 005010: the billing provider's "G2" and "LU" identifiers, at most two.
    const auto& secondary = run.billing.billing_slot.secondary;
    int n = version_width(run, 30, 50);
    auto& seg = run.seg;
    int written = 0;
    for (std::size_t i = 0; i < secondary.size(); ++i) {
        const auto& id = secondary[i];
        if (id.identifier.empty()) continue;
        if (id.qualifier != "G2" && id.qualifier != "LU") continue;
        seg.add("REF");
        seg.add(id.qualifier);
        add_cut_and_trim(run, id.identifier, n);
        // A segment that was not emitted does not count towards the limit of two.
        if (!seg.emit_segment(1, 0)) continue;
        ++written;
        // On dental claims the loop also ends after a reference written from any entry but the
        // first. Entries 0 and 1 can both be written, but if the first one written is entry 1, it
        // stays the only one.
        if (written >= 2 || (v.IsDental && i > 0)) break;
    }
}

// A first name in CB0-5 makes the party a person; without one it is written as an organization.
// The result tells whether there was a party to write, which N3_2010BC and N4_2010BC do not check
// themselves.
bool NM1_2010BC(ProfRun& run) {
    if (run.IsDental()) return false;
    std::string name = run.field(rt::CB0, 4);
    if (name.empty()) return false;
    std::string first_name = run.field(rt::CB0, 5);
    bool person = !first_name.empty();
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("QD");
    seg.add(person ? "1" : "2");
    add_cut_and_trim(run, name, version_width(run, 35, 60));
    if (person) {
        add_cut_and_trim(run, first_name, version_width(run, 25, 35));
        seg.addf("%.25s", run.field(rt::CB0, 6).c_str());
    }
    seg.emit_segment(1, 0);
    return true;
}

void N3_2010BC(ProfRun& run) {
    write_N3(run, run.field(rt::CB0, 7), run.field(rt::CB0, 8));
}

void N4_2010BC(ProfRun& run) {
    write_N4(run, run.field(rt::CB0, 9), run.field(rt::CB0, 10), run.field(rt::CB0, 11),
             run.field(rt::CB0, 14));
}

void HL_2000C(ProfRun& run) {
    auto& st = run.subscriber;
    // For a patient who is the subscriber no number is drawn, and patient_level keeps the 0 set by
    // HL_2000B.
    if (!st.dependent) return;
    st.patient_level = ++run.env.counters.hl;
    auto& seg = run.seg;
    seg.add("HL");
    seg.addf("%lu", st.patient_level);
    seg.addf("%lu", st.subscriber_level);
    seg.add("23");
    seg.add("0");
    seg.emit_segment(1, 0);
}

void PAT_2000C(ProfRun& run) {
    if (!run.subscriber.dependent) return;
    const auto& v = run.version;
    std::string relationship = run.field(rt::DA0, 17);
    // Changes the local copy in place; run.SubscriberRelationship is not touched.
    emc::normalize_relationship(relationship, v.IsDental, v.Is5010);
    auto& seg = run.seg;
    seg.add("PAT");
    seg.add(relationship);
    seg.add("");
    seg.add("");
    if (v.IsDental) {
        // PAT04 is filled only in 004010 dental. A 005010 dental PAT ends its elements at PAT03,
        // and neither dental form carries the condition elements.
        if (!v.Is5010) seg.add(run.view(rt::CA0, 18));
    } else {
        seg.add("");
        add_patient_condition(run);
    }
    seg.emit_segment(1, 5);
}

void NM1_2010CA(ProfRun& run) {
    if (!run.subscriber.dependent) return;
    auto& seg = run.seg;
    std::string member_id = run.field(rt::DA0, 34);
    seg.add("NM1");
    seg.add("QC");
    seg.add("1");
    add_cut_and_trim(run, run.field(rt::CA0, 65), version_width(run, 35, 60));
    add_cut_and_trim(run, run.field(rt::CA0, 66), version_width(run, 25, 35));
    seg.addf("%.25s", run.field(rt::CA0, 67).c_str());
    // NM106 stays empty so that CA0-68 lands in NM107.
    seg.add("");
    seg.addf("%.10s", run.field(rt::CA0, 68).c_str());
    // The patient's own member number from DA0-34 is written in 004010 only, and the "MI"
    // qualifier appears only together with a number.
    if (!run.Is5010() && !member_id.empty()) {
        seg.add("MI");
        seg.addf("%.80s", member_id.c_str());
    }
    seg.emit_segment(1, 0);
}

void N3_2010CA(ProfRun& run) {
    if (!run.subscriber.dependent) return;
    write_N3(run, run.field(rt::CA0, 69), run.field(rt::CA0, 70));
}

void N4_2010CA(ProfRun& run) {
    if (!run.subscriber.dependent) return;
    write_N4(run, run.field(rt::CA0, 71), run.field(rt::CA0, 14), run.field(rt::CA0, 15),
             run.field(rt::CA0, 45));
}

void DMG_2010CA(ProfRun& run) {
    if (!run.subscriber.dependent) return;
    // DMG01 "D8" goes with a date: without one there is nothing to write.
    if (run.view(rt::CA0, 8).empty()) return;
    auto& seg = run.seg;
    seg.add("DMG");
    seg.add("D8");
    seg.add(run.view(rt::CA0, 8));
    seg.addf("%.1s", run.field(rt::CA0, 9).c_str());
    seg.emit_segment(1, 0);
}

void build_claim_code_list(ProfRun& run) {
    bool ea0_24_filled = !run.field(rt::EA0, 24).empty();
    // Replaces the whole list. It must be built for the current claim before any writer that looks
    // up a code, or those writers would see the previous content.
    run.subscriber.ClaimCodeList = emc::build_code_list(run.emc, emc::kClaimCodes, ea0_24_filled);
}

const emc::CodeListEntry* find_claim_code(const ProfRun& run, std::string_view qualifier) {
    return emc::find_filled_code(run.subscriber.ClaimCodeList, qualifier);
}

// Writes at most one reference: "SYP" is tried only when there is no "1W" entry. "SYP" is a key of
// the code list alone and goes out as "SY"; REF_2010BA looks up the separate "SY" key.
bool write_patient_identifier_reference(ProfRun& run) {
    if (reference_from_code_list(run, "1W", "1W")) return true;
    return reference_from_code_list(run, "SYP", "SY");
}

}  // namespace prof
