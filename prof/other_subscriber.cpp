#include "prof/other_subscriber.h"

#include <cstddef>
#include <string_view>

#include "emc/conversions.h"
#include "prof/billing_provider.h"
#include "prof/run_context.h"

namespace prof {

namespace {

namespace rt = emc::rt;

std::size_t width(const ProfRun& run, std::size_t width4010, std::size_t width5010) {
    return run.Is5010() ? width5010 : width4010;
}

// Appends a field in the cut-and-trim form: cut to n, trimmed, precision n.
void add_cut_and_trim(x12out::SegmentWriter& seg, const std::string& value, std::size_t n) {
    seg.addf("%.*s", static_cast<int>(n), emc::cut_and_trim(value, n).c_str());
}

// Every "~" and every vertical bar in a name or group text becomes a blank.
std::string without_delimiter_marks(std::string text) {
    for (char& c : text) {
        if (c == '~' || c == '|') c = ' ';
    }
    return text;
}

// The payer's amount of a qualifier as an element value: empty when the
// table has none; the explicit-zero mark of the table is a plain 0 here.
std::string payer_amount(const ProfRun& run, std::string_view qualifier) {
    const auto& table = run.other_subscriber.amounts;
    int position = emc::find_amount(table, qualifier, 0);
    if (position < 0) return {};
    const std::string& amount = table[static_cast<std::size_t>(position)].amount;
    return amount == "Z" ? std::string("0") : amount;
}

}  // namespace

void SBR_2320(ProfRun& run) {
    const auto& v = run.version;
    std::string sequence = run.field(rt::DA0, 2);
    std::string responsibility = sequence;
    if (sequence.size() >= 2) {
        switch (sequence[1]) {
            case '1': case 'A': responsibility = "P"; break;
            case '2': case 'B': responsibility = "S"; break;
            case '3': case 'C': responsibility = "T"; break;
            default: break;
        }
    }
    std::string relationship = run.field(rt::DA0, 17);
    emc::normalize_relationship(relationship, v.IsDental, v.Is5010);
    std::string group_number = run.field(rt::DA0, 41);
    std::string group_name = run.field(rt::DA0, 43);
    if (group_name.empty() && !(v.Is5010 && !group_number.empty())) group_name = run.field(rt::DA0, 42);
    group_name = without_delimiter_marks(group_name);

    auto& seg = run.seg;
    seg.add("SBR");
    seg.add(responsibility);
    seg.add(relationship);
    seg.addf("%.30s", group_number.c_str());
    seg.addf("%.60s", group_name.c_str());
    seg.add(v.IsDental && !v.Is5010 ? std::string() : run.field(rt::DA0, 6));
    seg.add("");
    seg.add("");
    seg.add("");
    seg.add(run.field(rt::DA0, 35));
    seg.emit_segment(1, 0);
}

void CAS_2320(ProfRun& run) {
    const emc::AdjustmentTable adjustments = emc::build_adjustment_table(run.emc);
    auto& seg = run.seg;
    for (const char* group : {"CO", "CR", "OA", "PI", "PR"}) {
        seg.add("CAS");
        seg.add(group);
        int triplets = 0;
        for (int i = emc::find_adjustment(adjustments, group, 0); i >= 0;
             i = emc::find_adjustment(adjustments, group, i + 1)) {
            const emc::AdjustmentEntry& entry = adjustments[static_cast<std::size_t>(i)];
            seg.add(entry.reason_code);
            seg.add(entry.amount);
            seg.add(entry.quantity == "0" ? std::string() : entry.quantity);
            if (++triplets == 6) {
                // A CAS holds six adjustments; the group goes on in a new one.
                seg.emit_segment(1, 0);
                triplets = 0;
                seg.add("CAS");
                seg.add(group);
            }
        }
        // "CAS*xx" alone is not written.
        seg.emit_segment(1, 7);
    }
}

void build_payer_amount_table(ProfRun& run) {
    run.other_subscriber.amounts = emc::build_amount_table(run.emc, true);
}

void DMG_2320(ProfRun& run) {
    if (run.Is5010()) return;
    auto& seg = run.seg;
    seg.add("DMG");
    seg.add("D8");
    seg.add(run.field(rt::DA0, 24));
    seg.addf("%.1s", run.field(rt::DA0, 23).c_str());
    seg.emit_segment(1, 7);
}

void OI_2320(ProfRun& run) {
    const auto& v = run.version;
    std::string signature_source = run.field(rt::DA0, 16);
    if (v.IsDental || (v.Is5010 && signature_source != "P")) signature_source.clear();
    std::string release = run.field(rt::EA0, 13);
    if (release.empty()) release = v.Is5010 ? "Y" : "N";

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
    for (int field = 4; field <= 8; ++field) seg.add(run.field(rt::DC0, field));
    seg.add(v.IsDental ? std::string() : payer_amount(run, "M08"));
    seg.add(payer_amount(run, "M09"));
    seg.emit_segment(1, 4);
}

void build_payer_code_list(ProfRun& run) {
    bool referral = !run.field(rt::EA0, 24).empty();
    run.other_subscriber.codes = emc::build_code_list(run.emc, emc::kClaimCodes, referral);
}

const emc::CodeListEntry* find_payer_code(const ProfRun& run, const std::string& qualifier) {
    const auto& list = run.other_subscriber.codes;
    for (int i = emc::find_code(list, qualifier, "", 0); i >= 0; i = emc::find_code(list, qualifier, "", i + 1)) {
        const auto& entry = list[static_cast<std::size_t>(i)];
        if (!entry.value.empty()) return &entry;
    }
    return nullptr;
}

void NM1_2330A(ProfRun& run) {
    const auto& v = run.version;
    bool person = !run.field(rt::DA0, 37).empty() || !run.field(rt::DA0, 38).empty() ||
                  !run.field(rt::DA0, 39).empty();
    if (v.Is5010 && run.field(rt::DA0, 17) != "20") person = true;

    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("IL");
    seg.add(person ? "1" : "2");
    add_cut_and_trim(seg, run.field(rt::DA0, 36), width(run, 35, 60));
    add_cut_and_trim(seg, run.field(rt::DA0, 37), width(run, 25, 35));
    seg.addf("%.25s", run.field(rt::DA0, 38).c_str());
    seg.add("");
    seg.addf("%.10s", run.field(rt::DA0, 39).c_str());
    seg.add("MI");
    seg.addf("%.80s", run.field(rt::DA0, 44).c_str());
    seg.emit_segment(1, 0);
}

void N3_2330A(ProfRun& run) {
    std::string line1 = run.field(rt::DA2, 21);
    if (line1.empty()) return;
    auto& seg = run.seg;
    seg.add("N3");
    seg.addf("%.55s", line1.c_str());
    seg.addf("%.55s", run.field(rt::DA2, 22).c_str());
    seg.emit_segment(1, 4);
}

void N4_2330A(ProfRun& run) {
    std::string city = run.field(rt::DA2, 23);
    if (city.empty()) return;
    auto& seg = run.seg;
    seg.add("N4");
    seg.addf("%.30s", city.c_str());
    seg.addf("%.2s", run.field(rt::DA2, 7).c_str());
    seg.addf("%.11s", postal_code_rule(run.field(rt::DA2, 8)).c_str());
    seg.addf("%.3s", run.field(rt::DA2, 20).c_str());
    seg.emit_segment(1, 4);
}

void NM1_2330B(ProfRun& run) {
    std::string payer_id = run.field(rt::DA0, 33);
    if (payer_id.empty()) payer_id = run.field(rt::DA0, 7);
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("PR");
    seg.add("2");
    add_cut_and_trim(seg, without_delimiter_marks(run.field(rt::DA0, 40)), width(run, 35, 60));
    for (int element = 4; element <= 7; ++element) seg.add("");
    seg.add("PI");
    seg.addf("%.80s", payer_id.c_str());
    seg.emit_segment(1, 0);
}

void N3_2330B(ProfRun& run) {
    if (!run.Is5010()) return;
    std::string line1 = run.field(rt::DA1, 40);
    if (line1.empty()) return;
    auto& seg = run.seg;
    seg.add("N3");
    seg.addf("%.55s", line1.c_str());
    seg.addf("%.55s", run.field(rt::DA1, 41).c_str());
    seg.emit_segment(1, 4);
}

void N4_2330B(ProfRun& run) {
    if (!run.Is5010()) return;
    std::string city = run.field(rt::DA1, 42);
    if (city.empty()) return;
    auto& seg = run.seg;
    seg.add("N4");
    seg.addf("%.30s", city.c_str());
    seg.addf("%.2s", run.field(rt::DA1, 7).c_str());
    seg.addf("%.11s", postal_code_rule(run.field(rt::DA1, 8)).c_str());
    seg.emit_segment(1, 4);
}

void NM1_2330C(ProfRun& run) {
    if (run.Is5010()) return;
    auto& seg = run.seg;
    seg.add("NM1");
    seg.add("QC");
    seg.add("1");
    for (int element = 3; element <= 7; ++element) seg.add("");
    seg.add("MI");
    seg.addf("%.80s", run.field(rt::DA0, 34).c_str());
    // "NM1*QC*1******MI" alone (no identifier) is not written.
    seg.emit_segment(1, 17);
}

}  // namespace prof
