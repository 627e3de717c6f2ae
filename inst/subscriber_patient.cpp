// SPDX-License-Identifier: Apache-2.0
#include "inst/subscriber_patient.h"

#include <string_view>

#include "emc/claim_table.h"
#include "inst/run_context.h"
#include "x12out/claim_segments.h"

namespace inst {

namespace {

using emc::it;
using x12out::add_cut_and_trim;
using x12out::first_char;
using x12out::postal_code_rule;
using x12out::starts_with;
using x12out::version_width;

// The patient is the subscriber: relationship 30-18 "18".
bool patient_is_subscriber(InstRun& run) { return run.view(it(30), 18) == "18"; }

// A date field that holds no date: empty or zeros.
bool no_date(const std::string& date) { return date.empty() || starts_with(date, "00000000"); }

// The reference pairs of the payer record that the subscriber REFs read:
// (qualifier 30-48, identifier 30-47) and (30-50, 30-49).
constexpr int kSubscriberPairs[2][2] = {{48, 47}, {50, 49}};

// Both callers test the identifier for being empty before they come here, since nothing in this
// function does. The qualifier keeps at most 3 characters; the identifier's limit is chosen by
// version from 30 and 50.
void write_reference(InstRun& run, const std::string& qualifier, const std::string& identifier) {
    run.seg.add("REF");
    run.seg.add_at_most(qualifier, 3);
    add_cut_and_trim(run, identifier, version_width(run, 30, 50));
    run.seg.emit_segment(1, 0);
}

}  // namespace

// Takes the next number from the HL counter it shares with HL_2000C and keeps it as the parent
// number for the patient level. It must therefore run before HL_2000C, and after billing_hl has
// been set. With the counter at 1 and billing_hl at 1, the subscriber becomes HL 2 under 1, and a
// patient written next becomes HL 3 under 2.
void HL_2000B(InstRun& run) {
    unsigned long number = ++run.env.counters.hl;
    run.subscriber.subscriber_hl = number;
    auto& seg = run.seg;
    seg.add("HL");
    seg.addf("%lu", number);
    seg.addf("%lu", run.billing.billing_hl);
    seg.add("22");
    // No patient level below a subscriber who is the patient.
    seg.addf("%d", starts_with(run.field(it(30), 18), "18") ? 0 : 1);
    seg.emit_segment(1, 2);
}

void SBR_2000B(InstRun& run) {
    auto& seg = run.seg;
    seg.add("SBR");
    seg.addf("%s", x12out::payer_responsibility(run.field(it(30), 2)).c_str());
    // Left empty for any other relationship, which PAT_2000C then reports at the patient level.
    seg.add(patient_is_subscriber(run) ? "18" : "");
    // A group number "UNKNOWN..." counts as none; the plan name 30-43 stands
    // in for 30-34 only without a group number.
    std::string group_number = run.field(it(30), 42);
    // Clearing must come before the plan name test below. With 30-42 "UNKNOWN1", 30-34 empty and
    // 30-43 "GOLD", SBR03 stays empty and SBR04 becomes "GOLD"; were the text kept, the plan name
    // would not be used.
    if (starts_with(group_number, "UNKNOWN")) group_number.clear();
    seg.add_at_most(group_number, 30);
    std::string group_name = run.field(it(30), 34);
    if (group_name.empty() && group_number.empty()) group_name = run.field(it(30), 43);
    seg.add_at_most(group_name, 60);
    // SBR05 to SBR08 stay empty so that 30-33 lands in SBR09.
    for (int i = 0; i < 4; ++i) seg.add("");
    seg.addf("%s", run.field(it(30), 33).c_str());
    seg.emit_segment(1, 0);
}

void NM1_2010BA(InstRun& run) {
    const auto& v = run.version;
    std::string last = run.field(it(30), 38), first = run.field(it(30), 39);
    std::string middle = run.field(it(30), 40), suffix = run.field(it(30), 41);
    // A last name alone marks an organisation; a first name, middle name or suffix makes it a
    // person.
    bool person = !first.empty() || !middle.empty() || !suffix.empty();
    // 005010: only a subscriber with relationship "20" (employee) may be an
    // organisation.
    if (v.Is5010 && run.view(it(30), 18) != "20") person = true;

    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("IL");
    seg.add(person ? "1" : "2");
    add_cut_and_trim(run, last, version_width(run, 35, 60));
    add_cut_and_trim(run, first, version_width(run, 25, 35));
    seg.add_at_most(middle, 25);
    seg.add("");
    seg.add_at_most(suffix, 10);
    // The identifier pair NM108 and NM109 is dropped only for an organisation in a 005010 version
    // that is neither Is5010Base nor Is5010A1. In every other case it is added, without a test for
    // an empty 30-44.
    if (person || !v.Is5010 || v.Is5010Base || v.Is5010A1) {
        seg.add("MI");
        seg.add_at_most(run.view(it(30), 44), 80);
    }
    seg.emit_segment(1, 0);
}

void N3_2010BA(InstRun& run) {
    auto& seg = run.seg;
    seg.add("N3");
    seg.add_at_most(run.view(it(31), 18), 55);
    seg.add_at_most(run.view(it(31), 19), 55);
    seg.emit_segment(1, 2);
}

void N4_2010BA(InstRun& run) {
    auto& seg = run.seg;
    seg.add("N4");
    seg.add_at_most(run.view(it(31), 20), 30);
    seg.add_at_most(run.view(it(31), 7), 2);
    // The postal code rule sees the whole field; the cut to 11 characters applies to its result.
    seg.add_at_most(postal_code_rule(run.field(it(31), 8)), 11);
    seg.add_at_most(run.view(it(31), 17), 3);
    seg.emit_segment(1, 2);
}

// Birth date and sex fall back to the claim header independently, so one may come from record 30
// and the other from record 20.
void DMG_2010BA(InstRun& run) {
    bool self = patient_is_subscriber(run);
    // A subscriber who is the patient has the patient's birth date and sex
    // when the payer record has none.
    std::string birth_date = run.field(it(30), 27);
    if (no_date(birth_date) && self) birth_date = run.field(it(20), 8);
    std::string sex = "U";
    char insured_sex = first_char(run.field(it(30), 15));
    // A "U" in the payer record counts as an answer and stops the fallback: 30-15 "U" with 20-7
    // "F" gives "U", while an empty 30-15 gives "F" if the patient is the subscriber.
    if (insured_sex == 'M' || insured_sex == 'F' || insured_sex == 'U') {
        sex = std::string(1, insured_sex);
    } else if (self) {
        std::string patient_sex = run.field(it(20), 7);
        char c = first_char(patient_sex);
        if (c == 'M' || c == 'F') sex = patient_sex;
    }
    // Tested after the fallback, so it covers the patient's date too. Without a date the sex is
    // not written either.
    if (no_date(birth_date)) return;
    auto& seg = run.seg;
    seg.add("DMG");
    seg.add("D8");
    seg.addf("%s", birth_date.c_str());
    seg.add_at_most(sex, 1);
    seg.emit_segment(1, 0);
}

// Writes up to two REFs, one for each pair that qualifies. A "Y4" pair is passed over here and
// belongs to REF_2010BA_CA_Y4.
void REF_2010BA(InstRun& run) {
    for (const auto& pair : kSubscriberPairs) {
        std::string qualifier = run.field(it(30), pair[0]);
        std::string identifier = run.field(it(30), pair[1]);
        if (identifier.empty()) continue;
        // Social security number; the group and insurance policy numbers
        // only in 004010.
        if (qualifier == "SY" || (!run.Is5010() && (qualifier == "23" || qualifier == "IG"))) {
            write_reference(run, qualifier, identifier);
        }
    }
}

// Writes one REF at most, from the first "Y4" pair that has an identifier. A "Y4" pair without one
// does not end the search, so the second pair can still supply it.
void REF_2010BA_CA_Y4(InstRun& run) {
    for (const auto& pair : kSubscriberPairs) {
        std::string identifier = run.field(it(30), pair[1]);
        if (run.view(it(30), pair[0]) != "Y4" || identifier.empty()) continue;
        write_reference(run, "Y4", identifier);
        return;
    }
}

void NM1_2010BB(InstRun& run) {
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("PR");
    seg.add("2");
    add_cut_and_trim(run, run.field(it(30), 35), version_width(run, 35, 60));
    // NM104 to NM107 are name parts that an organisation lacks; the blanks put "PI" in NM108.
    for (int i = 0; i < 4; ++i) seg.add("");
    seg.add("PI");
    std::string payer_identifier = run.field(it(30), 29);
    // 30-5 is used only when 30-29 is empty.
    if (payer_identifier.empty()) payer_identifier = run.field(it(30), 5);
    seg.add_at_most(payer_identifier, 80);
    seg.emit_segment(1, 0);
}

void N3_2010BB(InstRun& run) {
    std::string line1 = run.field(it(32), 11);
    // The first address line decides: a 32-12 without a 32-11 is not written.
    if (line1.empty()) return;
    auto& seg = run.seg;
    seg.add("N3");
    seg.add_at_most(line1, 55);
    seg.add_at_most(run.view(it(32), 12), 55);
    seg.emit_segment(1, 2);
}

void N4_2010BB(InstRun& run) {
    std::string city = run.field(it(32), 13), state = run.field(it(32), 8), postal = run.field(it(32), 9);
    // All three are needed; the postal code is tested before its rule.
    if (city.empty() || state.empty() || postal.empty()) return;
    auto& seg = run.seg;
    seg.add("N4");
    seg.add_at_most(city, 30);
    seg.addf("%s", state.c_str());
    seg.addf("%s", postal_code_rule(postal).c_str());
    seg.emit_segment(1, 2);
}

// Names the number HL_2000B stored as its parent. Its own number is not kept, and HL04 "0" says
// that no level follows below it.
void HL_2000C(InstRun& run) {
    unsigned long number = ++run.env.counters.hl;
    auto& seg = run.seg;
    seg.add("HL");
    seg.addf("%lu", number);
    seg.addf("%lu", run.subscriber.subscriber_hl);
    seg.add("23");
    seg.add("0");
    seg.emit_segment(1, 2);
}

void PAT_2000C(InstRun& run) {
    std::string relationship = run.field(it(30), 18);
    if (run.Is5010()) {
        static constexpr std::string_view kCodes[] = {"01", "19", "20", "21", "39", "40", "53", "G8"};
        bool known = false;
        for (std::string_view code : kCodes) known = known || relationship == code;
        // In 005010 a code outside the list, an empty one included, becomes "G8": "01" stays, "03"
        // turns into "G8". In 004010 the field passes unchanged.
        if (!known) relationship = "G8";
    }
    auto& seg = run.seg;
    seg.add("PAT");
    seg.add(relationship);
    seg.emit_segment(1, 0);
}

void NM1_2010CA(InstRun& run) {
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("QC");
    seg.add("1");
    add_cut_and_trim(run, run.field(it(25), 4), version_width(run, 35, 60));
    add_cut_and_trim(run, run.field(it(25), 5), version_width(run, 25, 35));
    seg.add_at_most(run.view(it(25), 6), 25);
    seg.add("");
    seg.add_at_most(run.view(it(25), 7), 10);
    std::string patient_identifier = run.field(it(30), 32);
    // In 005010 the patient's NM1 ends with the suffix; the identifier 30-32 goes out only in
    // 004010, and "MI" only together with it.
    if (!run.Is5010() && !patient_identifier.empty()) {
        seg.add("MI");
        seg.add_at_most(patient_identifier, 80);
    }
    seg.emit_segment(1, 0);
}

void N3_2010CA(InstRun& run) {
    auto& seg = run.seg;
    seg.add("N3");
    seg.add_at_most(run.view(it(25), 8), 55);
    seg.add_at_most(run.view(it(25), 9), 55);
    seg.emit_segment(1, 0);
}

// The address is drawn from two records: the city from the patient record 25, but state, postal
// code and country from the claim header 20.
void N4_2010CA(InstRun& run) {
    auto& seg = run.seg;
    seg.add("N4");
    seg.add_at_most(run.view(it(25), 10), 30);
    seg.add_at_most(run.view(it(20), 15), 2);
    seg.add_at_most(postal_code_rule(run.field(it(20), 16)), 11);
    seg.add_at_most(run.view(it(20), 54), 3);
    seg.emit_segment(1, 0);
}

void DMG_2010CA(InstRun& run) {
    // DMG01 "D8" goes with a date: without one there is nothing to write.
    if (run.field(it(20), 8).empty()) return;
    auto& seg = run.seg;
    seg.add("DMG");
    seg.add("D8");
    seg.addf("%s", run.field(it(20), 8).c_str());
    seg.add_at_most(run.view(it(20), 7), 1);
    seg.emit_segment(1, 0);
}

}  // namespace inst
