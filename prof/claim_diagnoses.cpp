// SPDX-License-Identifier: Apache-2.0
#include "prof/claim_diagnoses.h"

#include <vector>

#include "emc/conversions.h"
#include "prof/run_context.h"
#include "prof/segment_helpers.h"

namespace prof {

namespace {

namespace rt = emc::rt;

bool begins_with(const std::string& text, char c) { return !text.empty() && text[0] == c; }

// The first GA0 of the claim that names a transport reason (GA0-15). The GA0
// and FA0 cursors are left on it, so the current GA0 is that record.
int find_ambulance_record(ProfRun& run) {
    std::string reason;
    return run.emc.next_EMC_nonblank(rt::GA0, emc::kFirst, 15, reason);
}

// CR106: the transport distance without a trailing ".0", "0" when empty, and
// without leading zeros (one character always kept).
std::string transport_distance(std::string distance) {
    if (distance.size() >= 2 && distance.compare(distance.size() - 2, 2, ".0") == 0) {
        distance.resize(distance.size() - 2);
    }
    if (distance.empty()) distance = "0";
    return emc::skip_zeros_keep_one(distance);
}

// A composite of a code list qualifier and a code.
std::string composite(ProfRun& run, const std::string& qualifier, const std::string& code) {
    return qualifier + run.seg.delimiters().component + code;
}

// One ambulance certification condition: the GA0 field answering it, its code,
// and the versions that ask it.
struct AmbulanceCondition {
    int field;
    const char* code;
    bool in_004010;
    bool in_005010;
};

constexpr AmbulanceCondition kAmbulanceConditions[] = {
    {6, "01", true, true},   {8, "02", true, false},  {9, "03", true, false},
    {10, "04", true, true},  {11, "05", true, true},  {12, "06", true, true},
    {13, "07", true, true},  {14, "08", true, true},  {16, "09", true, true},
    {26, "12", false, true}, {24, "60", true, false},
};

// CRC segments of one answer ("Y" or "N"): five codes per segment; a
// second segment carries the sixth to tenth. An empty list writes nothing.
void write_ambulance_certification(ProfRun& run, const char* indicator,
                                   const std::vector<std::string>& codes) {
    auto& seg = run.seg;
    for (std::size_t start = 0; start < codes.size() && start < 10; start += 5) {
        seg.add("CRC");
        seg.add("07");
        seg.add(indicator);
        for (std::size_t i = start; i < codes.size() && i < start + 5; ++i) seg.add(codes[i]);
        seg.emit_segment(1, 8);
    }
}

}  // namespace

void forget_claim_ambulance_record(ProfRun& run) { run.diagnoses.ambulance_record = 0; }

void CR1_2300(ProfRun& run) {
    if (run.IsDental()) return;
    int record = find_ambulance_record(run);
    run.diagnoses.ambulance_record = record;
    if (record == 0) return;
    // The patient flag suppresses the claim segment; the record stays for the
    // service lines.
    if (run.view(rt::CA0, 46) == "Y") return;

    auto& seg = run.seg;
    seg.add("CR1");
    std::string weight = run.field(rt::GA0, 5);
    if (!weight.empty()) {
        seg.add("LB");
        seg.addf("%.10s", weight.c_str());
    } else {
        seg.add("");
        seg.add("");
    }
    seg.addf("%.1s", run.Is5010() ? "" : run.field(rt::GA0, 7).c_str());
    seg.addf("%.1s", run.field(rt::GA0, 15).c_str());
    seg.add("DH");
    seg.add(transport_distance(run.field(rt::GA0, 17)));
    seg.add("");  // CR107, CR108 (address information): not used by the guides
    seg.add("");
    seg.add(emc::trim_leading(run.view(rt::GA0, 20)));
    seg.add(emc::trim_leading(run.view(rt::GA0, 21)));
    seg.emit_segment(1, 0);
}

void CR2_2300(ProfRun& run) {
    run.diagnoses.spinal_manipulation_record = kNoSpinalManipulationRecord;
    if (run.IsDental()) return;

    // The earliest GC0 of the claim that fills any of the condition fields.
    int chosen = 0;
    std::string text;
    auto consider = [&](int field) {
        int record = run.emc.next_EMC_nonblank(rt::GC0, emc::kFirst, field, text);
        if (record != 0 && (chosen == 0 || record < chosen)) chosen = record;
    };
    consider(11);
    consider(14);
    if (!run.Is5010()) consider(15);
    if (chosen == 0) return;
    run.diagnoses.spinal_manipulation_record = chosen;
    // Make it the current GC0: its line becomes the current FA0.
    run.emc.select_EMC_record(rt::FA0, run.emc.EMC_parent(chosen));
    run.emc.select_EMC_record(rt::GC0, chosen);

    if (run.view(rt::CA0, 47) == "Y") return;

    std::string description = run.field(rt::GC0, 14);
    auto& seg = run.seg;
    seg.add("CR2");
    for (int i = 1; i <= 7; ++i) seg.add("");
    seg.add(run.view(rt::GC0, 11));
    seg.add("");
    seg.add(emc::trim_trailing(emc::cut_to(description, 80)));
    seg.add(description.size() > 80 ? emc::trim_trailing(emc::cut_to(description.substr(80), 80))
                                     : std::string());
    seg.add(run.Is5010() ? std::string() : run.field(rt::GC0, 15));
    seg.emit_segment(1, 0);
}

void CRC_2300_AMB(ProfRun& run) {
    if (run.IsDental()) return;
    if (run.view(rt::CA0, 48) == "Y") return;
    int record = find_ambulance_record(run);
    run.diagnoses.ambulance_record = record;
    if (record == 0) return;

    std::vector<std::string> yes, no;
    bool is5010 = run.Is5010();
    for (const auto& condition : kAmbulanceConditions) {
        if (is5010 ? !condition.in_005010 : !condition.in_004010) continue;
        std::string answer = run.field(rt::GA0, condition.field);
        if (begins_with(answer, 'Y')) yes.emplace_back(condition.code);
        else if (begins_with(answer, 'N')) no.emplace_back(condition.code);
    }
    write_ambulance_certification(run, "Y", yes);
    write_ambulance_certification(run, "N", no);
}

void CRC_2300_HB(ProfRun& run) {
    if (run.IsDental()) return;
    if (!begins_with(run.field(rt::EA0, 50), 'Y')) return;
    auto& seg = run.seg;
    seg.add("CRC");
    seg.add("75");
    seg.add("Y");
    seg.add("IH");
    seg.emit_segment(1, 0);
}

void CRC_2300_EPSDT(ProfRun& run) {
    if (run.IsDental()) return;
    std::string referral = run.field(rt::EA0, 58);
    if (referral.empty()) return;
    auto& seg = run.seg;
    seg.add("CRC");
    seg.add("ZZ");
    seg.add(referral);
    seg.add(begins_with(referral, 'N') ? std::string("NU") : run.field(rt::EA0, 59));
    seg.add(run.view(rt::EA0, 60));
    seg.add(run.view(rt::EA0, 61));
    seg.emit_segment(1, 7);
}

void HI_2300(ProfRun& run) {
    bool is5010 = run.Is5010();
    if (run.IsDental() && !is5010) return;
    // Principal diagnosis EA0-65, then the others: four on dental claims,
    // eight on 004010 and twelve on 005010 professional claims.
    int last_field = run.IsDental() ? 68 : (is5010 ? 76 : 72);
    bool icd10 = is5010 && begins_with(run.field(rt::EA0, 81), '0');

    auto& seg = run.seg;
    seg.add("HI");
    for (int field = 65; field <= last_field; ++field) {
        std::string code = without_decimal_point(run.field(rt::EA0, field));
        if (code.empty()) continue;
        const char* qualifier = field == 65 ? (icd10 ? "ABK" : "BK") : (icd10 ? "ABF" : "BF");
        seg.add(composite(run, qualifier, code));
    }
    seg.emit_segment(1, 2);
}

void HI_2300_ANSTH(ProfRun& run) {
    if (run.IsDental() || !run.Is5010()) return;
    auto& seg = run.seg;
    seg.add("HI");
    std::string principal = run.field(rt::EA0, 77);
    std::string other = run.field(rt::EA0, 78);
    if (!principal.empty()) seg.add(composite(run, "BP", principal));
    if (!other.empty()) seg.add(composite(run, "BO", other));
    seg.emit_segment(1, 5);
}

void HI_2300_COND(ProfRun& run) {
    if (run.IsDental() || !run.Is5010()) return;
    std::string first = run.field(rt::EA1, 41);
    if (first.empty()) return;
    auto& seg = run.seg;
    seg.add("HI");
    seg.add(composite(run, "BG", first));
    for (int field = 42; field <= 52; ++field) {
        std::string code = run.field(rt::EA1, field);
        if (code.empty() || code.compare(0, 2, "00") == 0) continue;
        seg.add(composite(run, "BG", emc::cut_to(code, 20)));
    }
    seg.emit_segment(1, 5);
}

}  // namespace prof
