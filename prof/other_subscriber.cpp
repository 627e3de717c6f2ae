// SPDX-License-Identifier: Apache-2.0
#include "prof/other_subscriber.h"

#include <cstddef>
#include <string_view>

#include "emc/conversions.h"
#include "prof/billing_provider.h"
#include "prof/run_context.h"
#include "prof/segment_helpers.h"

namespace prof {

namespace {

namespace rt = emc::rt;

// The payer's amount of a qualifier as an element value: empty when the
// table has none; the explicit-zero mark of the table is a plain 0 here.
std::string payer_amount(const ProfRun& run, std::string_view qualifier) {
    const auto& table = run.other_subscriber.amounts;
    int position = emc::find_amount(table, qualifier, 0);
    // A negative position means no pair was found, so this test has to come before the cast to
    // size_t and the indexing below.
    if (position < 0) return {};
    const std::string& amount = table[static_cast<std::size_t>(position)].amount;
    return amount == "Z" ? std::string("0") : amount;
}

}  // namespace

void SBR_2320(ProfRun& run) {
    const auto& v = run.version;
    std::string responsibility = payer_responsibility(run.field(rt::DA0, 2));
    std::string relationship = run.field(rt::DA0, 17);
    emc::normalize_relationship(relationship, v.IsDental, v.Is5010);
    std::string group_number = run.field(rt::DA0, 41);
    std::string group_name = run.field(rt::DA0, 43);
    // DA0-42 stands in for an empty DA0-43, except in 005010 when a group number is present. With
    // number "123" and DA0-43 empty, 004010 sends DA0-42 as SBR04 while 005010 leaves SBR04 empty.
    if (group_name.empty() && !(v.Is5010 && !group_number.empty())) group_name = run.field(rt::DA0, 42);
    group_name = without_delimiter_marks(group_name);

    auto& seg = run.seg;
    seg.add("SBR");
    seg.add(responsibility);
    seg.add(relationship);
    seg.addf("%.30s", group_number.c_str());
    seg.addf("%.60s", group_name.c_str());
    seg.add(v.IsDental && !v.Is5010 ? std::string() : run.field(rt::DA0, 6));
    // The three empty elements hold SBR06 to SBR08, so that DA0-35 lands in SBR09.
    seg.add("");
    seg.add("");
    seg.add("");
    seg.add(run.view(rt::DA0, 35));
    seg.emit_segment(1, 0);
}

void CAS_2320(ProfRun& run) {
    write_adjustment_cas(run, emc::build_adjustment_table(run.emc));
}

// Replaces the whole table. It has to run for the current payer before MOA_2320 or
// write_payer_amounts, which would otherwise read what an earlier call left behind.
void build_payer_amount_table(ProfRun& run) {
    run.other_subscriber.amounts = emc::build_amount_table(run.emc, true);
}

void DMG_2320(ProfRun& run) {
    if (run.Is5010()) return;
    // DMG01 "D8" goes with a date: without one there is nothing to write.
    if (run.view(rt::DA0, 24).empty()) return;
    auto& seg = run.seg;
    seg.add("DMG");
    seg.add("D8");
    seg.add(run.view(rt::DA0, 24));
    seg.addf("%.1s", run.field(rt::DA0, 23).c_str());
    seg.emit_segment(1, 7);
}

void OI_2320(ProfRun& run) {
    const auto& v = run.version;
    std::string signature_source = run.field(rt::DA0, 16);
    // OI04 is left empty for dental claims. On professional claims 005010 keeps only "P", while
    // 004010 passes on the first character of whatever DA0-16 holds.
    if (v.IsDental || (v.Is5010 && signature_source != "P")) signature_source.clear();
    std::string release = run.field(rt::EA0, 13);
    // The default is filled in before release_of_information sees the value, so that function gets
    // one character even when EA0-13 is empty: "Y" in 005010, "N" in 004010.
    if (release.empty()) release = v.Is5010 ? "Y" : "N";
    release = release_of_information(run, emc::cut_to(release, 1));

    auto& seg = run.seg;
    seg.add("OI");
    seg.add("");
    seg.add("");
    seg.addf("%.1s", run.field(rt::DA0, 15).c_str());
    seg.addf("%.1s", signature_source.c_str());
    seg.add("");
    seg.addf("%.1s", release.c_str());
    seg.emit_segment(1, 3);
}

void MOA_2320(ProfRun& run) {
    const auto& v = run.version;
    if (v.IsDental && !v.Is5010) return;
    auto& seg = run.seg;
    seg.add("MOA");
    seg.add(payer_amount(run, "M01"));
    seg.add(payer_amount(run, "M02"));
    // DC0-4 to DC0-8 fill MOA03 to MOA07 in order; an empty field still adds its element and keeps
    // the later ones in place.
    for (int field = 4; field <= 8; ++field) seg.add(run.view(rt::DC0, field));
    // Dental claims get an empty MOA08 rather than no element, because skipping it would move the
    // "M09" amount into MOA08.
    seg.add(v.IsDental ? std::string() : payer_amount(run, "M08"));
    seg.add(payer_amount(run, "M09"));
    seg.emit_segment(1, 4);
}

// Has to run before find_payer_code and the REF writers that read this list; each call replaces
// the previous payer's entries.
void build_payer_code_list(ProfRun& run) {
    bool referral = !run.field(rt::EA0, 24).empty();
    run.other_subscriber.codes = emc::build_code_list(run.emc, emc::kClaimCodes, referral);
}

const emc::CodeListEntry* find_payer_code(const ProfRun& run, const std::string& qualifier) {
    return emc::find_filled_code(run.other_subscriber.codes, qualifier);
}

void NM1_2330A(ProfRun& run) {
    // Starts the NM1 and leaves it open, so that "MI" and the DA0-44 identifier can follow as
    // NM108 and NM109 before the segment is emitted.
    add_subscriber_name(run);
    auto& seg = run.seg;
    seg.add("MI");
    seg.addf("%.80s", run.field(rt::DA0, 44).c_str());
    seg.emit_segment(1, 0);
}

void N3_2330A(ProfRun& run) {
    std::string line1 = run.field(rt::DA2, 21);
    // The first address line decides for the whole segment: a filled DA2-22 alone writes nothing.
    if (line1.empty()) return;
    write_N3(run, line1, run.field(rt::DA2, 22));
}

void N4_2330A(ProfRun& run) {
    std::string city = run.field(rt::DA2, 23);
    if (city.empty()) return;
    write_N4(run, city, run.field(rt::DA2, 7), run.field(rt::DA2, 8), run.field(rt::DA2, 20));
}

void NM1_2330B(ProfRun& run) {
    write_payer_NM1(run);
}

void N3_2330B(ProfRun& run) {
    if (!run.Is5010()) return;
    std::string line1 = run.field(rt::DA1, 40);
    if (line1.empty()) return;
    write_N3(run, line1, run.field(rt::DA1, 41));
}

void N4_2330B(ProfRun& run) {
    if (!run.Is5010()) return;
    std::string city = run.field(rt::DA1, 42);
    if (city.empty()) return;
    // No country here: the empty N404 is a trailing element and is dropped.
    write_N4(run, city, run.field(rt::DA1, 7), run.field(rt::DA1, 8), "");
}

void NM1_2330C(ProfRun& run) {
    if (run.Is5010()) return;
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("QC");
    seg.add("1");
    // Five empty elements, NM103 to NM107, keep "MI" at NM108.
    for (int element = 3; element <= 7; ++element) seg.add("");
    seg.add("MI");
    seg.addf("%.80s", run.field(rt::DA0, 34).c_str());
    // "NM1*QC*1******MI" alone (no identifier) is not written.
    seg.emit_segment(1, 17);
}

}  // namespace prof
